/*
 * Makes a time-lapse and plays it, paced by the popup's Update, with one frame job at a time per
 * Work. Begin sets up a Work that encodes; PostFrame's job draws a frame, and its done part shows
 * it through FrameDone and, after the last one, calls Finished. From then on Works that do not
 * encode replay the visit in rounds, while work_ keeps the finished bytes for saving and sharing.
 * Jobs hold their Work by shared pointer and check its cancelled flag, so closing the popup need
 * not wait for them.
 */
#include "game/studio/TimelapsePopup.h"

#include <chrono>

#include "engine/core/AtomicFile.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Worker.h"
#include "engine/services/DataFolder.h"
#include "engine/services/Gallery.h"
#include "engine/services/Share.h"
#include "game/common/Identity.h"
#include "game/shell/SoundManager.h"
#include "game/studio/CaptureGalleryScreenshot.h"
#include "game/studio/ShareScreenshot.h"

namespace inkvale {

// One pass over the visit with a maker of its own. The one in work_ encodes and ends up holding
// the file's bytes; those in preview_ only draw.
struct TimelapsePopup::Work {
  std::unique_ptr<TimelapseMaker> maker;
  bool encode = true;
  // Atomic because Cancel may set it while a job reads it on the worker.
  std::atomic<bool> cancelled{false};
  // Written by a job, read by its `done`: one job of a Work is posted at a time.
  std::vector<uint8_t> texels;
  bool ok = true;
  std::string error;
  std::string webp;
  double seconds = 0;  // the worker's time on it
};

namespace {

ink::Worker* WorkerOf(ink::Scene& scene) {
  auto* module = scene.GetModule<ink::WorkerModule>();
  return module ? &module->worker : nullptr;
}

// Runs on the worker when there is one, else at once (a scene without one: still correct).
void Run(ink::Scene& scene, std::function<void()> job, std::function<void()> done) {
  if (ink::Worker* w = WorkerOf(scene)) {
    w->Post(std::move(job), std::move(done));
    return;
  }
  // Here done has run before Run returns, so a caller must set its own state before the call, not
  // after.
  job();
  done();
}

std::string Megabytes(size_t bytes) {
  char text[32];
  // Counts 1024 x 1024 bytes to the megabyte: 1572864 bytes read as 1.5 MB.
  std::snprintf(text, sizeof text, "%.1f MB", static_cast<double>(bytes) / (1024.0 * 1024.0));
  return text;
}

}  // namespace

std::shared_ptr<TimelapsePopup::Work> TimelapsePopup::NewWork(bool encode) const {
  auto w = std::make_shared<Work>();
  w->maker = std::make_unique<TimelapseMaker>(log_, stage_, format);
  w->encode = encode;
  return w;
}

const std::string& TimelapsePopup::webp() const {
  // Returned by reference, so the empty answer has to outlive the call. Before Ready the worker
  // may still be writing the real bytes.
  static const std::string none;
  return work_ && phase_ == Phase::Ready ? work_->webp : none;
}

float TimelapsePopup::progress() const {
  const int total = format.frames();
  return total > 0 ? static_cast<float>(made_) / static_cast<float>(total) : 0.0f;
}

void TimelapsePopup::Begin(std::shared_ptr<const ActionLog> log, TimelapseStage stage) {
  // Marks the jobs of an earlier visit as cancelled, so their late results cannot reach this one.
  Cancel();
  log_ = std::move(log);
  stage_ = std::move(stage);
  work_ = NewWork(true);
  phase_ = Phase::Making;
  posted_ = made_ = 0;
  inFlight_ = false;
  sincePost_ = 1e9f;  // the first frame at once
  if (saveButton) saveButton->SetInteractable(false);
  if (shareButton) shareButton->SetInteractable(false);
  SetStatus("Making your time-lapse...");
  ShowProgress();
}

void TimelapsePopup::Update() {
  if (phase_ != Phase::Making && phase_ != Phase::Ready) return;
  // Runs on while a job is in flight, so a frame that took longer than its slot is followed at
  // once. PostFrame sets it back to zero, so lost time is not caught up.
  sincePost_ += ink::Time::unscaledDeltaTime();
  if (inFlight_) return;
  // Frames at the animation's pace; the finished picture held before the replay starts again.
  float due = 1.0f / static_cast<float>(format.fps);
  // In Ready, posted_ is 0 only between rounds, while the finished picture is on show. The wait is
  // then 1.5 s by default instead of 1/15 s.
  if (phase_ == Phase::Ready && posted_ == 0 && made_ > 0)
    due = static_cast<float>(format.holdMs) / 1000.0f;
  if (sincePost_ >= due) PostFrame();
}

void TimelapsePopup::PostFrame() {
  std::shared_ptr<Work> w = phase_ == Phase::Making ? work_ : preview_;
  if (!w) return;
  // posted_, inFlight_ and sincePost_ all change before Run, since without a worker FrameDone is
  // called inside it and changes the first two again.
  const int frame = posted_++;
  const bool last = frame + 1 == format.frames();
  inFlight_ = true;
  sincePost_ = 0;
  ink::Ref<TimelapsePopup> self(this);
  Run(
      scene(),
      [w, frame, last] {
        // Looked at only as a job starts: a frame already begun is drawn to its end.
        if (w->cancelled) return;
        const auto start = std::chrono::steady_clock::now();
        std::string error;
        w->ok = w->maker->AddFrame(frame, w->encode, error);
        if (w->ok) w->texels = w->maker->FrameTexels();
        // The file is completed in the last frame's own job, so its bytes are there when that
        // frame's done part runs.
        if (w->ok && last && w->encode) w->ok = w->maker->Finish(w->webp, error);
        w->error = error;
        w->seconds +=
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      },
      [self, w, frame, last] {
        if (!self || w->cancelled) return;
        self->FrameDone(frame, w->ok, w->error);
        // A preview's last frame finishes nothing, hence the comparison. It also fails after an
        // error, because FrameDone has then called Finished, which reset work_, so a failure is
        // reported once.
        if (last && w == self->work_) self->Finished(w->ok, w->error, w->seconds);
      });
}

void TimelapsePopup::FrameDone(int frame, bool ok, const std::string& error) {
  inFlight_ = false;
  std::shared_ptr<Work> w = phase_ == Phase::Making ? work_ : preview_;
  if (!ok) {
    if (phase_ == Phase::Making) Finished(false, error, 0);
    return;
  }
  if (w && !w->texels.empty()) {
    const TimelapseFormat& f = format;
    // One texture serves all frames and is made anew only when the format's size changes.
    if (!frameTexture_ || frameTexture_->width() != f.width ||
        frameTexture_->height() != f.height) {
      frameTexture_ = std::make_shared<ink::Texture>(f.width, f.height);
      frameTexture_->name = "Timelapse";
    }
    frameTexture_->LoadRawTextureData(w->texels);
    frameTexture_->Apply(false);
    if (replayPicture) replayPicture->mainTexture = frameTexture_;
  }
  if (phase_ == Phase::Making) {
    made_ = frame + 1;
    ShowProgress();
  } else if (posted_ == format.frames()) {
    // The round is over: the next one replays from bare skin, after the hold.
    preview_ = NewWork(false);
    // Goes with the new maker, whose AddFrame takes frame 0 first and cannot go back. It also
    // makes Update wait out the hold.
    posted_ = 0;
  }
  // Read from w, as preview_ may just have been replaced. Clearing the text keeps the frames that
  // follow from logging it again.
  if (w && !w->maker->warning.empty()) {
    ink::Log::Warning("Time-lapse: " + w->maker->warning);
    w->maker->warning.clear();
  }
}

void TimelapsePopup::Finished(bool ok, const std::string& error, double workerSeconds) {
  if (!ok) {
    phase_ = Phase::Failed;
    ink::Log::Warning("Time-lapse not made: " + error);
    SetStatus("Sorry, the time-lapse could not be made.");
    // Lets go of the maker and the unfinished file. On success work_ stays, since it holds the
    // bytes to save and share.
    work_.reset();
    return;
  }
  phase_ = Phase::Ready;
  ink::Log::Info("Time-lapse: " + std::to_string(format.frames()) + " frames of " +
                 std::to_string(format.width) + " x " + std::to_string(format.height) + ", " +
                 std::to_string(format.lengthMs()) + " ms, " + std::to_string(work_->webp.size()) +
                 " bytes, made in " + std::to_string(static_cast<int>(workerSeconds * 1000)) +
                 " ms on the worker, from a log of " + std::to_string(log_->bytes()) +
                 " bytes over " + std::to_string(log_->frames()) + " frames");
  SetStatus("Ready (" + Megabytes(work_->webp.size()) + "): save it or share it.");
  if (saveButton) saveButton->SetInteractable(true);
  if (shareButton) shareButton->SetInteractable(true);
  // It plays again from the start once the finished picture has been held.
  preview_ = NewWork(false);
  posted_ = 0;
  sincePost_ = 0;
}

void TimelapsePopup::ShowProgress() {
  if (!progressFill) return;
  // With a full width of 400 and a quarter done, w is 100 and x is -150, so the left edge stays at
  // -200.
  const float w = progressWidth * progress();
  progressFill->width = w;
  // Anchored at the bar's left end.
  progressFill->object().transform().localPosition.x = (w - progressWidth) / 2;
}

void TimelapsePopup::SetStatus(const std::string& text) {
  if (statusLabel) statusLabel->text = text;
}

void TimelapsePopup::OnSaveButtonClicked() {
  PlayButtonClick();
  if (phase_ != Phase::Ready || !work_) return;
  auto* gallery = scene().GetModule<ink::Gallery>();
  if (!gallery) {
    ink::Log::Warning("Time-lapse not saved: no gallery to save it in");
    return;
  }
  struct Save {
    std::filesystem::path where;
    std::string why;
    bool ok = false;
  };
  auto save = std::make_shared<Save>();
  // A copy of its own for the job, so the write does not depend on work_, which a new Begin
  // replaces.
  auto bytes = std::make_shared<const std::string>(work_->webp);
  const std::string name = CaptureGalleryScreenshot::BaseName(scene()) + kExtension;
  ink::Ref<TimelapsePopup> self(this);
  // Off until the done part runs, so a second press cannot start another save meanwhile.
  if (saveButton) saveButton->SetInteractable(false);
  SetStatus("Saving...");
  Run(
      scene(),
      [gallery, save, bytes, name] {
        save->ok = gallery->StoreFile(*bytes, name, CaptureGalleryScreenshot::kAlbum, save->where,
                                      save->why);
      },
      [self, gallery, save] {
        // The gallery and the log hear of the result even if the popup has gone; only the label
        // and the button need self.
        if (save->ok) {
          gallery->FileStored(save->where);
          ink::Log::Info("Time-lapse saved: " + save->where.string());
        } else {
          ink::Log::Warning("Time-lapse not saved: " + save->why);
        }
        if (!self) return;
        self->SetStatus(save->ok ? "Saved to the album." : "Could not save it to the album.");
        if (self->saveButton) self->saveButton->SetInteractable(true);
      });
}

void TimelapsePopup::OnShareButtonClicked() {
  PlayButtonClick();
  if (phase_ != Phase::Ready || !work_) return;
  const std::filesystem::path folder = ink::DataFolder::Of(scene());
  if (folder.empty()) {
    ink::Log::Warning("Time-lapse not shared: no data folder to write it in");
    return;
  }
  struct Write {
    std::string error;
    bool ok = false;
  };
  auto write = std::make_shared<Write>();
  auto bytes = std::make_shared<const std::string>(work_->webp);
  // The name is fixed, so each share replaces the file of the one before.
  const std::filesystem::path path = folder / kShareFileName;
  ink::Ref<TimelapsePopup> self(this);
  ink::Scene* s = &scene();
  Run(
      scene(),
      [write, bytes, path] { write->ok = ink::WriteFileAtomically(path, *bytes, write->error); },
      [self, s, write, path] {
        if (!write->ok) {
          ink::Log::Warning("Time-lapse not shared: could not write " + path.string() + ": " +
                            write->error);
          return;  // nothing is shared without its file
        }
        // If the popup has gone, the written file stays but no share sheet opens.
        if (!self) return;
        if (auto* share = s->GetModule<ink::Share>())
          share->ShareMedia(path.string(), NativeShareTest::kSubject, NativeShareTest::Message(),
                            true, identity::kPackageId);
      });
}

// Stops both Works and may be called more than once. Waiting and Failed keep their phase.
// inFlight_ is cleared here because a cancelled job's done part returns before FrameDone, which
// would otherwise do it.
void TimelapsePopup::Cancel() {
  if (work_) work_->cancelled = true;
  if (preview_) preview_->cancelled = true;
  if (phase_ == Phase::Making || phase_ == Phase::Ready) phase_ = Phase::Cancelled;
  inFlight_ = false;
}

void TimelapsePopup::BackBtnPressed() {
  Cancel();
  BasePanel::BackBtnPressed();
}

// Covers a popup that goes without the back button; after BackBtnPressed it changes nothing more.
void TimelapsePopup::OnDestroy() {
  Cancel();
}

}  // namespace inkvale
