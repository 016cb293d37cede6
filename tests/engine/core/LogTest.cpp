#include "engine/core/Log.h"

#include <gtest/gtest.h>

namespace engine {

TEST(Log, CaptureSeesLinesInOrderWithTheirLevel) {
    Logger log;
    log.Info("before");
    LogCapture capture(log);
    log.Info("one");
    log.Error("two");
    log.InfoF("{} Clickable? {}", "Monoire", "False");
    EXPECT_EQ(capture.InfoTexts(), (std::vector<std::string>{"one", "Monoire Clickable? False"}));
    EXPECT_EQ(capture.ErrorTexts(), (std::vector<std::string>{"two"}));
    EXPECT_FALSE(capture.Contains("before"));
}

TEST(Log, SinkReceivesLinesUntilRemoved) {
    Logger log;
    std::vector<std::string> seen;
    int id = log.AddSink([&](const LogLine& line) { seen.push_back(line.text); });
    log.Info("a");
    log.RemoveSink(id);
    log.Info("b");
    EXPECT_EQ(seen, std::vector<std::string>{"a"});
}

// A sink that removes itself while it hears a line (a one-shot waiter) leaves the others
// hearing that line and the next ones.
TEST(Log, ASinkMayRemoveItselfWhileItHearsALine) {
    Logger log;
    LogCapture capture(log);
    int once = 0;
    int heard = 0;
    once = log.AddSink([&](const LogLine&) {
        ++heard;
        log.RemoveSink(once);
    });
    log.Info("first");
    log.Info("second");
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(capture.InfoTexts(), (std::vector<std::string>{"first", "second"}));
}

// Nothing of the log is process-wide: a line goes to its own logger's sinks only.
TEST(Log, LoggersDoNotHearEachOther) {
    Logger one;
    Logger two;
    LogCapture heardByOne(one);
    LogCapture heardByTwo(two);
    one.Info("from one");
    two.ErrorF("from {}", "two");
    EXPECT_EQ(heardByOne.InfoTexts(), std::vector<std::string>{"from one"});
    EXPECT_TRUE(heardByOne.ErrorTexts().empty());
    EXPECT_TRUE(heardByTwo.InfoTexts().empty());
    EXPECT_EQ(heardByTwo.ErrorTexts(), std::vector<std::string>{"from two"});
}

}  // namespace engine
