#pragma once
// The key/value preference store: integer and string entries, kept in memory and written to
// prefs.json in the data folder on Save() and when the game quits.
//
// The file is one JSON object mapping each key to its value (integers as JSON numbers, strings
// as JSON strings). Writes are atomic: a temporary file is written, flushed to disk and renamed
// over the old one. A file that cannot be read or parsed is moved aside as
// prefs.json.corrupt-<UTC time> with an error in the log, and the store starts empty, so the
// player's old data is never overwritten silently.
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <variant>

#include "engine/core/SceneModule.h"

namespace ink {

class PreferenceStore : public SceneModule {
 public:
  // An in-memory store that never touches the disk.
  PreferenceStore() = default;
  // A store backed by dataDir/prefs.json, loaded at once.
  explicit PreferenceStore(std::filesystem::path dataDir);

  int GetInt(const std::string& key, int defaultValue = 0) const;
  std::string GetString(const std::string& key, const std::string& defaultValue = "") const;
  void SetInt(const std::string& key, int value);
  void SetString(const std::string& key, const std::string& value);
  bool HasKey(const std::string& key) const { return entries_.count(key) > 0; }
  void DeleteKey(const std::string& key) { entries_.erase(key); }
  void DeleteAll() { entries_.clear(); }
  size_t size() const { return entries_.size(); }

  // Writes the file (when backed by one). Returns false, with an error logged, when it cannot,
  // and also while a broken file that could not be moved aside still sits in its place.
  bool Save();
  // Whether the last Save() failed, so the app can report a run whose data was not kept.
  bool lastSaveFailed() const { return lastSaveFailed_; }
  // Saved after the objects are gone, so what they store as they go is kept.
  void Closed(Scene&) override { Save(); }

  const std::filesystem::path& filePath() const { return file_; }
  // Where a broken file was moved at load, or empty.
  const std::filesystem::path& movedAside() const { return movedAside_; }

  using Value = std::variant<int, std::string>;
  const std::map<std::string, Value>& entries() const { return entries_; }

 private:
  void Load();
  std::filesystem::path file_;
  std::filesystem::path movedAside_;
  bool keepOffFile_ = false;  // a broken file could not be moved aside: never write over it
  bool lastSaveFailed_ = false;
  std::map<std::string, Value> entries_;
};

}  // namespace ink
