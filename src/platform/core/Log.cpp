/*
 * Sends a log line to stderr, if the switch and the level allow it, and then to every registered
 * sink. The sink list and the id counter share one mutex, while the stderr settings are atomics
 * read without it. LogCapture is such a sink: it registers a lambda bound to itself and keeps the
 * lines under a mutex of its own, which its readers take too.
 */
#include "platform/core/Log.h"

#include <algorithm>
#include <atomic>
#include <cstdio>

namespace platform {

namespace {
std::atomic<bool> g_stderr_on{true};
std::atomic<int> g_stderr_level{static_cast<int>(LogLevel::Info)};
int g_next_sink_id = 1;
}  // namespace

const char* log_level_name(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "?";
}

std::mutex& Log::mutex() {
    static std::mutex m;
    return m;
}

std::vector<Log::Entry>& Log::sinks() {
    static std::vector<Entry> s;
    return s;
}

void Log::write(LogLevel level, std::string_view text) {
    LogLine line{level, std::string(text)};
    std::vector<Entry> copy;
    {
        // The lock covers only the copy. Sinks run after it is released, so a sink may itself log
        // or add and remove sinks; with the lock held that would deadlock, as std::mutex is not
        // recursive.
        std::lock_guard lock(mutex());
        copy = sinks();
    }
    // Relies on LogLevel being declared from mild to severe: with the level at Warning (1), an
    // Info line (0) is dropped here but still reaches the sinks.
    if (g_stderr_on && static_cast<int>(level) >= g_stderr_level) {
        std::fprintf(stderr, "[%s] %s\n", log_level_name(level), line.text.c_str());
    }
    for (auto& e : copy) e.sink(line);
}

int Log::add_sink(LogSink sink) {
    std::lock_guard lock(mutex());
    int id = g_next_sink_id++;
    sinks().push_back({id, std::move(sink)});
    return id;
}

void Log::remove_sink(int id) {
    std::lock_guard lock(mutex());
    auto& s = sinks();
    s.erase(std::remove_if(s.begin(), s.end(), [&](const Entry& e) { return e.id == id; }), s.end());
}

void Log::set_stderr(bool on) { g_stderr_on = on; }
void Log::set_stderr_level(LogLevel level) { g_stderr_level = static_cast<int>(level); }

LogCapture::LogCapture() {
    id_ = Log::add_sink([this](const LogLine& line) {
        std::lock_guard lock(mutex_);
        lines_.push_back(line);
    });
}

LogCapture::~LogCapture() { Log::remove_sink(id_); }

std::vector<LogLine> LogCapture::lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
}

bool LogCapture::contains(std::string_view text) const {
    std::lock_guard lock(mutex_);
    for (auto& l : lines_)
        if (l.text.find(text) != std::string::npos) return true;
    return false;
}

bool LogCapture::contains(LogLevel level, std::string_view text) const {
    std::lock_guard lock(mutex_);
    for (auto& l : lines_)
        if (l.level == level && l.text.find(text) != std::string::npos) return true;
    return false;
}

int LogCapture::count(LogLevel level) const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(std::count_if(lines_.begin(), lines_.end(),
                                          [&](const LogLine& l) { return l.level == level; }));
}

void LogCapture::clear() {
    std::lock_guard lock(mutex_);
    lines_.clear();
}

}  // namespace platform
