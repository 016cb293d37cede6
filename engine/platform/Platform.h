#pragma once
// What the game asks of the machine it runs on: open a web address, buzz, quit. Each backend
// (headless, desktop, web) is one implementation; hosts install theirs at start-up.

#include <string>
#include <vector>

namespace engine {

class Platform {
public:
    virtual ~Platform();
    virtual void OpenURL(const std::string& url) = 0;
    virtual void Quit() = 0;
    virtual bool QuitRequested() const = 0;
    // A short buzz of the device, where it has a vibration motor; nothing elsewhere.
    virtual void Vibrate(int milliseconds) { (void)milliseconds; }
    // Text for a screen reader to read out (a caption, a hint, a question, the view entered).
    // Only the web page has one (its live region); elsewhere nothing happens.
    virtual void Announce(const std::string& text) { (void)text; }
};

// Records what the game asked for, for tests and the driver.
class HeadlessPlatform : public Platform {
public:
    void OpenURL(const std::string& url) override { openedUrls_.push_back(url); }
    void Quit() override { quitRequested_ = true; }
    bool QuitRequested() const override { return quitRequested_; }
    void Vibrate(int milliseconds) override { vibrations_.push_back(milliseconds); }
    void Announce(const std::string& text) override { announced_.push_back(text); }
    const std::vector<std::string>& OpenedUrls() const { return openedUrls_; }
    const std::vector<int>& Vibrations() const { return vibrations_; }
    const std::vector<std::string>& Announced() const { return announced_; }

private:
    std::vector<std::string> openedUrls_;
    std::vector<int> vibrations_;
    std::vector<std::string> announced_;
    bool quitRequested_ = false;
};

}  // namespace engine
