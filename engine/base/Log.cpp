// The debug log.
#include "engine/base/Log.h"

#include <atomic>
#include <cstdio>
#include <mutex>

namespace engine {
namespace {

// Filters lines by level, then writes them one at a time under a mutex to the sink or standard
// error. The switch is atomic, so a dropped line takes no lock.
std::atomic<bool> g_enabled{true};
std::mutex g_mutex;
Log::Sink g_sink;

void Write(LogLevel level, std::string_view line) {
    std::lock_guard lock(g_mutex);
    if (g_sink) {
        // The mutex is still held here and is not recursive, so a sink must not log or call
        // SetSink.
        g_sink(level, line);
        return;
    }
    const char* tag = level == LogLevel::Info      ? ""
                      : level == LogLevel::Warning ? "warning: "
                                                   : "error: ";
    // The precision bounds the read, since a string_view need not end in a null character.
    std::fprintf(stderr, "%s%.*s\n", tag, static_cast<int>(line.size()), line.data());
}

} // namespace

void Log::SetEnabled(bool enabled) {
    g_enabled = enabled;
}
bool Log::IsEnabled() {
    return g_enabled;
}

void Log::Info(std::string_view line) {
    if (g_enabled) {
        Write(LogLevel::Info, line);
    }
}

void Log::Warning(std::string_view line) {
    if (g_enabled) {
        Write(LogLevel::Warning, line);
    }
}

void Log::Error(std::string_view line) {
    Write(LogLevel::Error, line);
}

void Log::SetSink(Sink sink) {
    std::lock_guard lock(g_mutex);
    g_sink = std::move(sink);
}

} // namespace engine
