/*
 * Turns a girl's geometry JSON into the outline points of her back. ReadBackOutline finds the file
 * and reads it under a size limit, then ParseGirlOutline checks the text; the first problem comes
 * back as a message, which the reader logs with the path. A caller gets the whole outline or no
 * points, not a part of one.
 */
#include "game/studio/GirlOutline.h"

#include <cmath>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/assets/Assets.h"
#include "engine/core/FileBytes.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "game/common/AssetPaths.h"

namespace inkvale {

namespace {

// Writes the number as JSON does, so a message says 0.5 where std::to_string would say 0.500000.
std::string Number(double v) {
  nlohmann::json j = v;
  return j.dump();
}

}  // namespace

GirlOutline ParseGirlOutline(std::string_view json, std::string& error) {
  GirlOutline out;
  std::string why;
  try {
    nlohmann::json j = nlohmann::json::parse(json);
    // A missing key or a value that is not a number throws here and ends in the catch below, which
    // turns it into the message.
    const double width = j.at("width").get<double>(), height = j.at("height").get<double>();
    // Read as doubles: 1e39 is a finite double but an infinite float.
    if (!(width >= 1 && width <= kMaxOutlineSide && height >= 1 && height <= kMaxOutlineSide)) {
      why = "the size " + Number(width) + " x " + Number(height) + " is not a picture's (1 to " +
            std::to_string(kMaxOutlineSide) + " a side)";
    } else {
      out.width = static_cast<float>(width);
      out.height = static_cast<float>(height);
      const auto& points = j.at("backOutline");
      if (!points.is_array()) {
        why = "\"backOutline\" is not a list of points";
      } else if (points.size() > kMaxOutlinePoints) {
        why = "\"backOutline\" has " + std::to_string(points.size()) + " points, more than " +
              std::to_string(kMaxOutlinePoints);
      }
      // The first bad point sets the message and so ends the loop. The edges count as inside: in a
      // picture 100 wide, x = 100 passes and x = 100.5 does not.
      for (size_t i = 0; why.empty() && i < points.size(); ++i) {
        const double x = points[i].at(0).get<double>(), y = points[i].at(1).get<double>();
        if (!(x >= 0 && x <= width && y >= 0 && y <= height))
          why = "point " + std::to_string(i) + " (" + Number(x) + ", " + Number(y) +
                ") lies outside the picture";
        else
          out.points.push_back({static_cast<float>(x), static_cast<float>(y)});
      }
    }
  } catch (const std::exception& e) {
    why = e.what();
  }
  // The good points read before a bad one go too. Width and height may stay set, so a failure
  // shows in the error, not in the size.
  if (!why.empty()) {
    error = why;
    out.points.clear();
  }
  return out;
}

GirlOutline ReadBackOutline(ink::Scene& scene, int girl) {
  auto* assets = scene.GetModule<ink::Assets>();
  if (!assets) return {};
  const std::filesystem::path path = assets->ResolvePath(assets::GirlPath(girl), ".json");
  std::string text, error;
  switch (ink::ReadFileText(path, text, ink::kGirlOutlineFileLimit, error)) {
    case ink::ReadStatus::Ok:
      break;
    case ink::ReadStatus::Missing:
      ink::Log::Warning("Missing asset: " + path.string() + " (no outline colliders for her)");
      return {};
    default:
      ink::Log::Warning("Broken asset: " + path.string() + ": " + error);
      return {};
  }
  error.clear();
  GirlOutline out = ParseGirlOutline(text, error);
  if (!error.empty()) ink::Log::Warning("Broken asset: " + path.string() + ": " + error);
  return out;
}

}  // namespace inkvale
