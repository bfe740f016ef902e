#include "dravik/shared/lexicon/dictionary_loader.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "dravik/shared/error/error.h"
#include "dravik/shared/script/persian_letters.h"
#include "platform/text/numbers.h"
#include "platform/text/utf.h"

namespace {

std::wstring WithoutZwnj(std::wstring_view text) {
    std::wstring out;
    for (wchar_t c : text)
        if (c != Dravik::kZwnj) out += c;
    return out;
}

bool FileExists(const std::wstring& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(kel::text::WideToUtf8(path), ec);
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
    std::error_code ec;
    const auto status = std::filesystem::status(narrow, ec);
    if (status.type() == std::filesystem::file_type::not_found) return;
    std::string bytes;
    const char* why = nullptr;
    if (status.type() == std::filesystem::file_type::directory) {
        why = "it is a folder";
    } else {
        errno = 0;
        std::ifstream in(narrow, std::ios::binary);
        try {
            if (in) bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        } catch (const std::exception&) {
            in.setstate(std::ios::badbit); // the stream reports a failed read by throwing
        }
        if (!in.is_open() || in.bad()) why = errno ? std::strerror(errno) : "it cannot be read";
    }
    if (why) {
        std::fprintf(stderr, "dravik: the dictionary %s is left out: %s\n", narrow.c_str(), why);
        return;
    }
    if (bytes.empty()) return;
    std::wstring text = kel::text::Utf16LeBytesToWide(bytes);
    // Editors start UTF-16 files with a byte-order mark; it is no part of the first line.
    size_t pos = !text.empty() && text[0] == 0xFEFF ? 1 : 0;

    tree.Insert(std::wstring(1, Dravik::kZwnj), ZwnjEntry());
    while (pos <= text.size()) {
        size_t lf = text.find(L'\n', pos);
        if (lf == std::wstring::npos) lf = text.size();
        std::wstring_view line(text.data() + pos, lf - pos);
        if (!line.empty() && line.back() == L'\r') line.remove_suffix(1);
        pos = lf + 1;
        try {
            if (!HandleLine(line, tree)) break;
        } catch (const Dravik::CError&) {
            // The line is left as far as it got; the next one is read.
        }
    }
}

bool CDictionaryLoader::HandleLine(std::wstring_view line, Tst::CTSTDictionary& tree) {
    if (!line.empty() && line[0] == L';') return true;
    std::vector<size_t> marks;
    for (size_t i = 0; i < line.size(); ++i)
        if (line[i] == L'#') marks.push_back(i);
    if (marks.empty()) return false;
    if (marks[0] == 0) return true;

    std::wstring word(line.substr(0, marks[0]));
    auto field = [&](size_t k) { // text after mark k, up to mark k + 1 or the end
        size_t from = marks[k] + 1;
        size_t to = k + 1 < marks.size() ? marks[k + 1] : line.size();
        return std::wstring(line.substr(from, to - from));
    };

    if (marks.size() == 1) {
        replacements_.emplace(word, std::wstring(line.substr(marks[0] + 1)));
        return true;
    }
    std::wstring phones = field(0);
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
    entry.phones = kel::text::WideToUtf8(phones);
    tree.Insert(word, entry);

    if (variants_ && word.find(Dravik::kZwnj) != std::wstring::npos && entry.tag[0] != '!' && entry.tag[0] != '@') {
        CLexiconEntry variant = entry;
        variant.word = WithoutZwnj(word);
        variant.secondText = variant.word;
        variant.tag = "^" + entry.tag;
        tree.Insert(variant.word, variant);
    }
    return true;
}

bool CDictionaryLoader::ReadExpertList() {
    const std::wstring path = LexiconService::ExpertDictionaryListPath();
    if (!FileExists(path)) return true;
    try {
        LexiconService::CExpertDictionaryWrapper wrapper(path);
        for (auto& [name, entry] : wrapper.ReadList()) experts_.emplace(name, entry);
        return true;
    } catch (const Dravik::CError&) {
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
            if (!FileExists(full)) {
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
