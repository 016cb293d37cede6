/*
 * Passes each line to a logger's sinks as it is written, and lets a capture collect lines to be
 * read back. Info and Error both go through Write, which calls the sinks in the order they were
 * added. LogCapture is one such sink, added in its constructor and removed in its destructor.
 */
#include "engine/core/Log.h"

#include <algorithm>
#include <utility>

namespace engine {

void Logger::Write(LogLevel level, std::string_view text) {
    const LogLine line{level, std::string(text)};
    // A sink may add or remove sinks; walk a copy.
    auto sinks = sinks_;
    for (auto& [id, sink] : sinks) sink(line);
}

void Logger::Info(std::string_view text) { Write(LogLevel::Info, text); }
void Logger::Error(std::string_view text) { Write(LogLevel::Error, text); }

// Ids count up from 1 and are not handed out again after a removal.
int Logger::AddSink(Sink sink) {
    sinks_.emplace_back(nextSinkId_, std::move(sink));
    return nextSinkId_++;
}

void Logger::RemoveSink(int id) {
    // An id that is not there removes nothing.
    sinks_.erase(std::remove_if(sinks_.begin(), sinks_.end(), [id](const auto& s) { return s.first == id; }),
                 sinks_.end());
}

// The sink holds this, so the capture must stay at one address while it is registered.
LogCapture::LogCapture(Logger& logger)
    : logger_(logger), sink_(logger.AddSink([this](const LogLine& line) { lines_.push_back(line); })) {}

LogCapture::~LogCapture() { logger_.RemoveSink(sink_); }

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
