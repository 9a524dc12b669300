#pragma once
// The log service: every diagnostic line of the engine and the game goes through here.
#include <functional>
#include <mutex>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class LogLevel { Info, Warning, Error };

/// "info", "warning" or "error" (static storage).
const char* log_level_name(LogLevel level);

struct LogLine {
    LogLevel level;
    std::string text;
};

/// A sink receives every line written after it was added; sinks may be called from any thread.
using LogSink = std::function<void(const LogLine&)>;

class Log {
public:
    /// Writes one line to every sink (stderr by default). Thread-safe.
    static void write(LogLevel level, std::string_view text);
    /// Adds a sink; returns its id for remove_sink.
    static int add_sink(LogSink sink);
    /// Removes the sink with that id; an unknown id is ignored.
    static void remove_sink(int id);
    /// Turns the default stderr sink on or off (tests and the runner keep stdout/stderr clean).
    static void set_stderr(bool on);
    /// Lowest level written to stderr.
    static void set_stderr_level(LogLevel level);

private:
    struct Entry {
        int id;
        LogSink sink;
    };
    static std::mutex& mutex();
    static std::vector<Entry>& sinks();
};

/// Collects every line while alive; tests read what the game logged.
class LogCapture {
public:
    /// Adds itself as a sink; the destructor removes it.
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    /// A copy of the lines captured so far, in order (safe while other threads log).
    std::vector<LogLine> lines() const;
    /// True when some captured line (of the level, if given) contains the text.
    bool contains(std::string_view text) const;
    bool contains(LogLevel level, std::string_view text) const;
    /// Captured lines of that level.
    int count(LogLevel level) const;
    /// Forgets the lines captured so far.
    void clear();

private:
    int id_;
    mutable std::mutex mutex_;
    std::vector<LogLine> lines_;
};

/// Builds a string from its arguments with operator<<.
template <typename... Args>
std::string cat(const Args&... args) {
    std::ostringstream out;
    (out << ... << args);
    return out.str();
}

/// Writes one line at that level, built from the arguments as cat() does.
template <typename... Args>
void log_info(const Args&... args) {
    Log::write(LogLevel::Info, platform::cat(args...));
}
template <typename... Args>
void log_warning(const Args&... args) {
    Log::write(LogLevel::Warning, platform::cat(args...));
}
template <typename... Args>
void log_error(const Args&... args) {
    Log::write(LogLevel::Error, platform::cat(args...));
}

}  // namespace platform
