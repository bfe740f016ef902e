#pragma once
// The update checker of the Linux build: it keeps the feed address, the
// automatic check and its interval as the program sets them, notes each
// call, and never downloads or runs anything. A check on request finds
// nothing, so, like a check without user interface, it shows nothing.
#include <string>
#include <vector>

#include "ormandel/dialog/services.h"

namespace ormandel {

class UpdateRecorder : public Updater {
public:
    void SetAppcastUrl(const std::string& url) override {
        url_ = url;
        calls_.push_back("url " + url);
    }
    void SetAutomaticCheckForUpdates(bool on) override {
        automatic_ = on;
        calls_.push_back(on ? "automatic on" : "automatic off");
    }
    void SetUpdateCheckInterval(int seconds) override {
        interval_ = seconds;
        calls_.push_back("interval " + std::to_string(seconds));
    }
    void Init() override {
        running_ = true;
        calls_.push_back("init");
    }
    void CheckUpdateWithoutUi() override { calls_.push_back("check"); }
    void Cleanup() override {
        running_ = false;
        calls_.push_back("cleanup");
    }

    const std::string& Url() const { return url_; }
    bool Automatic() const { return automatic_; }
    int Interval() const { return interval_; }
    bool Running() const { return running_; }
    // Every call, in order.
    const std::vector<std::string>& Calls() const { return calls_; }

private:
    std::string url_;
    bool automatic_ = false;
    int interval_ = 0;
    bool running_ = false;
    std::vector<std::string> calls_;
};

} // namespace ormandel
