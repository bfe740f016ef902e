#include "dravik/shared/lexicon/dictionary_loader.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <utility>

#include "dravik/shared/error/error.h"
#include "dravik/shared/lexicon/dictionary_text.h"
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

// Names the file and the lines left out, each with its reason; the first
// few in full, so a file in a wrong encoding gives a line, not thousands.
void ReportRefused(const std::string& file, const std::vector<std::pair<size_t, std::string>>& refused) {
    constexpr size_t kShown = 10;
    if (refused.empty()) return;
    std::string text = "dravik: the dictionary " + file + ": " + std::to_string(refused.size()) +
                       (refused.size() == 1 ? " line is" : " lines are") + " left out:";
    for (size_t i = 0; i < refused.size() && i < kShown; ++i)
        text += (i ? "; line " : " line ") + std::to_string(refused[i].first) + ": " + refused[i].second;
    constexpr size_t kNumbered = 100;
    if (refused.size() > kShown) {
        text += "; and lines";
        for (size_t i = kShown; i < refused.size() && i < kNumbered; ++i)
            text += (i > kShown ? ", " : " ") + std::to_string(refused[i].first);
        if (refused.size() > kNumbered) text += " and " + std::to_string(refused.size() - kNumbered) + " more";
    }
    std::fprintf(stderr, "%s\n", text.c_str());
}

// Anything at path, a file or not (a link is followed).
bool Exists(const std::wstring& path) {
    std::error_code ec;
    return std::filesystem::exists(kel::text::WideToUtf8(path), ec);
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
    // A dictionary that is not there is no dictionary; one that cannot be
    // read is left out too, but never without a word, and never stops speech.
    const std::string narrow = kel::text::WideToUtf8(path);
    const kel::files::InputFile file = kel::files::ReadInputFile(narrow, kel::files::kDictionaryBound);
    if (file.status == kel::files::ReadStatus::Missing) return;
    if (!file.Read()) {
        std::fprintf(stderr, "dravik: the dictionary %s is left out: %s\n", narrow.c_str(), file.problem.c_str());
        return;
    }
    if (file.bytes.empty()) return;
    const LexiconService::DictionaryText text = LexiconService::SplitDictionaryText(file.bytes);

    tree.Insert(std::wstring(1, Dravik::kZwnj), ZwnjEntry());
    std::vector<std::pair<size_t, std::string>> refused;
    for (const LexiconService::DictionaryLine& line : text.lines) {
        if (!line.readable) {
            refused.emplace_back(line.number, std::string("it is not ") +
                                                  LexiconService::EncodingName(text.encoding) +
                                                  " text, as the rest of the file is");
            continue;
        }
        if (IsBlank(line.text)) continue;
        std::string why;
        try {
            why = HandleLine(line.text, tree);
        } catch (const Dravik::CError& error) {
            // What the line had put in stays; the next line is read.
            why = error.what();
        }
        if (!why.empty()) refused.emplace_back(line.number, why);
    }
    ReportRefused(narrow, refused);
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
    const std::string phones = kel::text::WideToUtf8(field(0));
    // Phones no voice has would be spoken as pauses: the entry is refused.
    if (unknownPhones_) {
        if (const std::string unknown = unknownPhones_(phones); !unknown.empty())
            return "its pronunciation \"" + phones + "\" holds phones no voice has: " + unknown;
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
    if (!Exists(path)) return true;
    try {
        LexiconService::CExpertDictionaryWrapper wrapper(path);
        for (auto& [name, entry] : wrapper.ReadList()) experts_.emplace(name, entry);
        return true;
    } catch (const Dravik::CError& error) {
        std::fprintf(stderr, "dravik: the expert dictionary list %s cannot be read: %s\n",
                     kel::text::WideToUtf8(path).c_str(), error.Cause().empty() ? error.what() : error.Cause().c_str());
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
            std::wstring full = LexiconService::ExpertDictionaryFullPath(entry.filePath);
            // Something there that is no file is named by LoadFile with what it is.
            if (!Exists(full)) {
                std::fprintf(stderr, "dravik: the expert dictionary \"%s\" is missing: %s\n",
                             kel::text::WideToUtf8(name).c_str(), kel::text::WideToUtf8(full).c_str());
                missing_.push_back(full);
                ok = false;
                continue;
            }
            LoadFile(full, tree);
        }
    } catch (const Dravik::CError&) {
        ok = false;
    }
    experts_.clear();
    return ok;
}
