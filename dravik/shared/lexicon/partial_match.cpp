#include "dravik/shared/lexicon/partial_match.h"

#include <algorithm>

namespace Tst {

CBaseAttributeValue* CPartialMatch::Add(const CLexiconEntry& entry, CBaseAttributeValue* previous) {
    auto& level = previous ? previous->nextParts : firstParts_;
    level.push_back(std::make_unique<CBaseAttributeValue>(entry, previous));
    return level.back().get();
}

CBaseAttributeValue* CPartialMatch::Remove(CBaseAttributeValue* value) {
    CBaseAttributeValue* previous = value->previousPart;
    auto& level = previous ? previous->nextParts : firstParts_;
    // The value removed is the newest of its level, so this looks at one element.
    auto it = std::find_if(level.rbegin(), level.rend(), [&](const auto& v) { return v.get() == value; });
    if (it != level.rend()) level.erase(std::next(it).base());
    return previous;
}

} // namespace Tst
