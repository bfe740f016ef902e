#include "dravik/stages/morphology/junction_rules.h"

#include <algorithm>
#include <vector>

#include "dravik/shared/script/persian_letters.h"

namespace Dravik {

namespace {

struct JunctionRule {
    std::vector<int16_t> codes;
    bool listedAreRequired; // true: the stem must end in a listed letter; false: it must not
    std::wstring finals;
};

const JunctionRule kJunctionRules[] = {
    {{3, 4, 5, 6, 7, 10, 11, 12, 25, 26, 27, 48, 49, 50}, true, {kHeh, kVav, kYeh}},
    {{19, 20, 21, 22, 23, 24, 34, 35, 36, 37, 38, 39, 54, 55, 56, 68, 70, 71, 72, 73, 74, 76, 78, 80},
     true,
     {kAlef, kVav}},
    {{14, 16, 18, 29, 31, 33, 40, 41}, false, {kAlef}},
    {{43, 47}, false, {kAlef, kVav}},
    {{51, 52, 53}, false, {kAlef, kVav}},
    {{13, 15, 17, 28, 30, 32, 64, 65, 66, 67, 69}, false, {kAlef, kYeh, kHeh}},
};

} // namespace

bool JunctionRuleRemoves(int16_t code, const std::wstring& previousText) {
    if (previousText.empty()) return false;
    const wchar_t last = previousText.back();
    for (const JunctionRule& rule : kJunctionRules) {
        if (std::find(rule.codes.begin(), rule.codes.end(), code) == rule.codes.end()) continue;
        if ((rule.finals.find(last) != std::wstring::npos) != rule.listedAreRequired) return true;
    }
    return false;
}

} // namespace Dravik
