// The debug log: one switch for the whole process, lines to standard error or to a sink.
#pragma once

#include <functional>
#include <string_view>

namespace engine {

enum class LogLevel { Info, Warning, Error };

class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    // When off, Info and Warning lines are dropped; errors are always written.
    static void SetEnabled(bool enabled);
    static bool IsEnabled();

    static void Info(std::string_view line);
    static void Warning(std::string_view line);
    static void Error(std::string_view line);

    // Replaces where lines go (tests capture them); an empty sink restores standard error.
    static void SetSink(Sink sink);
};

} // namespace engine
