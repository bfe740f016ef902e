#include "platform/sapi/fragment_builder.h"

#include <algorithm>
#include <map>
#include <vector>

#include "platform/text/ascii_case.h"
#include "platform/text/format.h"
#include "platform/text/numbers.h"

namespace kel::sapi {

SPVSTATE FragmentList::DefaultState() {
    SPVSTATE state {};
    state.eAction = SPVA_Speak;
    state.Volume = 100;
    return state;
}

class FragmentListBuilder {
public:
    explicit FragmentListBuilder(const std::wstring& source) : list_(std::make_unique<FragmentList>()) {
        list_->source_ = source;
    }

    const std::wstring& Source() const { return list_->source_; }

    // A fragment over the caller's characters [offset, offset + length).
    void AddSource(const SPVSTATE& state, size_t offset, size_t length) {
        if (length == 0) return;
        Add(state, list_->source_.c_str() + offset, length, offset);
    }
    // A fragment over text of its own, standing at offset in the caller's text.
    void AddOwn(const SPVSTATE& state, std::wstring text, size_t offset) {
        list_->texts_.push_back(std::move(text));
        const std::wstring& t = list_->texts_.back();
        Add(state, t.c_str(), t.size(), offset);
    }

    std::unique_ptr<FragmentList> Finish() {
        auto& f = list_->fragments_;
        for (size_t i = 0; i + 1 < f.size(); ++i) f[i].pNext = &f[i + 1];
        return std::move(list_);
    }

private:
    void Add(const SPVSTATE& state, const wchar_t* text, size_t length, size_t offset) {
        SPVTEXTFRAG fragment {};
        fragment.State = state;
        fragment.pTextStart = text;
        fragment.ulTextLen = static_cast<ULONG>(length);
        fragment.ulTextSrcOffset = static_cast<ULONG>(offset);
        list_->fragments_.push_back(fragment);
    }

