#pragma once
// The diagnostic log and the error log. A Logger hands each line to its own sinks (the
// host's stderr or log file, a LogCapture) and keeps it nowhere else, so a game that runs
// for hours holds none of them. There is no process-wide log: each host builds its Logger
// and hands it to its runtime (Services::log) and to what it builds outside the runtime, so
// two runtimes with loggers of their own never hear each other's lines.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <fmt/format.h>

namespace engine {

enum class LogLevel { Info, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

class Logger {
public:
    using Sink = std::function<void(const LogLine&)>;

    Logger() = default;
    // Sinks capture where they write; a copy would write there too, unasked.
    Logger(const Logger&) = delete;
    Logger& operator=(const Logger&) = delete;

    void Info(std::string_view text);
    void Error(std::string_view text);

    template <typename... Args>
    void InfoF(fmt::format_string<Args...> format, Args&&... args) {
        Info(fmt::format(format, std::forward<Args>(args)...));
    }
    template <typename... Args>
    void ErrorF(fmt::format_string<Args...> format, Args&&... args) {
        Error(fmt::format(format, std::forward<Args>(args)...));
    }

    // Sinks receive each line as it is written. The returned id removes the sink again.
    int AddSink(Sink sink);
    void RemoveSink(int id);

private:
    void Write(LogLevel level, std::string_view text);

    std::vector<std::pair<int, Sink>> sinks_;
    int nextSinkId_ = 1;
};

// Records the lines one logger writes during its lifetime, all of them: the usual way for a
// test (or the driver's expect-log) to read the log. The logger must outlive it.
class LogCapture {
public:
    explicit LogCapture(Logger& logger);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    // Lines written since construction.
    const std::vector<LogLine>& Lines() const { return lines_; }
    std::vector<std::string> InfoTexts() const;
    std::vector<std::string> ErrorTexts() const;
    bool Contains(std::string_view text) const;
    // Forgets the lines so far and records on.
    void Clear() { lines_.clear(); }

private:
    Logger& logger_;
    std::vector<LogLine> lines_;
    int sink_ = 0;
};

}  // namespace engine
