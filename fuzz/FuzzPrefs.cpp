// prefs.json at start-up: loaded, or moved aside as broken; then saved back. Never a crash.
#include "engine/prefs/PreferenceStore.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto dir = fuzz::DataDirWith("prefs.json", data, size);
  ink::PreferenceStore store(dir);
  for (const auto& [key, value] : store.entries()) {
    (void)store.GetInt(key);
    (void)store.GetString(key);
  }
  store.SetInt("fuzz", 1);
  store.Save();
  return 0;
}
