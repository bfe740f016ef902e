#include "dravik/shared/lexicon/lexicon_file_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "dravik/shared/error/error.h"
#include "dravik/shared/lexicon/lexicon_format.h"
#include "platform/files/input_file.h"
#include "platform/text/numbers.h"
#include "platform/text/utf.h"
#include "platform/xml/xml_document.h"

using namespace LexiconFormat;

namespace {

Dravik::CError Error(const std::string& what) { return Dravik::CError("Error(CLexiconEngine::Load):" + what); }

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// A header of more lines than a lexicon has sections would be damaged anyway.
constexpr size_t kMaxHeaderBytes = 1 << 16;

std::vector<std::string> SplitBlanks(const std::string& line) {
    std::vector<std::string> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && IsBlank(line[i])) ++i;
        size_t start = i;
        while (i < line.size() && !IsBlank(line[i])) ++i;
        if (i > start) words.push_back(line.substr(start, i - start));
    }
    return words;
}

} // namespace

void CLexiconFileReader::Open(const std::wstring& path) {
    path_ = kel::text::WideToUtf8(path);
    sections_.clear();
    kept_.clear();
    hash_ = Tst::CContentHash();
    whole_ = true;
    kel::files::InputFile file = kel::files::ReadInputFile(path_, kel::files::kLexiconBound);
    if (!file.Read()) throw Error("can not open the lexicon file " + path_ + ": " + file.problem);
    bytes_ = std::move(file.bytes);
    hash_.Add(bytes_);
    ReadHeader(bytes_, bytes_.size(), true);
}

void CLexiconFileReader::OpenTables(const std::wstring& path) {
    path_ = kel::text::WideToUtf8(path);
    sections_.clear();
    bytes_.clear();
    bytes_.shrink_to_fit();
    hash_ = Tst::CContentHash();
    whole_ = false;
    kel::files::InputFile opened;
    const int fd = kel::files::OpenInputFile(path_, kel::files::kLexiconBound, opened);
    if (fd < 0) throw Error("can not open the lexicon file " + path_ + ": " + opened.problem);
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        const std::string cause = std::strerror(errno);
        ::close(fd);
        throw Error("can not read the lexicon file " + path_ + ": " + cause);
    }
    const uint64_t fileSize = static_cast<uint64_t>(st.st_size);
    // A negative n is a failed read, zero a file that ended early.
    auto fail = [&](ssize_t n) {
        const std::string cause = n < 0 ? std::strerror(errno) : "the file ended early";
        ::close(fd);
        return Error("can not read the lexicon file " + path_ + ": " + cause);
    };
    // The header first, from the file's first bytes...
    std::string piece(kMaxHeaderBytes, '\0');
    size_t head = 0;
    while (head < std::min<uint64_t>(kMaxHeaderBytes, fileSize)) {
        const ssize_t n = ::pread(fd, piece.data() + head, kMaxHeaderBytes - head, static_cast<off_t>(head));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) throw fail(n);
        head += static_cast<size_t>(n);
    }
    try {
        ReadHeader(std::string_view(piece.data(), head), fileSize, true);
    } catch (...) {
        ::close(fd);
        throw;
    }
    // ...then every byte for the hash, the kept sections copied out as they pass.
    uint64_t at = 0;
    auto take = [&](std::string_view got) {
        hash_.Add(got);
        for (size_t k = kXmlSection; k < kept_.size(); ++k) {
            const uint64_t from = std::max<uint64_t>(at, static_cast<uint64_t>(sections_[k].start));
            const uint64_t to = std::min<uint64_t>(at + got.size(), static_cast<uint64_t>(sections_[k].end));
            if (from < to) kept_[k].append(got.substr(from - at, to - from));
        }
        at += got.size();
    };
    for (;;) {
        const ssize_t n = ::pread(fd, piece.data(), piece.size(), static_cast<off_t>(at));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) throw fail(n);
        if (n == 0) break;
        take(std::string_view(piece.data(), static_cast<size_t>(n)));
    }
    ::close(fd);
    if (at != fileSize) throw Error("can not read the lexicon file " + path_ + ": its size changed while it was read");
}

