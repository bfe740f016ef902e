#include "dravik/shared/lexicon/dictionary_loader.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <utility>

#include "dravik/shared/error/error.h"
#include "dravik/shared/lexicon/dictionary_text.h"
#include "dravik/shared/lexicon/refused_lines.h"
#include "dravik/shared/script/persian_letters.h"
#include "platform/files/input_file.h"
#include "platform/text/numbers.h"
#include "platform/text/utf.h"

namespace {

std::wstring WithoutZwnj(std::wstring_view text) {
    std::wstring out;
    for (wchar_t c : text)
        if (c != Dravik::kZwnj) out += c;
    return out;
}

bool IsBlank(std::wstring_view line) {
    for (wchar_t c : line)
        if (c != L' ' && c != L'\t' && c != 0xFEFF) return false;
    return true;
}

// At most this many characters of a refused line are quoted: a line may be
// megabytes long, and the message is said at every start.
constexpr size_t kQuoted = 40;

// text in quotes; of a longer one its start and how long it is.
std::string Quoted(std::wstring_view text) {
    if (text.size() <= kQuoted) return "\"" + kel::text::WideToUtf8(text) + "\"";
    return "\"" + kel::text::WideToUtf8(text.substr(0, kQuoted)) + "...\" (" + std::to_string(text.size()) +
           " characters)";
}

// A list of what a line holds (the phones no voice has), as short as a quote.
std::string Listed(const std::string& list) {
    const std::wstring wide = kel::text::Utf8ToWide(list);
    if (wide.size() <= kQuoted) return list;
    const size_t cut = wide.rfind(L' ', kQuoted);
    return kel::text::WideToUtf8(wide.substr(0, cut == std::wstring::npos ? kQuoted : cut)) + " and more";
}

} // namespace

int32_t CDictionaryLoader::CodeOfTag(std::string_view tag) {
    if (tag.empty()) return 83;
    switch (tag[0]) {
    case 'A': return 84;
    case 'C': return 93;
    case 'M': return 88;
    case 'N': return 83;
    case 'P': return 91;
    case 'R': return 85;
    case 'S': return 92;
    case 'V': return 82;
    default: return 0;
    }
}

void CDictionaryLoader::LoadFile(const std::wstring& path, Tst::CTSTDictionary& tree) {
    // A dictionary that is not there is no dictionary.
    ReadFile(path, tree, "the dictionary", false);
}

kel::files::ReadStatus CDictionaryLoader::ReadFile(const std::wstring& path, Tst::CTSTDictionary& tree,
                                                   const std::string& what, bool sayMissing) {
    // One that cannot be read is left out, but never without a word, and
    // never stops speech.
    const std::string narrow = kel::text::WideToUtf8(path);
    const kel::files::InputFile file = kel::files::ReadInputFile(narrow, kel::files::kDictionaryBound);
    if (!file.Read()) {
        if (file.status == kel::files::ReadStatus::Refused || sayMissing)
            std::fprintf(stderr, "dravik: %s; %s is left out.\n",
                         kel::files::UnreadFileMessage(narrow, file.problem).c_str(), what.c_str());
        return file.status;
    }
    if (file.bytes.empty()) return file.status;
    tree.Insert(std::wstring(1, Dravik::kZwnj), ZwnjEntry());
    LexiconService::RefusedLines refused;
    const LexiconService::DictionaryReading reading = LexiconService::ReadDictionaryText(
        file.bytes, [&](const LexiconService::DictionaryLine& line) {
            if (!line.Readable()) {
                refused.Add(line.number, line.problem);
                return;
            }
            if (IsBlank(line.text)) return;
            std::string why;
            try {
                why = HandleLine(line.text, tree);
            } catch (const Dravik::CError& error) {
                // What the line had put in stays; the next line is read.
                why = error.what();
            }
            if (!why.empty()) refused.Add(line.number, why);
        });
    if (reading.MarkIsWrong())
        std::fprintf(stderr,
                     "dravik: the dictionary %s: its byte-order mark says %s, but its lines are %s text; they are read "
                     "as such.\n",
                     narrow.c_str(), LexiconService::EncodingName(*reading.marked),
                     LexiconService::EncodingName(reading.encoding));
    refused.Report(narrow);
    return file.status;
}

