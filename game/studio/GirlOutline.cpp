#include "game/studio/GirlOutline.h"

#include <nlohmann/json.hpp>

namespace inkvale {

GirlOutline ParseGirlOutline(std::string_view json, std::string* error) {
  GirlOutline out;
  try {
    nlohmann::json j = nlohmann::json::parse(json);
    out.width = j.at("width").get<float>();
    out.height = j.at("height").get<float>();
    for (const auto& p : j.at("backOutline"))
      out.points.push_back({p.at(0).get<float>(), p.at(1).get<float>()});
  } catch (const std::exception& e) {
    if (error) *error = e.what();
    out.points.clear();
  }
  return out;
}

}  // namespace inkvale
