#include <iostream>
#include <string>
#include <vector>

#include "app/App.h"

int main(int argc, char** argv) {
  using namespace inkvale::app;
  std::vector<std::string> args(argv + 1, argv + argc);
  EnvLookup env = ProcessEnv();
  ParsedOptions parsed = ParseOptions(args, env);
  if (!parsed.ok()) {
    std::cerr << parsed.error << '\n';
    return kExitUsage;
  }
  if (parsed.options.help) {
    std::cout << UsageText();
    return kExitOk;
  }
  return Run(parsed.options, env);
}
