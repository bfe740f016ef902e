#pragma once
// Test-only switches, read from the environment when an instance is created;
// a host program sets none of them:
//   KELMORO_ECI_FAIL_NEW=1             eciNew answers null
//   KELMORO_ECI_DIALECTS=0x10000,...   only these dialects count as installed
//   KELMORO_ECI_CALL_LOG=/path/file    each call and what it spoke is appended there
#include <optional>
#include <string>
#include <vector>

namespace kel::eci {

struct TestHooks {
    bool failNew = false;
    std::optional<std::vector<int>> installedDialects;
    std::string callLogPath;

    static TestHooks FromEnvironment();
    bool DialectInstalled(int code) const;
};

// Appends whole lines to the call log, when there is one.
class CallLog {
public:
    explicit CallLog(std::string path) : path_(std::move(path)) {}
    bool Enabled() const { return !path_.empty(); }
    void Write(const std::string& line) const;

private:
    std::string path_;
};

} // namespace kel::eci
