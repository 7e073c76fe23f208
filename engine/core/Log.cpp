/*
 * Keeps log lines in one shared list, echoes them to stderr and hands each to an optional
 * listener. The level helpers end in Write, and the counting functions scan the same list, so a
 * count covers only the lines still held. One mutex guards the list, the echo switch and the
 * listener.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <mutex>

namespace ink {

namespace {
std::mutex g_mutex;
std::vector<LogEntry> g_entries;
bool g_echo = true;
Log::Listener g_listener;
// Keep the buffer bounded in a long session; tests read far fewer lines.
constexpr size_t kMaxEntries = 10000;

const char* Prefix(LogLevel l) {
  switch (l) {
    case LogLevel::Info:
      return "info";
    case LogLevel::Warning:
      return "warning";
    case LogLevel::Error:
      return "error";
  }
  return "?";
}
}  // namespace

void Log::Info(std::string_view t) {
  Write(LogLevel::Info, t);
}
void Log::Warning(std::string_view t) {
  Write(LogLevel::Warning, t);
}
void Log::Error(std::string_view t) {
  Write(LogLevel::Error, t);
}

void Log::Write(LogLevel level, std::string_view text) {
  std::lock_guard lock(g_mutex);
  if (g_entries.size() >= kMaxEntries) g_entries.erase(g_entries.begin());
  g_entries.push_back({level, std::string(text)});
  // A string_view need not end in a zero byte, so the length goes along with the pointer.
  if (g_echo) std::fprintf(stderr, "[%s] %.*s\n", Prefix(level), int(text.size()), text.data());
  // Runs with the mutex held, and std::mutex is not recursive: a listener that calls even Count or
  // Entries would lock it twice.
  if (g_listener) g_listener(g_entries.back());
}

std::vector<LogEntry> Log::Entries() {
  std::lock_guard lock(g_mutex);
  return g_entries;
}

void Log::Clear() {
  std::lock_guard lock(g_mutex);
  g_entries.clear();
}

int Log::Count(std::string_view text) {
  std::lock_guard lock(g_mutex);
  int n = 0;
  for (auto& e : g_entries) n += e.text == text;
  return n;
}

int Log::Count(LogLevel level, std::string_view text) {
  std::lock_guard lock(g_mutex);
  int n = 0;
  for (auto& e : g_entries) n += (e.level == level && e.text == text);
  return n;
}

int Log::CountPrefix(std::string_view prefix) {
  std::lock_guard lock(g_mutex);
  int n = 0;
  for (auto& e : g_entries) n += std::string_view(e.text).starts_with(prefix);
  return n;
}

void Log::SetListener(Listener listener) {
  std::lock_guard lock(g_mutex);
  g_listener = std::move(listener);
}

void Log::SetEcho(bool toStderr) {
  std::lock_guard lock(g_mutex);
  g_echo = toStderr;
}

}  // namespace ink
