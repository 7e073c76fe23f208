/*
 * Turns text into its URL-escaped form and passes links to the system. The static Open finds the
 * current scene's link service and calls its OpenURL, which checks the link with IsOpenable and
 * then leaves the handing over to the subclass's Launch. Each refusal or failure is logged and
 * comes back as false.
 */
#include "engine/services/Links.h"

#include <cctype>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace ink {

std::string EscapeURL(std::string_view text) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  // Three is the worst case per byte: "é" is the two bytes C3 A9 and becomes "%C3%A9".
  out.reserve(text.size() * 3);
  // Unsigned, so a byte above 0x7F stays a valid argument for isalnum and c >> 4 stays within 0 to
  // 15.
  for (unsigned char c : text) {
    if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
      out += static_cast<char>(c);
    } else if (c == ' ') {
      out += '+';
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

bool Links::IsOpenable(std::string_view url) {
  static const std::string_view kSchemes[] = {"http://", "https://", "mailto:", "market://",
                                              "itms-apps://"};
  // Control characters have no place in a link and could confuse the system's handler.
  for (unsigned char c : url)
    if (c < 0x20 || c == 0x7f) return false;
  // Schemes are case-insensitive.
  for (std::string_view s : kSchemes) {
    if (url.size() <= s.size()) continue;
    bool match = true;
    for (size_t i = 0; i < s.size() && match; ++i)
      match = std::tolower(static_cast<unsigned char>(url[i])) == s[i];
    if (match) return true;
  }
  return false;
}

bool Links::OpenURL(const std::string& url) {
  if (!IsOpenable(url)) {
    std::string shown = url;  // one log line, whatever the link holds
    for (char& c : shown)
      if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
    Log::Warning("Refusing to open URL " + shown + ": only web and mail links are opened");
    return false;
  }
  Log::Info("Opening URL " + url);
  std::string why;
  if (!Launch(url, why)) {
    Log::Warning("Could not open URL " + url + ": " + why);
    return false;
  }
  return true;
}

bool Links::Open(const std::string& url) {
  Scene* s = Scene::Current();
  Links* links = s ? s->GetModule<Links>() : nullptr;
  if (!links) {
    Log::Warning("No link service: cannot open URL " + url);
    return false;
  }
  return links->OpenURL(url);
}

bool RecordingLinks::Launch(const std::string& url, std::string&) {
  opened_.push_back(url);
  return true;
}

}  // namespace ink
