// The gallery and the share sheet as the desktop build provides them.
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <regex>

#include "app/EngineSetup.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/WallClock.h"
#include "engine/core/Worker.h"
#include "engine/render/Camera.h"
#include "engine/render/Compositor.h"
#include "engine/services/Gallery.h"
#include "engine/services/Share.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/Widget.h"
#include "support/Frames.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;
using namespace ink;

namespace {

// Gives the capture test a component to call StartRoutine on; it needs no behaviour of its own.
struct Starter : Component {};

}  // namespace

namespace {
// Lines of that level whose text holds part.
int CountHolding(LogLevel level, std::string_view part) {
  // An empty part is found in every text, so passing "" counts all entries of the level. The log
  // is reached through static calls and not through a scene, so tests clear it before the step
  // whose entries they count.
  int n = 0;
  for (const auto& e : Log::Entries())
    n += e.level == level && e.text.find(part) != std::string::npos;
  return n;
}
}  // namespace

TEST(Gallery, DesktopAlbumsAreFoldersThatNeverOverwrite) {
  ink::test::TempDir tmp;
  Scene scene;
  auto& gallery = scene.AddModule<DesktopGallery>(tmp.path());
  int saved = 0;
  auto sub = gallery.imageSaved.Subscribe([&] { ++saved; });
  Texture pic(4, 2);
  pic.SetPixel(0, 0, {1, 0, 0, 1});
  // Two saves under one base name (as within one second) keep two files.
  ASSERT_TRUE(gallery.SaveImage(pic, "Inkvale 2024-05-01_14-03-59", "Inkvale"));
  ASSERT_TRUE(gallery.SaveImage(pic, "Inkvale 2024-05-01_14-03-59", "Inkvale"));
  EXPECT_EQ(saved, 2);
  ASSERT_EQ(gallery.saved().size(), 2u);
  // After the base name come a running number and a date. The number may only be 1 or 2, which
  // together with the check that the two names differ means each was used once. The date is
  // matched by its shape alone, as no clock is set here.
  std::regex name(R"(Inkvale 2024-05-01_14-03-59_[12]_\d{4}-\d{2}-\d{2}\.png)");
  for (const auto& p : gallery.saved()) {
    EXPECT_EQ(p.parent_path(), tmp.path() / "Inkvale");
    EXPECT_TRUE(std::regex_match(p.filename().string(), name)) << p;
    EXPECT_TRUE(fs::is_regular_file(p));
  }
  EXPECT_NE(gallery.saved()[0], gallery.saved()[1]);

  // Names that would leave the album are refused, and nothing is raised for them.
  Log::Clear();
  // One call for each reason: a name that climbs out of the album, an album that climbs out of the
  // root, and an empty name. Each has to log a refusal of its own, hence the 3 below.
  EXPECT_FALSE(gallery.SaveImage(pic, "../escape", "Inkvale"));
  EXPECT_FALSE(gallery.SaveImage(pic, "x", "../.."));
  EXPECT_FALSE(gallery.SaveImage(pic, "", "Inkvale"));
  EXPECT_EQ(saved, 2);
  EXPECT_EQ(Log::CountPrefix("Gallery: refusing"), 3);
}

