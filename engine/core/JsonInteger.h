#pragma once
// Integers read from JSON files that may have been edited or damaged: a number is taken only
// when it is an integer that fits the field. The parser keeps large positive numbers unsigned
// and others as doubles; converting either unchecked wraps or is undefined.
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <type_traits>

namespace ink {

template <class T>
std::optional<T> JsonInteger(const nlohmann::json& v) {
  static_assert(std::is_integral_v<T> && std::is_signed_v<T>);
  if (v.is_number_unsigned()) {
    if (v.get<uint64_t>() > uint64_t(std::numeric_limits<T>::max())) return std::nullopt;
  } else if (!v.is_number_integer() || v.get<int64_t>() < std::numeric_limits<T>::min() ||
             v.get<int64_t>() > std::numeric_limits<T>::max()) {
    return std::nullopt;
  }
  return v.get<T>();
}

}  // namespace ink
