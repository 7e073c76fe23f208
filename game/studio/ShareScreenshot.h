#pragma once
// Shares the screen: writes it to Inkvale.png in the data folder and hands it to the share
// sheet with the game's subject, message and store link. The class keeps the game model's name
// NativeShareTest; it is production code, not a test.
#include <filesystem>
#include <string>

#include "engine/core/Routine.h"
#include "game/shell/Singleton.h"

namespace inkvale {

class NativeShareTest : public Singleton<NativeShareTest> {
 public:
  static constexpr const char* kFileName = "Inkvale.png";
  static constexpr const char* kSubject = "Inkvale";
  static constexpr const char* kMessage =
      "Hey, Checkout this awesome Inkvale game, its just amazing.";

  // The message with the store link on its own line.
  static std::string Message();
  // The note when no app took the picture: where it was saved.
  static std::string SavedAtNote(const std::string& path);

  void OnShare();
  ink::Routine TakeSSAndShare();
};

}  // namespace inkvale
