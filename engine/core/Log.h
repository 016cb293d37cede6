#pragma once
// The diagnostic log and the error log. Every line is kept, in order, so tests (and the
// driver's expect-log) can read what the game said; lines are also echoed to the sinks
// the host installs (stderr, a log file).

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

namespace engine {

enum class LogLevel { Info, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

class Log {
public:
    using Sink = std::function<void(const LogLine&)>;

    static void Info(std::string_view text);
    static void Error(std::string_view text);

    template <typename... Args>
    static void InfoF(fmt::format_string<Args...> format, Args&&... args) {
        Info(fmt::format(format, std::forward<Args>(args)...));
    }
    template <typename... Args>
    static void ErrorF(fmt::format_string<Args...> format, Args&&... args) {
        Error(fmt::format(format, std::forward<Args>(args)...));
    }

    // Every line since start-up (or since the last Clear), in order.
    static const std::vector<LogLine>& Lines();
    static void Clear();

    // Sinks receive each line as it is written. The returned id removes the sink again.
    static int AddSink(Sink sink);
    static void RemoveSink(int id);
};

// Records the lines written during its lifetime; the usual way for a test to read the log.
class LogCapture {
public:
    LogCapture();
    // Lines written since construction.
    std::vector<LogLine> Lines() const;
    std::vector<std::string> InfoTexts() const;
    std::vector<std::string> ErrorTexts() const;
    bool Contains(std::string_view text) const;

private:
    std::size_t first_;
};

}  // namespace engine