// Another save's picture or a link planted under the next name is passed over, never replaced
// or followed; the temporary file is hidden, so a kill never leaves a picture-like file behind.
TEST(Gallery, APictureNameTakenByAnythingIsPassedOverAndNothingButPicturesShows) {
  ink::test::TempDir tmp;
  Scene scene;
  // The date is part of the file name, so the clock is fixed to make the names of the planted
  // links the very ones the gallery tries. With today's date they would not be in its way.
  scene.AddModule<WallClock>(scene).Set(*ParseIsoLocal("2024-05-01T14:03:59"));
  auto& gallery = scene.AddModule<DesktopGallery>(tmp.path());
  fs::create_directories(tmp / "Inkvale");
  std::ofstream(tmp / "victim") << "keep";
  const std::string base = "Inkvale 2024-05-01_14-03-59";
  // Writing through this link would replace the "keep" in victim.
  fs::create_symlink(tmp / "victim", tmp / "Inkvale" / (base + "_1_2024-05-01.png"));
  // This one points nowhere. fs::exists follows links and reports false for it, so a test for
  // existence alone would take the name as free, and opening it for writing would create the
  // target.
  fs::create_symlink(tmp / "nowhere", tmp / "Inkvale" / (base + "_2_2024-05-01.png"));
  ASSERT_TRUE(gallery.SaveImage(Texture(4, 2), base, "Inkvale"));
  ASSERT_EQ(gallery.saved().size(), 1u);
  // Numbers 1 and 2 are taken by the links, so the picture gets 3.
  EXPECT_EQ(gallery.saved().back(), tmp / "Inkvale" / (base + "_3_2024-05-01.png"));
  EXPECT_TRUE(fs::is_symlink(tmp / "Inkvale" / (base + "_1_2024-05-01.png")));
  EXPECT_TRUE(fs::is_symlink(tmp / "Inkvale" / (base + "_2_2024-05-01.png")));
  EXPECT_FALSE(fs::exists(tmp / "nowhere"));
  std::ifstream victim(tmp / "victim");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(victim), {}), "keep");
  int files = 0;
  // An entry's path is not empty, so this adds one per entry, hidden ones included: the two links
  // and the picture make 3.
  for (auto& e : fs::directory_iterator(tmp / "Inkvale")) files += !e.path().empty();
  EXPECT_EQ(files, 3);  // no temporary file is left
}

// A pictures folder that cannot take the picture: a warning naming the folder, nothing raised,
// nothing half-written left behind, and the game goes on.
TEST(Gallery, AnAlbumThatCannotBeWrittenIsAWarningAndLeavesNothing) {
  ink::test::TempDir tmp;
  Texture pic(4, 2);
  struct Case {
    const char* what;
    fs::path root;
  };
  std::ofstream(tmp.path() / "Inkvale") << "a file where the album folder should be";
  fs::create_directories(tmp.path() / "ro" / "Inkvale");
  // Read and execute without write: the folder can be listed and entered, but no file can be made
  // in it.
  fs::permissions(tmp.path() / "ro" / "Inkvale", fs::perms::owner_read | fs::perms::owner_exec);
  // In the first case the album's name belongs to a regular file, so no folder can be made there.
  // The second lies in /proc, where not even root can create folders, so it holds for whoever runs
  // the test.
  std::vector<Case> cases = {{"album blocked by a file", tmp.path()},
                             {"folder that cannot be made", "/proc/inkvale-pictures"}};
  if (::geteuid() != 0)
    cases.push_back({"read-only folder", tmp.path() / "ro"});  // root writes anyway
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Scene scene;
    auto& gallery = scene.AddModule<DesktopGallery>(c.root);
    int saved = 0, finished = 0;
    auto sub = gallery.imageSaved.Subscribe([&] { ++saved; });
    // Unlike imageSaved, saveFinished is raised for a failed save too, with the reason in why.
    auto end = gallery.saveFinished.Subscribe([&](const GallerySave& s) {
      ++finished;
      EXPECT_FALSE(s.saved);
      EXPECT_NE(s.why.find((c.root / "Inkvale").string()), std::string::npos) << s.why;
    });
    Log::Clear();
    EXPECT_FALSE(gallery.SaveImage(pic, "Inkvale 2024-05-01_14-03-59", "Inkvale"));
    EXPECT_EQ(saved, 0);
    EXPECT_EQ(finished, 1);  // the outcome a note for the player can show
    ASSERT_TRUE(gallery.lastSave());
    EXPECT_FALSE(gallery.lastSave()->saved);
    EXPECT_EQ(CountHolding(LogLevel::Warning, (c.root / "Inkvale").string()), 1);
    // The empty text matches any entry, so this rules out errors of every kind, not just the
    // gallery's.
    EXPECT_EQ(CountHolding(LogLevel::Error, ""), 0);
  }
  // Gives the owner write permission back, without which a file left in there could not be
  // deleted.
  fs::permissions(tmp.path() / "ro" / "Inkvale", fs::perms::owner_all);
  // Only the read-only case works on this folder, so a file found here would be a remnant of its
  // failed save.
  EXPECT_TRUE(fs::is_empty(tmp.path() / "ro" / "Inkvale"));
}

