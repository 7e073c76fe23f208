#pragma once
// Opening links (store pages, mail links) with the system's handler, and URL escaping.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/SceneModule.h"

namespace ink {

// Escapes text for a URL the way the platform's form encoding does: letters, digits and
// "-_.~" stay, a space becomes "+", every other byte (UTF-8 included) becomes %XX.
std::string EscapeURL(std::string_view text);

class Links : public SceneModule {
 public:
  // Logs "Opening URL <url>" and hands the link to the system. Only web and mail links (and
  // the phone stores' own schemes) are opened: anything else, a file path for instance, is
  // refused with a warning. Returns whether the link was handed on.
  bool OpenURL(const std::string& url);
  // The current scene's link service; a warning when the scene has none.
  static bool Open(const std::string& url);

  static bool IsOpenable(std::string_view url);

 protected:
  // Hands the link to the system; false with why set when it cannot.
  virtual bool Launch(const std::string& url, std::string& why) = 0;
};

// Opens nothing: keeps every link handed on, for tests and headless runs.
class RecordingLinks : public Links {
 public:
  const std::vector<std::string>& opened() const { return opened_; }

 protected:
  bool Launch(const std::string& url, std::string& why) override;

 private:
  std::vector<std::string> opened_;
};

}  // namespace ink
