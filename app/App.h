#pragma once
// Runs the game as the options say: headless at a fixed step, or in the desktop window.
#include "app/Options.h"

namespace inkvale::app {

// Builds the scene, runs the frame loop, quits cleanly; returns the exit code. Errors go to
// stderr as one line.
int Run(const Options& options, const EnvLookup& env);

}  // namespace inkvale::app
