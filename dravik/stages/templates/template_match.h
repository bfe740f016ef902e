#pragma once
// The capture groups of one template match, as the readers see them: a group
// that did not take part in the match, matched nothing, or does not exist
// reads as empty text.
#include <string>
#include <vector>

namespace Dravik {

class CTemplateMatch {
public:
    CTemplateMatch() = default;
    // groups[0] is the whole match, groups[n] the n-th capture group.
    explicit CTemplateMatch(std::vector<std::wstring> groups) : groups_(std::move(groups)) {}

    const std::wstring& Group(size_t n) const {
        static const std::wstring kEmpty;
        return n < groups_.size() ? groups_[n] : kEmpty;
    }
    bool HasGroup(size_t n) const { return n < groups_.size(); }
    size_t GroupCount() const { return groups_.size(); }

private:
    std::vector<std::wstring> groups_;
};

} // namespace Dravik
