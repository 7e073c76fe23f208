// The game shell: shared run state, navigation, sound, button bars, back key.
