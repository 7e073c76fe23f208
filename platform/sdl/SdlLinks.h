#pragma once
// Links opened with the system's handler (the browser, the mail program).
#include "engine/services/Links.h"

namespace ink::sdl {

class SdlLinks : public Links {
 protected:
  bool Launch(const std::string& url, std::string& why) override;
};

}  // namespace ink::sdl
