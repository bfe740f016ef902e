#pragma once
// When the update feed was last checked, kept in the program's own settings
// so that a start within the interval does not check again.
#include <ctime>
#include <optional>
#include <string>

namespace ormandel {

class CheckTimes {
public:
    virtual ~CheckTimes() = default;
    virtual std::optional<std::time_t> Last() = 0;
    virtual void Store(std::time_t when) = 0;
};

// In a profile file: section "updates", key "LastCheckTime", seconds since
// 1970. The file is "Ormandel.ini" in the per-user folder.
class ProfileCheckTimes : public CheckTimes {
public:
    explicit ProfileCheckTimes(std::wstring path) : path_(std::move(path)) {}
    static std::wstring DefaultPath();
    std::optional<std::time_t> Last() override;
    void Store(std::time_t when) override;

private:
    std::wstring path_;
};

} // namespace ormandel