void CLexiconFileReader::Close() {
    bytes_.clear();
    bytes_.shrink_to_fit();
    kept_.clear();
}

bool CLexiconFileReader::ReadHeader(std::string_view head, uint64_t fileSize, bool whole) {
    sections_.clear();
    size_t pos = 0;
    bool first = true;
    for (;;) {
        size_t lf = head.find('\n', pos);
        if (lf == std::string::npos) {
            if (!whole) return false;
            throw Error("the lexicon header has no closing line in " + path_);
        }
        std::string line(head.substr(pos, lf - pos));
        pos = lf + 1;
        if (line.size() > kMaxLineBytes) throw Error("a lexicon header line is longer than 127 bytes in " + path_);
        if (first) {
            first = false;
            continue;
        }
        if (line == kHeaderEnd) break;
        std::vector<std::string> words = SplitBlanks(line);
        if (words.size() != 3) throw Error("a lexicon header line is not \"name start end\": " + line);
        if (words[0].size() > kMaxSectionName)
            throw Error("a lexicon section name is longer than 39 characters: " + words[0]);
        auto start = kel::text::ToInteger(words[1]);
        auto end = kel::text::ToInteger(words[2]);
        if (!start || !end || *start < 0 || *end < *start || static_cast<uint64_t>(*end) > fileSize)
            throw Error("the lexicon section " + words[0] + " lies outside the file " + path_);
        sections_.push_back({words[0], static_cast<int32_t>(*start), static_cast<int32_t>(*end)});
    }
    if (sections_.size() < kSectionCount) throw Error("the lexicon header lists fewer than five sections in " + path_);
    kept_.assign(sections_.size(), std::string());
    return true;
}

std::string_view CLexiconFileReader::SectionBytes(size_t section) const {
    const Section& s = sections_.at(section);
    if (whole_)
        return std::string_view(bytes_).substr(static_cast<size_t>(s.start), static_cast<size_t>(s.end - s.start));
    if (section < kXmlSection) throw Error("the records of " + path_ + " were not read");
    return kept_.at(section);
}

void CLexiconFileReader::ReadRecords(size_t section, const std::function<void(CLexiconEntry&&)>& take) const {
    if (!whole_) throw Error("the records of " + path_ + " were not read");
    const auto* p = reinterpret_cast<const unsigned char*>(bytes_.data());
    const size_t end = static_cast<size_t>(sections_.at(section).end);
    size_t pos = static_cast<size_t>(sections_.at(section).start);
    const std::string cut = "a lexicon record runs past the end of section " + sections_[section].name;

    // The fields are decoded into one entry and one buffer that keep their
    // room from record to record, so reading allocates almost nothing.
    auto narrow = [&](std::string* text) {
        const void* mark = std::memchr(p + pos, kEndMark, end - pos);
        if (!mark) throw Error(cut);
        const size_t length = static_cast<size_t>(static_cast<const unsigned char*>(mark) - (p + pos));
        if (text) {
            text->resize(length);
            for (size_t k = 0; k < length; ++k) (*text)[k] = static_cast<char>(DecodeNarrow(p[pos + k]));
        }
        pos += length + 1;
    };
    std::u16string units;
    auto wide = [&](std::wstring& text) {
        units.clear();
        bool surrogates = false;
        for (;; pos += 2) {
            if (pos >= end) throw Error(cut);
            if (p[pos] == kEndMark) break;
            if (pos + 1 >= end || p[pos + 1] == kEndMark)
                throw Error("a wide lexicon field has an odd length in section " + sections_[section].name);
            const auto unit = static_cast<char16_t>(DecodeWide(static_cast<uint16_t>(p[pos] | (p[pos + 1] << 8))));
            surrogates = surrogates || (unit >= 0xD800 && unit <= 0xDFFF);
            units.push_back(unit);
        }
        ++pos;
        if (surrogates)
            text = kel::text::Utf16ToWide(units);
        else
            text.assign(units.begin(), units.end());
    };

    // The position is checked before each record, so an empty section reads none.
    CLexiconEntry entry;
    while (pos < end) {
        if (end - pos < 8) throw Error(cut);
        entry.code = DecodeInt(GetInt32(p + pos));
        entry.probability = DecodeFloat(GetFloat(p + pos + 4));
        pos += 8;
        narrow(&entry.phones);
        narrow(&entry.tag);
        narrow(nullptr); // a third text the lexicon carries and nothing reads
        wide(entry.word);
        wide(entry.secondText);
        take(std::move(entry));
    }
}