    std::unique_ptr<FragmentList> list_;
};

namespace {

bool IsNameChar(wchar_t c) {
    return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9') || c == L'_' || c == L'-' ||
           c == L':' || c == L'.';
}

bool IsBlank(wchar_t c) { return c == L' ' || c == L'\t' || c == L'\r' || c == L'\n'; }

struct Tag {
    std::wstring name; // lower case
    bool closing = false;
    bool empty = false;
    std::map<std::wstring, std::wstring> attributes; // names in lower case
};

// Parses "<...>" (both brackets included); false with an error otherwise.
wchar_t Entity(const std::wstring& name);

// An attribute value with its entity and character references decoded, as
// XML reads it ("a&lt;b" is a<b); an unknown one stays as it is written.
std::wstring DecodeValue(const std::wstring& value) {
    std::wstring out;
    for (size_t i = 0; i < value.size(); ++i) {
        const size_t semi = value[i] == L'&' ? value.find(L';', i) : std::wstring::npos;
        const wchar_t c = semi != std::wstring::npos && semi - i <= 10 ? Entity(value.substr(i + 1, semi - i - 1)) : 0;
        if (c) {
            out += c;
            i = semi;
        } else {
            out += value[i];
        }
    }
    return out;
}

bool ParseTag(const std::wstring& text, size_t at, Tag& tag, std::wstring& error) {
    size_t i = 1, end = text.size() - 1;
    if (i < end && text[i] == L'/') {
        tag.closing = true;
        ++i;
    }
    size_t nameStart = i;
    while (i < end && IsNameChar(text[i])) ++i;
    tag.name = kel::text::AsciiLower(text.substr(nameStart, i - nameStart));
    if (end > 0 && text[end - 1] == L'/') {
        tag.empty = true;
        --end;
    }
    while (i < end) {
        if (IsBlank(text[i])) {
            ++i;
            continue;
        }
        size_t a = i;
        while (i < end && IsNameChar(text[i])) ++i;
        std::wstring name = kel::text::AsciiLower(text.substr(a, i - a));
        while (i < end && IsBlank(text[i])) ++i;
        if (name.empty() || i >= end || text[i] != L'=') {
            error = text::Format(L"attribute without a value in the tag at {}", at);
            return false;
        }
        ++i;
        while (i < end && IsBlank(text[i])) ++i;
        if (i >= end || (text[i] != L'"' && text[i] != L'\'')) {
            error = text::Format(L"attribute value without quotes in the tag at {}", at);
            return false;
        }
        wchar_t quote = text[i++];
        size_t close = text.find(quote, i);
        if (close == std::wstring::npos || close > end) {
            error = text::Format(L"attribute value without its closing quote in the tag at {}", at);
            return false;
        }
        tag.attributes[name] = DecodeValue(text.substr(i, close - i));
        i = close + 1;
    }
    return true;
}

// Every numeric attribute of the tags above must hold a whole number.
bool NumbersValid(const Tag& tag) {
    for (const auto& [name, value] : tag.attributes) {
        if (name == L"mark") continue;
        auto parsed = text::ParseInteger(value);
        if (parsed.consumed == 0 || parsed.consumed != value.size()) return false;
    }
    return true;
}

bool Number(const Tag& tag, const wchar_t* name, long long& value) {
    auto it = tag.attributes.find(name);
    if (it == tag.attributes.end()) return false;
    value = text::ParseInteger(it->second).value;
    return true;
}

LONG Clamp(long long v, long long low, long long high) { return static_cast<LONG>(std::clamp(v, low, high)); }

// current moved by a relative value, within -10 to 10. A value read from the
// text may be as large as a long long holds; beyond 2^32 it moves any current
// value past either end all the same, and the sum cannot overflow.
LONG Shifted(LONG current, long long by) { return Clamp(current + std::clamp(by, -(1LL << 32), 1LL << 32), -10, 10); }

// The character an entity or character reference stands for; 0 when unknown.
wchar_t Entity(const std::wstring& name) {
    if (name == L"lt") return L'<';
    if (name == L"gt") return L'>';
    if (name == L"amp") return L'&';
    if (name == L"quot") return L'"';
    if (name == L"apos") return L'\'';
    if (name.size() > 1 && name[0] == L'#') {
        unsigned long code = 0;
        bool hex = name[1] == L'x' || name[1] == L'X';
        size_t start = hex ? 2 : 1;
        if (start >= name.size()) return 0;
        for (size_t i = start; i < name.size(); ++i) {
            wchar_t c = name[i];
            int d = c >= L'0' && c <= L'9'          ? c - L'0'
                    : hex && c >= L'a' && c <= L'f' ? c - L'a' + 10
                    : hex && c >= L'A' && c <= L'F' ? c - L'A' + 10
                                                    : -1;
            if (d < 0) return 0;
            code = code * (hex ? 16 : 10) + static_cast<unsigned long>(d);
            if (code > 0x10FFFF) return 0;
        }
        if (code == 0 || (code >= 0xD800 && code <= 0xDFFF)) return 0;
        return static_cast<wchar_t>(code);
    }
    return 0;
}

} // namespace

std::unique_ptr<FragmentList> BuildTextFragments(const std::wstring& text) {
    FragmentListBuilder builder(text);
    builder.AddSource(FragmentList::DefaultState(), 0, text.size());
    return builder.Finish();
}

std::unique_ptr<FragmentList> BuildXmlFragments(const std::wstring& xml, std::wstring& error) {
    FragmentListBuilder builder(xml);
    const std::wstring& s = builder.Source();
    std::vector<std::pair<std::wstring, SPVSTATE>> scopes {{L"", FragmentList::DefaultState()}};
    size_t run = 0, pos = 0;
    auto flush = [&](size_t end) { builder.AddSource(scopes.back().second, run, end - run); };
    while (pos < s.size()) {
        wchar_t c = s[pos];
        if (c == L'&') {
            size_t semi = s.find(L';', pos);
            wchar_t decoded = semi != std::wstring::npos && semi - pos <= 10 ? Entity(s.substr(pos + 1, semi - pos - 1))
                                                                             : 0;
            if (!decoded) {
                ++pos; // a lone '&' is read as text
                continue;
            }
            flush(pos);
            builder.AddOwn(scopes.back().second, std::wstring(1, decoded), pos);
            pos = run = semi + 1;
            continue;
        }
        if (c != L'<') {
            ++pos;
            continue;
        }
        flush(pos);
        size_t end;
        if (s.compare(pos, 4, L"<!--") == 0) {
            end = s.find(L"-->", pos + 4);
            if (end != std::wstring::npos) end += 2;
        } else {
            end = s.find(L'>', pos);
        }
        if (end == std::wstring::npos) {
            error = text::Format(L"the tag at {} has no closing '>'", pos);
            return nullptr;
        }
        std::wstring raw = s.substr(pos, end - pos + 1);
        if (raw.size() > 1 && (raw[1] == L'?' || raw[1] == L'!')) {
            pos = run = end + 1;
            continue;
        }
        Tag tag;
        if (!ParseTag(raw, pos, tag, error)) return nullptr;
        SPVSTATE state = scopes.back().second;
        long long n = 0;
        bool known = true, changesState = false;
        static const wchar_t* const kKnown[] = {L"bookmark", L"silence", L"spell", L"rate", L"volume", L"pitch"};
        if (std::find(std::begin(kKnown), std::end(kKnown), tag.name) != std::end(kKnown) && !NumbersValid(tag)) {
            error = text::Format(L"a value in the tag at {} is not a whole number", pos);
            return nullptr;
        }
        if (tag.name == L"bookmark" && !tag.closing) {
            auto mark = tag.attributes.find(L"mark");
            SPVSTATE b = state;
            b.eAction = SPVA_Bookmark;
            builder.AddOwn(b, mark == tag.attributes.end() ? L"" : mark->second, pos);
        } else if (tag.name == L"silence" && !tag.closing) {
            SPVSTATE silence = state;
            silence.eAction = SPVA_Silence;
            silence.SilenceMSecs = Number(tag, L"msec", n) ? static_cast<ULONG>(std::clamp(n, 0LL, 0x7FFFFFFFLL)) : 0;
            builder.AddOwn(silence, L"", pos);
        } else if (tag.name == L"spell") {
            state.eAction = SPVA_SpellOut;
            changesState = true;
        } else if (tag.name == L"rate") {
            if (Number(tag, L"absspeed", n)) state.RateAdj = Clamp(n, -10, 10);
            if (Number(tag, L"speed", n)) state.RateAdj = Shifted(state.RateAdj, n);
            changesState = true;
        } else if (tag.name == L"volume") {
            if (Number(tag, L"level", n)) state.Volume = static_cast<ULONG>(std::clamp(n, 0LL, 100LL));
            changesState = true;
        } else if (tag.name == L"pitch") {
            if (Number(tag, L"absmiddle", n)) state.PitchAdj.MiddleAdj = Clamp(n, -10, 10);
            if (Number(tag, L"middle", n)) state.PitchAdj.MiddleAdj = Shifted(state.PitchAdj.MiddleAdj, n);
            changesState = true;
        } else {
            known = false;
        }
        if (!known) {
            SPVSTATE unknown = scopes.back().second;
            unknown.eAction = SPVA_ParseUnknownTag;
            builder.AddSource(unknown, pos, raw.size());
        } else if (changesState && tag.closing) {
            if (scopes.size() > 1 && scopes.back().first == tag.name) scopes.pop_back();
        } else if (changesState && tag.empty) {
            scopes.back().second = state;
        } else if (changesState) {
            scopes.emplace_back(tag.name, state);
        }
        pos = run = end + 1;
    }
    flush(s.size());
    return builder.Finish();
}

} // namespace kel::sapi
