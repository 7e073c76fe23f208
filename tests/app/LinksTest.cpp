/*
 * Checks the escaping of query text and which links the service accepts, reading results from
 * return values, the recorded links and the log.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/services/Links.h"

using namespace ink;

// Only letters, digits and - _ . ~ pass unchanged; a space becomes +, so a real + has to become
// %2B to stay distinct.
TEST(Links, EscapeURL) {
  struct Case {
    const char* in;
    const char* out;
  };
  const Case cases[] = {
      {"", ""},
      {"AZaz09-_.~", "AZaz09-_.~"},
      {"Deficiencies in Inkvale", "Deficiencies+in+Inkvale"},
      {"a+b", "a%2Bb"},
      {"x?y=1&z=%/#:@", "x%3Fy%3D1%26z%3D%25%2F%23%3A%40"},
      {"line\n", "line%0A"},
      {"caf\xC3\xA9", "caf%C3%A9"},  // UTF-8 bytes one by one
  };
  for (const auto& c : cases) EXPECT_EQ(EscapeURL(c.in), c.out) << c.in;
}

TEST(Links, RecordingServiceLogsAndKeepsOnlySafeLinks) {
  Scene scene;
  auto& links = scene.AddModule<RecordingLinks>();
  // The log is shared by the whole program, so it is emptied first to make the counts exact.
  Log::Clear();
  EXPECT_TRUE(Links::Open("https://example.com/app?id=1"));
  EXPECT_TRUE(Links::Open("mailto:someone@example.com?subject=Hi"));
  EXPECT_TRUE(Links::Open("market://details?id=com.example"));
  EXPECT_EQ(Log::Count(LogLevel::Info, "Opening URL https://example.com/app?id=1"), 1);

  // Files, scripts and links with control characters never reach the system's handler.
  for (const char* bad : {"file:///etc/passwd", "/usr/bin/xterm", "javascript:alert(1)", "https://",
                          "https://x\n--option", ""})
    EXPECT_FALSE(links.OpenURL(bad)) << bad;
  EXPECT_EQ(links.opened().size(), 3u);
  // One refusal for each of the six entries, including the bare scheme and the empty string.
  EXPECT_EQ(Log::CountPrefix("Refusing to open URL"), 6);
}

// The static Open must cope with a scene that has no link module.
TEST(Links, NoServiceInTheSceneIsAWarning) {
  Scene scene;
  Log::Clear();
  EXPECT_FALSE(Links::Open("https://example.com"));
  EXPECT_EQ(Log::Count(LogLevel::Warning, "No link service: cannot open URL https://example.com"),
            1);
}
