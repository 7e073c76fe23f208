#pragma once
// The ids of the nine design categories, in the chooser's order. An id names the category's
// button, the folder of its design pictures ("BodyTattoos/<id>") and its badge sprite
// ("category_<id>").
namespace inkvale::categories {

inline constexpr const char* kAnimals = "AnimalsTattoos";
inline constexpr const char* kGeometrical = "GeometricalTattoos";
inline constexpr const char* kTribal = "TribalTattoos";
inline constexpr const char* kFloral = "FloralTattoos";
inline constexpr const char* kHearts = "HeartsTattoos";
inline constexpr const char* kHenna = "HennaTattoos";
inline constexpr const char* kStars = "StarsTattoos";
inline constexpr const char* kWings = "WingsTattoos";
inline constexpr const char* kCross = "CrossTattoos";

inline constexpr const char* kAll[] = {kAnimals, kGeometrical, kTribal, kFloral, kHearts,
                                       kHenna,   kStars,       kWings,  kCross};

}  // namespace inkvale::categories
