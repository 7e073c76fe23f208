#pragma once
// The game's way to the preference store of the running scene.
#include "engine/prefs/PreferenceStore.h"

namespace inkvale {

// The current scene's store. A scene without one gets an in-memory store (and a warning), so
// game code never has to test for it.
ink::PreferenceStore& Prefs();

}  // namespace inkvale