TEST(Gallery, ScreenshotCapturesTheFrameDrawnWhenItStarted) {
  Scene scene;
  // With empty options the modules keep pictures in memory, so the gallery to look up is the
  // recording one, and the framebuffer is 540 x 960.
  inkvale::app::AddEngineModules(scene, {});
  auto* gallery = scene.GetModule<RecordingGallery>();
  ASSERT_NE(gallery, nullptr);
  auto* root = scene.CreateObject("UI Root");
  root->AddComponent<UIRoot>();
  auto* cam = scene.CreateObject("Camera", root);
  cam->SetTag("MainCamera");
  cam->transform().localPosition = {0, 0, -500};
  cam->AddComponent<Camera>();
  auto* box = scene.CreateObject("Box", root);
  auto* w = box->AddComponent<RectWidget>();
  // At 0.75 pixels a layout unit, 720 x 1280 covers the whole 540 x 960 framebuffer, so the box's
  // colour is what the centre pixel shows.
  w->width = 720;
  w->height = 1280;
  w->color = {0, 0, 1, 1};
  auto* starter = scene.CreateObject("Starter")->AddComponent<Starter>();
  // Draws one blue frame first; a capture that took the previous frame would then be told apart by
  // its colour.
  scene.Step(ink::test::kStep);

  int notices = 0;
  auto sub = gallery->screenshotSaved.Subscribe([&] { ++notices; });
  starter->StartRoutine(gallery->SaveScreenshot("Shot", "Inkvale", true));
  w->color = {0, 1, 0, 1};                   // this frame is drawn green; the one before was blue
  EXPECT_TRUE(gallery->pictures().empty());  // nothing before the frame ends
  scene.Step(ink::test::kStep);
  // The picture is stored by the worker, so without waiting for it here the count below could be
  // read too early.
  scene.GetModule<ink::WorkerModule>()->worker.Drain();  // stored off the frame
  ASSERT_EQ(gallery->pictures().size(), 1u);
  EXPECT_EQ(notices, 1);
  const auto& shot = *gallery->pictures()[0].picture;
  EXPECT_EQ(shot.width(), 540);
  EXPECT_EQ(shot.height(), 960);
  // The centre of the framebuffer, converted to 8-bit channels so that it can be compared exactly.
  EXPECT_EQ(ToColor32(shot.GetPixel(270, 480)), (Color32{0, 255, 0, 255}));

  // Without the notify flag the picture is kept but no notice is raised.
  starter->StartRoutine(gallery->SaveScreenshot("Quiet", "Inkvale", false));
  scene.Step(ink::test::kStep);
  scene.GetModule<ink::WorkerModule>()->worker.Drain();
  EXPECT_EQ(gallery->pictures().size(), 2u);
  EXPECT_EQ(notices, 1);
}

TEST(Share, RefusesMissingFilesAndAnEmptyAuthority) {
  ink::test::TempDir tmp;
  Scene scene;
  auto& share = scene.AddModule<RecordingShare>();
  fs::path file = tmp.path() / "Inkvale.png";
  std::ofstream(file) << "png";
  Log::Clear();
  // Each of the two calls breaks one condition only: here the file is missing and the authority is
  // given, next it is the other way round.
  EXPECT_FALSE(share.ShareMedia((tmp.path() / "none.png").string(), "Inkvale", "m", true, "a.b"));
  EXPECT_FALSE(share.ShareMedia(file.string(), "Inkvale", "m", true, ""));
  // Exactly one entry, so the first call was not refused over its authority.
  EXPECT_EQ(Log::Count(LogLevel::Error, "Share: the authority is empty"), 1);
  EXPECT_TRUE(share.shared().empty());

  EXPECT_TRUE(share.ShareMedia(file.string(), "Inkvale", "Hey\nlink", true, "com.example"));
  ASSERT_EQ(share.shared().size(), 1u);
  EXPECT_EQ(share.shared()[0].message, "Hey\nlink");
  EXPECT_EQ(Log::Count(LogLevel::Info, "Sharing " + file.string() + ": Inkvale"), 1);
}

