#pragma once
// The engine's log: information, warning and error lines, written to stderr and kept in a
// buffer that tests read.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace ink {

enum class LogLevel { Info, Warning, Error };

struct LogEntry {
  LogLevel level;
  std::string text;
};

class Log {
 public:
  static void Info(std::string_view text);
  static void Warning(std::string_view text);
  static void Error(std::string_view text);
  static void Write(LogLevel level, std::string_view text);

  // For tests and tools.
  static std::vector<LogEntry> Entries();
  static void Clear();
  // Number of lines of that level (any level when none is given) equal to text.
  static int Count(std::string_view text);
  static int Count(LogLevel level, std::string_view text);
  static bool Contains(std::string_view text) { return Count(text) > 0; }
  // Number of lines whose text starts with prefix.
  static int CountPrefix(std::string_view prefix);
  static void SetEcho(bool toStderr);
  // Sees every line as it is written, however long the run (the buffer keeps only the last
  // lines); an empty function removes it. It must not write to the log itself.
  using Listener = std::function<void(const LogEntry&)>;
  static void SetListener(Listener listener);
};

}  // namespace ink
