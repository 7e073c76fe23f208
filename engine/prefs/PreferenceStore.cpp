/*
 * Keeps typed settings in a map filled from one JSON file at construction and turned back into a
 * whole JSON document on each save. Loading is all or nothing: values are gathered in a local map
 * that replaces the live one only if every value is accepted. Getters and setters touch the map
 * alone, so a change reaches the disk only through Save().
 */
#include "engine/prefs/PreferenceStore.h"

#include <nlohmann/json.hpp>

#include "engine/core/AtomicFile.h"
#include "engine/core/FileBytes.h"
#include "engine/core/JsonInteger.h"
#include "engine/core/Log.h"

namespace ink {

namespace fs = std::filesystem;

PreferenceStore::PreferenceStore(fs::path dataDir) : file_(dataDir / "prefs.json") {
  Load();
}

void PreferenceStore::Load() {
  std::string text, why;
  // From here on an empty why means the text is still usable; anything else sends the file to
  // MoveAside below. A missing file is no error and leaves the store empty.
  switch (ReadFileText(file_, text, kPrefsFileLimit, why)) {
    case ReadStatus::Missing:
      return;
    case ReadStatus::Ok:
      why.clear();
      break;
    case ReadStatus::Refused:
      break;
    case ReadStatus::Failed:
      why = "it cannot be read: " + why;
      break;
  }
  std::map<std::string, Value> loaded;
  if (why.empty()) {
    auto j = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (j.is_discarded()) {
      why = "it is not valid JSON";
    } else if (!j.is_object()) {
      why = "it is not a JSON object";
    } else {
      for (auto& [k, v] : j.items()) {
        if (auto i = JsonInteger<int>(v)) {
          loaded[k] = *i;
        } else if (v.is_string()) {
          loaded[k] = v.get<std::string>();
        } else {
          why = "the value of \"" + k + "\" is neither a 32-bit integer nor a string";
          // Leaves only the loop. With {"a": 1, "b": []}, a is already in loaded, but why is now
          // set, so a is dropped too.
          break;
        }
      }
    }
  }
  if (why.empty()) {
    entries_ = std::move(loaded);
    return;
  }
  std::string error;
  fs::path aside = MoveAside(file_, error);
  if (aside.empty()) {
    Log::Error("Preference file " + file_.string() + " is broken (" + why +
               ") and could not be moved aside: " + error + "; starting with defaults");
    // Never overwrite what could not be moved; every save then fails loudly instead.
    keepOffFile_ = true;
    return;
  }
  movedAside_ = aside;
  Log::Error("Preference file " + file_.string() + " is broken (" + why + "); moved it to " +
             aside.string() + " and starting with defaults");
}

int PreferenceStore::GetInt(const std::string& key, int def) const {
  auto it = entries_.find(key);
  if (it == entries_.end()) return def;
  // An entry of the other type counts as absent: after SetString("k", "7"), GetInt("k", 3) returns
  // 3.
  if (auto* v = std::get_if<int>(&it->second)) return *v;
  return def;
}

std::string PreferenceStore::GetString(const std::string& key, const std::string& def) const {
  auto it = entries_.find(key);
  if (it == entries_.end()) return def;
  if (auto* v = std::get_if<std::string>(&it->second)) return *v;
  return def;
}

void PreferenceStore::SetInt(const std::string& key, int value) {
  // Replaces an entry of either type, so a string key can become an integer.
  entries_[key] = value;
}
void PreferenceStore::SetString(const std::string& key, const std::string& value) {
  entries_[key] = value;
}

bool PreferenceStore::Save() {
  lastSaveFailed_ = false;
  if (file_.empty()) return true;
  if (keepOffFile_) {
    Log::Error("Could not save preferences to " + file_.string() +
               ": the broken file there could not be moved aside");
    lastSaveFailed_ = true;
    return false;
  }
  // Starts as an object because a default json value is null: an empty store must write {}, which
  // Load() accepts.
  nlohmann::json j = nlohmann::json::object();
  for (auto& [k, v] : entries_) {
    if (auto* i = std::get_if<int>(&v))
      j[k] = *i;
    else
      j[k] = std::get<std::string>(v);
  }
  std::error_code ec;
  // The error_code overload does not throw, and ec is not examined: the write below decides the
  // result.
  fs::create_directories(file_.parent_path(), ec);
  std::string error;
  if (!WriteFileAtomically(file_, j.dump(2) + "\n", error)) {
    Log::Error("Could not save preferences to " + file_.string() + ": " + error);
    lastSaveFailed_ = true;
    return false;
  }
  return true;
}

}  // namespace ink