std::string CDictionaryLoader::HandleLine(std::wstring_view line, Tst::CTSTDictionary& tree) {
    if (!line.empty() && line[0] == L';') return {};
    std::vector<size_t> marks;
    for (size_t i = 0; i < line.size(); ++i)
        if (line[i] == L'#') marks.push_back(i);
    if (marks.empty()) return "it has no \"#\" (word#pronunciation#tag, or word#replacement)";
    if (marks[0] == 0) return {};

    std::wstring word(line.substr(0, marks[0]));
    auto field = [&](size_t k) { // text after mark k, up to mark k + 1 or the end
        size_t from = marks[k] + 1;
        size_t to = k + 1 < marks.size() ? marks[k + 1] : line.size();
        return std::wstring(line.substr(from, to - from));
    };

    if (marks.size() == 1) {
        replacements_.emplace(word, std::wstring(line.substr(marks[0] + 1)));
        return {};
    }
    const std::wstring pronunciation = field(0);
    // A word without phones would vanish from speech.
    if (IsBlank(pronunciation)) return "its pronunciation is empty (word#pronunciation#tag)";
    const std::string phones = kel::text::WideToUtf8(pronunciation);
    // Phones no voice has would be spoken as pauses: the entry is refused.
    if (unknownPhones_) {
        if (const std::string unknown = unknownPhones_(phones); !unknown.empty())
            return "its pronunciation " + Quoted(pronunciation) + " holds phones no voice has: " + Listed(unknown);
    }
    std::wstring tag = marks.size() <= 3 ? std::wstring(line.substr(marks[1] + 1)) : field(1);
    if (marks.size() >= 4) {
        std::wstring name = field(2);
        kel::text::ParsedInteger number = kel::text::ParseInteger(std::wstring_view(field(3)));
        if (number.value > 0 && !name.empty())
            codes_.emplace(name, static_cast<int32_t>(std::min<int64_t>(number.value, INT32_MAX)));
    }

    CLexiconEntry entry;
    entry.tag = kel::text::WideToUtf8(tag);
    // An entry without a tag is a plain noun, so that the searches find it.
    if (entry.tag.empty()) entry.tag = "N";
    entry.code = CodeOfTag(entry.tag);
    entry.secondText = word;
    entry.word = word;
    entry.phones = phones;
    tree.Insert(word, entry);

    if (variants_ && word.find(Dravik::kZwnj) != std::wstring::npos && entry.tag[0] != '!' && entry.tag[0] != '@') {
        CLexiconEntry variant = entry;
        variant.word = WithoutZwnj(word);
        // A word of joiners alone has no form without them.
        if (variant.word.empty()) return {};
        variant.secondText = variant.word;
        variant.tag = "^" + entry.tag;
        tree.Insert(variant.word, variant);
    }
    return {};
}

bool CDictionaryLoader::ReadExpertList() {
    const std::wstring path = LexiconService::ExpertDictionaryListPath();
    try {
        LexiconService::CExpertDictionaryWrapper wrapper(path);
        // Read as an empty list, as a missing one, but said.
        if (wrapper.IsMalformed()) {
            std::fprintf(stderr, "dravik: %s; no expert dictionary is loaded.\n",
                         kel::files::UnreadFileMessage(kel::text::WideToUtf8(path), wrapper.Malformation()).c_str());
            return true;
        }
        for (auto& [name, entry] : wrapper.ReadList()) experts_.emplace(name, entry);
        return true;
    } catch (const Dravik::CError& error) {
        const std::string why = error.Cause().empty() ? error.what() : error.Cause();
        std::fprintf(stderr, "dravik: %s; no expert dictionary is loaded.\n",
                     kel::files::UnreadFileMessage(kel::text::WideToUtf8(path), why).c_str());
        return false;
    }
}

bool CDictionaryLoader::LoadExpertList(Tst::CTSTDictionary& tree) {
    ReadExpertList();
    missing_.clear();
    bool ok = true;
    try {
        for (const auto& [name, entry] : experts_) {
            if (!entry.active) continue;
            const std::wstring full = LexiconService::ExpertDictionaryFullPath(entry.filePath);
            // A dictionary that is not read is left out; the others still load.
            const std::string what = "the expert dictionary \"" + kel::text::WideToUtf8(name) + "\"";
            if (ReadFile(full, tree, what, true) != kel::files::ReadStatus::Read) {
                missing_.push_back(full);
                ok = false;
            }
        }
    } catch (const Dravik::CError&) {
        ok = false;
    }
    experts_.clear();
    return ok;
}
