#pragma once
// Tags the game looks objects up by. The spellings are fixed by the scene ("Boundry" included).
namespace inkvale::tags {

inline constexpr const char* kMainCamera = "MainCamera";
inline constexpr const char* kGameManager = "GameManager";
inline constexpr const char* kGameNavigationController = "GameNavigationController";
inline constexpr const char* kBoundry = "Boundry";  // the colliders along a girl's outline

}  // namespace inkvale::tags
