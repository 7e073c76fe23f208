#include <iostream>
#include <string>
#include <vector>
#if defined(__GLIBC__)  // known once a standard header is in
#include <malloc.h>
#endif

#include "app/App.h"

int main(int argc, char** argv) {
  using namespace inkvale::app;
#if defined(__GLIBC__)
  // Pictures, frame copies and screen-size buffers come and go in blocks of megabytes. glibc
  // raises its mmap threshold to the largest block freed, so later ones of that size land in
  // the heap and stay resident after they are freed; a fixed threshold hands every large
  // block back to the system when it goes.
  mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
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
