#include "engine/core/Log.h"

#include <algorithm>
#include <utility>

namespace engine {
namespace {

struct LogState {
    std::vector<std::pair<int, Log::Sink>> sinks;
    int nextSinkId = 1;
};

LogState& State() {
    static LogState state;
    return state;
}

void Write(LogLevel level, std::string_view text) {
    LogState& state = State();
    const LogLine line{level, std::string(text)};
    // A sink may add or remove sinks; walk a copy.
    auto sinks = state.sinks;
    for (auto& [id, sink] : sinks) sink(line);
}

}  // namespace

void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }

int Log::AddSink(Sink sink) {
    LogState& state = State();
    state.sinks.emplace_back(state.nextSinkId, std::move(sink));
    return state.nextSinkId++;
}

void Log::RemoveSink(int id) {
    auto& sinks = State().sinks;
    sinks.erase(std::remove_if(sinks.begin(), sinks.end(), [id](const auto& s) { return s.first == id; }), sinks.end());
}

LogCapture::LogCapture() : sink_(Log::AddSink([this](const LogLine& line) { lines_.push_back(line); })) {}

LogCapture::~LogCapture() { Log::RemoveSink(sink_); }

std::vector<std::string> LogCapture::InfoTexts() const {
    std::vector<std::string> texts;
    for (const auto& line : Lines())
        if (line.level == LogLevel::Info) texts.push_back(line.text);
    return texts;
}

std::vector<std::string> LogCapture::ErrorTexts() const {
    std::vector<std::string> texts;
    for (const auto& line : Lines())
        if (line.level == LogLevel::Error) texts.push_back(line.text);
    return texts;
}

bool LogCapture::Contains(std::string_view text) const {
    for (const auto& line : Lines())
        if (line.text.find(text) != std::string::npos) return true;
    return false;
}

}  // namespace engine
