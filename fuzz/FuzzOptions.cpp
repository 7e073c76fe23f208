// The command line: the input's lines are the arguments. Any arguments parse or give one line
// of error, never a crash.
#include <string>
#include <vector>

#include "app/Options.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::string> args(1);
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == '\n')
      args.emplace_back();
    else
      args.back() += static_cast<char>(data[i]);
  }
  auto env = [](const std::string&) -> std::optional<std::string> { return std::nullopt; };
  auto parsed = inkvale::app::ParseOptions(args, env);
  if (!parsed.ok() && parsed.error.find('\n') != std::string::npos) __builtin_trap();
  return 0;
}
