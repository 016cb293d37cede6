#include "engine/core/Log.h"

#include <gtest/gtest.h>

namespace engine {

TEST(Log, CaptureSeesLinesInOrderWithTheirLevel) {
    Log::Info("before");
    LogCapture capture;
    Log::Info("one");
    Log::Error("two");
    Log::InfoF("{} Clickable? {}", "Monoire", "False");
    EXPECT_EQ(capture.InfoTexts(), (std::vector<std::string>{"one", "Monoire Clickable? False"}));
    EXPECT_EQ(capture.ErrorTexts(), (std::vector<std::string>{"two"}));
    EXPECT_FALSE(capture.Contains("before"));
}

TEST(Log, SinkReceivesLinesUntilRemoved) {
    std::vector<std::string> seen;
    int id = Log::AddSink([&](const LogLine& line) { seen.push_back(line.text); });
    Log::Info("a");
    Log::RemoveSink(id);
    Log::Info("b");
    EXPECT_EQ(seen, std::vector<std::string>{"a"});
}

}  // namespace engine
