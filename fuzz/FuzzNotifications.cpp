// notifications.json at start-up: loaded, or moved aside as broken; then a reminder scheduled
// over what was loaded. Never a crash.
#include "engine/services/Notifications.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto dir = fuzz::DataDirWith("notifications.json", data, size);
  ink::DesktopNotifications notifications(dir);
  (void)notifications.Pending();
  ink::NotificationRequest r;
  r.id = 2222;
  r.title = "Inkvale";
  r.message = "fuzz";
  notifications.Schedule(r);
  return 0;
}
