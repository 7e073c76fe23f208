#pragma once
// The browser's frame loop: the page must not be blocked, so the game runs as one step per
// animation frame instead of a loop of its own.
#include <functional>

namespace ink::web {

// Calls step once per animation frame until it returns false, then stops calling and tells the
// page the game has ended. Returns at once; the runtime stays alive after main() returns.
void RunMainLoop(std::function<bool()> step);

// What the page's back (its history) does: the game's back key. Called from the page's script.
void SetBackHandler(std::function<void()> back);

// What the page does when it is hidden or left (a reload, a closed tab, another app): a page is
// never told it quits, so what the game keeps until it quits is saved there.
void SetHideHandler(std::function<void()> hide);

}  // namespace ink::web
