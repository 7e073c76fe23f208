// The game's start, up to its first frame, against the least that start could do: decoding the
// pictures its first frame shows.
//
// A first start shows the consent popup over the menus' page: the atlas (the popup's panel,
// ribbon and button) and the menu background. Ours is everything from an empty scene to that
// frame drawn, as the headless game runs it: the engine's modules, the whole game scene built,
// one frame stepped (in-memory preferences, so every start is a first start). The peer decodes
// those two pictures from their files with the game's own PNG decoder and does nothing else.
// Each round runs ours then the peer, or the peer then ours, so that a busy spell on a shared
// machine falls on both; a scene is torn down outside the timing.
//
// The first start of the process also pays for things a process does once (the font set-up);
// it is printed on its own, and the ratio is taken over the medians of the later rounds.
//
// Ends with "ratio start-vs-decode-shown <our median over the peer's>" (lower is better).
// Options: --rounds N (default 15), --size WxH (default 540x960). It is not a Google Benchmark
// loop (a start is cold only once per scene), but it takes the flags the test script gives
// every benchmark: a --benchmark_min_time below one second plays 3 rounds, other --benchmark_
// flags are ignored.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/EngineSetup.h"
#include "bench/LoopArgs.h"
#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Png.h"
#include "game/common/AssetPaths.h"
#include "game/scene/GameScene.h"

namespace {

using Clock = std::chrono::steady_clock;

// What the consent popup's first frame shows.
const char* const kShown[] = {inkvale::assets::kAtlas, inkvale::assets::kMenuBackground};
constexpr const char* kConsentPopup = "UI Root/Camera/GDPRConsentPopup";

struct Args {
  int rounds = 15;
  int width = 540;
  int height = 960;
};

bool ParseArgs(int argc, char** argv, Args& a) {
  for (int i = 1; i < argc; ++i) {
    std::string k = argv[i];
    if (bool brief = false; inkbench::BenchmarkFlag(k, brief)) {
      if (brief) a.rounds = 3;
      continue;
    }
    if (i + 1 >= argc) return false;
    std::string v = argv[++i];
    if (k == "--rounds") {
      a.rounds = std::atoi(v.c_str());
      if (a.rounds < 2) return false;
    } else if (k == "--size") {
      if (!inkbench::ParseSize(v, a.width, a.height)) return false;
    } else {
      return false;
    }
  }
  return true;
}

double Ms(Clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// Ours: an empty scene to the first frame drawn. The scene is handed back so that it is torn
// down after the clock stops. Null when the first frame is not the consent popup.
double Start(const Args& args, std::unique_ptr<ink::Scene>& scene, std::string& error) {
  const auto t0 = Clock::now();
  scene = std::make_unique<ink::Scene>();
  inkvale::app::EngineConfig config;
  config.seed = 5;
  config.width = args.width;
  config.height = args.height;
  inkvale::app::AddEngineModules(*scene, config);
  {
    ink::BuildScope build(*scene);
    inkvale::BuildGameScene(*scene);
  }
  scene->Step(1.0f / 60);
  const double ms = Ms(Clock::now() - t0);
  ink::SceneObject* popup = scene->FindByPath(kConsentPopup);
  if (!popup || !popup->activeInHierarchy()) error = "the first frame shows no consent popup";
  auto* assets = scene->GetModule<ink::Assets>();
  for (const char* name : kShown)
    if (!assets || !assets->IsCached(name))
      error = std::string("the first frame did not load ") + name;
  return ms;
}

// The peer: the shown pictures decoded from their files.
double DecodeShown(const std::filesystem::path& root, std::string& error) {
  const auto t0 = Clock::now();
  for (const char* name : kShown) {
    std::string why;
    ink::TexturePtr t = ink::LoadPng(root / (std::string(name) + ".png"), why);
    if (!t) error = std::string("cannot decode ") + name + ": " + why;
  }
  return Ms(Clock::now() - t0);
}

}  // namespace

int main(int argc, char** argv) {
  Args args;
  if (!ParseArgs(argc, argv, args)) {
    std::fprintf(stderr, "usage: %s [--rounds N] [--size WxH]\n", argv[0]);
    return 2;
  }
  ink::Log::SetEcho(false);
  const std::filesystem::path root = ink::Assets().root();
  std::vector<double> ours, peer;
  double firstStart = 0;
  size_t cachedAtStart = 0;
  std::string error;
  for (int round = 0; round <= args.rounds && error.empty(); ++round) {
    std::unique_ptr<ink::Scene> scene;
    double o = 0, p = 0;
    if (round % 2 == 0) {
      o = Start(args, scene, error);
      p = DecodeShown(root, error);
    } else {
      p = DecodeShown(root, error);
      o = Start(args, scene, error);
    }
    if (auto* assets = scene->GetModule<ink::Assets>()) cachedAtStart = assets->cachedCount();
    scene.reset();
    if (round == 0) {
      firstStart = o;  // the process's own first start
      continue;
    }
    ours.push_back(o);
    peer.push_back(p);
  }
  if (!error.empty()) {
    std::fprintf(stderr, "start_bench: %s\n", error.c_str());
    return 1;
  }
  const double o = Median(ours), p = Median(peer);
  std::printf("first start of the process: %.2f ms\n", firstStart);
  std::printf(
      "start to the first frame at %dx%d, median of %d: %.2f ms (%zu pictures decoded by then)\n",
      args.width, args.height, args.rounds, o, cachedAtStart);
  std::printf("decoding the %zu pictures it shows, median: %.2f ms\n", std::size(kShown), p);
  std::printf("ratio start-vs-decode-shown %.2f\n", o / p);
  return 0;
}
