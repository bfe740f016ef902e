#include "dravik/shared/lexicon/entry_store.h"

#include "dravik/shared/error/error.h"

namespace Tst {
namespace {

// Offsets into the pools stay below kOwnText.
constexpr size_t kMaxPool = 0x7FFFFFFFu;

Dravik::CError TreeFull() { return Dravik::CError("Error(Tst::CTSTDictionary::Insert): the tree is full."); }

bool Fits16(std::wstring_view text) {
    for (wchar_t c : text)
        if (static_cast<uint32_t>(c) > 0xFFFF) return false;
    return true;
}

} // namespace

uint32_t CEntryStore::Tag(const std::string& tag) {
    auto it = tagIndex_.find(tag);
    if (it != tagIndex_.end()) return it->second;
    const auto index = static_cast<uint32_t>(tags_.size());
    tags_.push_back(tag);
    tagFree_.push_back(IsFreeTag(tag) ? 1 : 0);
    tagIndex_.emplace(tag, index);
    return index;
}

uint32_t CEntryStore::PoolNarrow(std::string_view text) {
    // The length in 7-bit groups, low group first, a set high bit meaning
    // that another group follows.
    if (narrow_.size() + text.size() + 5 > kMaxPool) throw TreeFull();
    const auto at = static_cast<uint32_t>(narrow_.size());
    size_t n = text.size();
    do {
        narrow_.push_back(static_cast<char>((n & 0x7F) | (n > 0x7F ? 0x80 : 0)));
        n >>= 7;
    } while (n);
    narrow_.append(text);
    return at;
}

std::string_view CEntryStore::Narrow(uint32_t at) const {
    size_t n = 0;
    for (unsigned shift = 0;; shift += 7) {
        const auto b = static_cast<unsigned char>(narrow_[at++]);
        n |= static_cast<size_t>(b & 0x7F) << shift;
        if (!(b & 0x80)) break;
    }
    return std::string_view(narrow_).substr(at, n);
}

template <typename Text>
uint32_t CEntryStore::PoolWide(Text text) {
    // One unit of length below 0x8000, else two: 0x8000 with the high half,
    // then the low half.
    if (wide_.size() + text.size() + 2 > kMaxPool) throw TreeFull();
    const auto at = static_cast<uint32_t>(wide_.size());
    const size_t n = text.size();
    if (n < 0x8000) {
        wide_.push_back(static_cast<char16_t>(n));
    } else {
        wide_.push_back(static_cast<char16_t>(0x8000 | (n >> 16)));
        wide_.push_back(static_cast<char16_t>(n & 0xFFFF));
    }
    for (auto c : text) wide_.push_back(static_cast<char16_t>(c));
    return at;
}

std::u16string_view CEntryStore::Wide(uint32_t at) const {
    size_t n = wide_[at++];
    if (n & 0x8000) n = ((n & 0x7FFF) << 16) | wide_[at++];
    return std::u16string_view(wide_).substr(at, n);
}

template <typename Text>
bool CEntryStore::SameWide(uint32_t at, Text text) const {
    std::u16string_view stored = Wide(at);
    if (stored.size() != text.size()) return false;
    for (size_t i = 0; i < text.size(); ++i)
        if (static_cast<uint32_t>(stored[i]) != static_cast<uint32_t>(text[i])) return false;
    return true;
}

uint32_t CEntryStore::Add(const CLexiconEntry& entry, std::wstring_view key, uint32_t next) {
    if (Full()) throw TreeFull();
    Record r;
    r.code = entry.code;
    r.probability = entry.probability;
    r.next = next;
    r.tag = Tag(entry.tag);

    // Entries of one key often share their phones and second text: the older
    // value's copy serves.
    const Record* older = next != kNone ? &records_[next] : nullptr;
    r.phones = older && Narrow(older->phones) == entry.phones ? older->phones : PoolNarrow(entry.phones);
    if (entry.secondText == key) {
        r.second = kSameAsKey;
    } else if (older && older->second < kOwnText && SameWide(older->second, std::wstring_view(entry.secondText))) {
        r.second = older->second;
    } else if (Fits16(entry.secondText)) {
        r.second = PoolWide(std::wstring_view(entry.secondText));
    } else {
        if (ownTexts_.size() >= kMaxPool) throw TreeFull();
        r.second = kOwnText | static_cast<uint32_t>(ownTexts_.size());
        ownTexts_.push_back(entry.secondText);
    }
    return records_.Append(r);
}

uint32_t CEntryStore::AddCopy(const CEntryStore& from, uint32_t index, uint32_t next) {
    if (Full()) throw TreeFull();
    Record r = from.records_[index];
    r.next = next;
    r.tag = Tag(from.tags_[r.tag]);
    const Record* older = next != kNone ? &records_[next] : nullptr;
    const std::string_view phones = from.Narrow(r.phones);
    r.phones = older && Narrow(older->phones) == phones ? older->phones : PoolNarrow(phones);
    if (r.second == kSameAsKey) {
        // Still the key.
    } else if (r.second & kOwnText) {
        if (ownTexts_.size() >= kMaxPool) throw TreeFull();
        const std::wstring& text = from.ownTexts_[r.second & ~kOwnText];
        r.second = kOwnText | static_cast<uint32_t>(ownTexts_.size());
        ownTexts_.push_back(text);
    } else {
        const std::u16string_view text = from.Wide(r.second);
        r.second = older && older->second < kOwnText && SameWide(older->second, text) ? older->second : PoolWide(text);
    }
    return records_.Append(r);
}

CLexiconEntry CEntryStore::Get(uint32_t index, std::wstring_view key) const {
    const Record& r = records_[index];
    CLexiconEntry entry;
    entry.code = r.code;
    entry.probability = r.probability;
    entry.word = key;
    if (r.second == kSameAsKey)
        entry.secondText = key;
    else if (r.second & kOwnText)
        entry.secondText = ownTexts_[r.second & ~kOwnText];
    else {
        std::u16string_view units = Wide(r.second);
        entry.secondText.assign(units.begin(), units.end());
    }
    entry.phones = Narrow(r.phones);
    entry.tag = tags_[r.tag];
    return entry;
}

void CEntryStore::Compact() {
    narrow_.shrink_to_fit();
    wide_.shrink_to_fit();
    ownTexts_.shrink_to_fit();
}

} // namespace Tst