// Whatever the texts hold, each reaches the mail composer as one argument, unchanged: no shell
// ever reads them.
TEST(Share, TheDesktopHandsEveryTextToTheMailComposerAsOneArgument) {
  ink::test::TempDir tmp;
  // The name holds blanks, a leading hyphen and shell syntax, which splitting or expanding it
  // anywhere on the way would change.
  fs::path file = tmp.path() / "-odd name; $(rm -rf x).png";
  std::ofstream(file) << "png";
  Scene scene;
  auto launcher = std::make_unique<RecordingLauncher>();
  // The pointer is taken before the launcher is moved into the share module, which owns it from
  // then on; it may be used only while that module lives.
  auto* calls = launcher.get();
  auto& share = scene.AddModule<DesktopShare>(std::move(launcher));
  const std::string subject = "-Ink \"vale\"; $(touch /tmp/pwned) `id`";
  const std::string message = "Hey, it's 'great'\nhttps://example.test/?a=1&b=2";
  EXPECT_TRUE(share.ShareMedia(file.string(), subject, message, true, "com.example"));
  EXPECT_EQ(share.lastOutcome(), Share::Outcome::Sent);
  ASSERT_EQ(calls->calls().size(), 1u);
  EXPECT_EQ(calls->calls()[0].program, "xdg-email");
  // The subject starts with a hyphen too, but stands as an argument of its own right after
  // --subject. The attachment is passed as an absolute path and so begins with a slash, whatever
  // the file is called.
  EXPECT_EQ(calls->calls()[0].args,
            (std::vector<std::string>{"--utf8", "--subject", subject, "--body", message, "--attach",
                                      fs::absolute(file).string()}));
}

TEST(Share, WithoutAMailComposerTheFolderOfThePictureIsShownAndWithNeitherAWarning) {
  ink::test::TempDir tmp;
  fs::path file = tmp.path() / "Inkvale.png";
  std::ofstream(file) << "png";
  Scene scene;
  auto launcher = std::make_unique<RecordingLauncher>();
  auto* calls = launcher.get();
  // The recording launcher fails to start the programs listed here, as if they were not installed.
  calls->missing = {"xdg-email"};
  auto& share = scene.AddModule<DesktopShare>(std::move(launcher));
  Log::Clear();
  EXPECT_TRUE(share.ShareMedia(file.string(), "Inkvale", "m", true, "com.example"));
  // A failed start is recorded as well: the first call is the try at xdg-email, the second the
  // fallback.
  ASSERT_EQ(calls->calls().size(), 2u);
  EXPECT_EQ(calls->calls()[1].program, "xdg-open");
  // The argument is the folder holding the picture, not the picture itself.
  EXPECT_EQ(calls->calls()[1].args, (std::vector<std::string>{fs::absolute(tmp.path()).string()}));
  EXPECT_EQ(CountHolding(LogLevel::Warning, "showing the folder of the picture instead"), 1);
  EXPECT_EQ(share.lastOutcome(), Share::Outcome::FolderShown);

  // Now neither program can be started. The log is not cleared in between, so the counts below
  // cover both calls.
  calls->missing.push_back("xdg-open");
  EXPECT_FALSE(share.ShareMedia(file.string(), "Inkvale", "m", true, "com.example"));
  EXPECT_EQ(share.lastOutcome(), Share::Outcome::NotShared);
  EXPECT_EQ(CountHolding(LogLevel::Warning, "Share: could not share"), 1);
  EXPECT_EQ(CountHolding(LogLevel::Error, "Share"), 0);
}

// The real launcher starts a program without waiting for it and reports one that is missing.
TEST(Share, TheSpawnLauncherStartsWithoutWaitingAndReportsAMissingProgram) {
  SpawnLauncher launcher;
  std::string why;
  // The program true ignores its arguments and exits at once, so the test depends on nothing but
  // the start.
  EXPECT_TRUE(launcher.Start("true", {"--ignored", "$(echo no)"}, why)) << why;
  // A missing program has to show in the result of Start itself, since nobody waits for the
  // program's exit status; the reason names it.
  EXPECT_FALSE(launcher.Start("inkvale-no-such-program", {}, why));
  EXPECT_NE(why.find("inkvale-no-such-program"), std::string::npos);
}
