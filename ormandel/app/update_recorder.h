#pragma once
// The update checker of the Linux build: it keeps the feed address, the
// automatic check and its interval as the program sets them, and never
// downloads or runs anything. A check on request finds nothing, so, like a
// check without user interface, it shows nothing.
#include <string>

#include "ormandel/dialog/services.h"

namespace ormandel {

class UpdateRecorder : public Updater {
public:
    void SetAppcastUrl(const std::string& url) override { url_ = url; }
    void SetAutomaticCheckForUpdates(bool on) override { automatic_ = on; }
    void SetUpdateCheckInterval(int seconds) override { interval_ = seconds; }
    void Init() override { running_ = true; }
    void CheckUpdateWithoutUi() override {}
    void Cleanup() override { running_ = false; }

    const std::string& Url() const { return url_; }
    bool Automatic() const { return automatic_; }
    int Interval() const { return interval_; }
    bool Running() const { return running_; }

private:
    std::string url_;
    bool automatic_ = false;
    int interval_ = 0;
    bool running_ = false;
};

} // namespace ormandel
