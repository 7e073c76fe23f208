/*
 * Turns type_info into readable type names for Singleton's log lines and holder objects.
 */
#include "game/shell/Singleton.h"

namespace inkvale::detail {

std::string FullTypeName(const std::type_info& t) {
  int status = 0;
  // The demangler allocates its result with malloc, hence the free below; on failure the raw name
  // is used.
  char* d = abi::__cxa_demangle(t.name(), nullptr, nullptr, &status);
  std::string out = (status == 0 && d) ? d : t.name();
  std::free(d);
  return out;
}

std::string ShortTypeName(const std::type_info& t) {
  std::string full = FullTypeName(t);
  size_t colon = full.rfind("::");
  return colon == std::string::npos ? full : full.substr(colon + 2);
}

}  // namespace inkvale::detail
