#pragma once
// The diagnostic log and the error log. Lines go to the sinks installed (the host's stderr
// or log file, a runtime's Services::logSink, a LogCapture) and are kept nowhere else, so a
// game that runs for hours holds none of them.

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

    // Sinks receive each line as it is written. The returned id removes the sink again.
    static int AddSink(Sink sink);
    static void RemoveSink(int id);
};

// Records the lines written during its lifetime, all of them: the usual way for a test (or
// the driver's expect-log) to read the log.
class LogCapture {
public:
    LogCapture();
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
    std::vector<LogLine> lines_;
    int sink_ = 0;
};

}  // namespace engine