std::vector<std::string> CLexiconFileReader::Lines(size_t section) const {
    const std::string_view bytes = SectionBytes(section);
    std::vector<std::string> lines;
    size_t pos = 0;
    while (pos < bytes.size()) {
        size_t lf = bytes.find('\n', pos);
        if (lf == std::string_view::npos) lf = bytes.size();
        if (lf - pos > kMaxLineBytes)
            throw Error("a line of the lexicon section " + sections_.at(section).name + " is longer than 127 bytes");
        lines.emplace_back(bytes.substr(pos, lf - pos));
        pos = lf + 1;
    }
    return lines;
}

void CLexiconFileReader::ReadXmlPart(CCodeMap& codes, CConvertTable& conversions, CAnalysisMap& analyses) const {
    std::string text;
    for (const std::string& line : Lines(kXmlSection)) text += line;
    kel::xml::XmlDocument doc;
    if (doc.LoadString(text) != kel::xml::LoadStatus::Ok || doc.DocumentElement().IsNull())
        throw Dravik::CError("can not load xml document.");
    std::vector<kel::xml::XmlNode> lists = doc.DocumentElement().ChildNodes();
    if (lists.size() < 3) throw Error("the lexicon's XML part holds fewer than three lists");

    auto attribute = [](const kel::xml::XmlNode& node, const wchar_t* name) {
        std::optional<std::wstring> value = node.Attribute(name);
        if (!value)
            throw Error("an entry of the lexicon's XML part has no attribute " + kel::text::WideToUtf8(name) + ": " +
                        kel::text::WideToUtf8(node.Text()));
        return *value;
    };

    for (const auto& node : lists[0].ChildNodes()) {
        std::wstring code = attribute(node, L"code");
        kel::text::ParsedInteger n = kel::text::ParseInteger(std::wstring_view(code));
        if (n.consumed == 0 || n.value < 0 || n.value > UINT32_MAX)
            throw Error("a class code of the lexicon's XML part is not a number: " + kel::text::WideToUtf8(code));
        codes.emplace(node.Text(), static_cast<int32_t>(static_cast<uint32_t>(n.value)));
    }
    for (const auto& node : lists[1].ChildNodes()) {
        CConvertRecord record;
        record.text = node.Text();
        record.convert = attribute(node, L"convert");
        record.pronunciation = kel::text::WideToUtf8(attribute(node, L"pronunciation"));
        record.ana = kel::text::WideToUtf8(attribute(node, L"ana"));
        conversions.push_back(std::move(record));
    }
    for (const auto& node : lists[2].ChildNodes()) {
        std::string prv = kel::text::WideToUtf8(attribute(node, L"PrvAna"));
        CAnalysisRecord record;
        record.prv = prv.empty() ? 0 : prv[0];
        record.result = kel::text::WideToUtf8(attribute(node, L"ResultAna"));
        analyses.emplace(node.Text(), std::move(record));
    }
}

void CLexiconFileReader::ReadReplacements(CReplacementTable& replacements) const {
    for (std::string line : Lines(kReplacementSection)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        size_t first = line.find('#');
        if (first == std::string::npos || first == 0) continue;
        size_t second = line.find('#', first + 1);
        std::string replacement = line.substr(first + 1,
                                              second == std::string::npos ? std::string::npos : second - first - 1);
        replacements.emplace(kel::text::Utf8ToWide(line.substr(0, first)), kel::text::Utf8ToWide(replacement));
    }
}
