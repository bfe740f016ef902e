#include "dravik/shared/lexicon/expert_dictionary_list.h"

#include <cstdint>
#include <cstdio>

#include <fcntl.h>
#include <unistd.h>

#include "dravik/shared/error/error.h"
#include "platform/files/input_file.h"
#include "platform/text/utf.h"
#include "platform/win/known_folders.h"

namespace LexiconService {
namespace {

std::wstring Lower(std::wstring text) {
    for (wchar_t& c : text)
        if (c >= L'A' && c <= L'Z') c = static_cast<wchar_t>(c - L'A' + L'a');
    return text;
}

std::wstring Escape(const std::wstring& text) {
    std::wstring out;
    for (wchar_t c : text) {
        if (c == L'&')
            out += L"&#38;";
        else if (c == L'<')
            out += L"&#60;";
        else if (c == L'"')
            out += L"&#34;";
        else if (c == L'\t')
            out += L"&#9;";
        else if (c == L'\n')
            out += L"&#10;";
        else if (c == L'\r')
            out += L"&#13;";
        else
            out += c;
    }
    return out;
}

bool WriteAll(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

} // namespace

bool CUtf16Less::operator()(const std::wstring& a, const std::wstring& b) const {
    return kel::text::WideToUtf16(a) < kel::text::WideToUtf16(b);
}

std::wstring ExpertDictionaryListPath() { return kel::win::PerUserFolder() + L"ExpertDictionaryList.xml"; }

std::wstring ExpertDictionaryFullPath(const std::wstring& filePath) {
    if (!filePath.empty() && filePath[0] == L'/') return filePath;
    return kel::win::PerUserFolder() + filePath;
}

CExpertDictionaryWrapper::CExpertDictionaryWrapper(std::wstring path) : path_(std::move(path)) {
    if (path_.empty()) return;
    kel::xml::LoadStatus status = document_.LoadFile(path_, kel::files::kSettingsDocumentBound);
    // Only nothing at the path is no list: a link in a loop or a FIFO there is
    // a list that cannot be read.
    if (status == kel::xml::LoadStatus::IoError && document_.LastMissing()) return;
    if (status == kel::xml::LoadStatus::IoError)
        throw Dravik::CError("can not load xml document.", path_, document_.LastError());
    if (status == kel::xml::LoadStatus::ParseError) {
        malformed_ = true;
        malformation_ = "it is not well-formed XML: " + document_.LastError() + " at byte " +
                        std::to_string(document_.LastErrorOffset() + 1);
    }
}

void CExpertDictionaryWrapper::InitializeDocument() {
    kel::xml::XmlNode root = document_.DocumentElement();
    nodes_ = root.IsNull() ? std::vector<kel::xml::XmlNode>() : root.ChildNodes();
}

std::wstring CExpertDictionaryWrapper::GetName(int index) const { return nodes_.at(static_cast<size_t>(index)).Text(); }

void CExpertDictionaryWrapper::GetEntry(int index, std::wstring& filePath, bool& active) const {
    const kel::xml::XmlNode& node = nodes_.at(static_cast<size_t>(index));
    filePath = node.AttributeValue(0);
    active = Lower(node.AttributeValue(1)) == L"true";
}

CExpertDictionaryList CExpertDictionaryWrapper::ReadList() {
    InitializeDocument();
    CExpertDictionaryList list;
    for (int i = 0; i < GetCount(); ++i) {
        CExpertDictionaryEntry entry;
        GetEntry(i, entry.filePath, entry.active);
        list.emplace(GetName(i), std::move(entry));
    }
    return list;
}

std::string CExpertDictionaryWrapper::FormatDictionaryList(const CExpertDictionaryList& list) {
    std::string out = "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\r\n<root>\r\n";
    for (const auto& [name, entry] : list) {
        std::wstring line = L"<Dictionary FilePath=\"" + Escape(entry.filePath) + L"\" IsActive=\"" +
                            (entry.active ? L"true" : L"false") + L"\" >" + Escape(name) + L"</Dictionary>";
        out += "\t" + kel::text::WideToUtf8(line) + "\r\n";
    }
    return out + "</root>";
}

bool CExpertDictionaryWrapper::CanWrite(const std::wstring& text) {
    for (wchar_t c : text) {
        auto u = static_cast<uint32_t>(c);
        bool allowed = u == 0x9 || u == 0xA || u == 0xD || (u >= 0x20 && u <= 0xD7FF) || (u >= 0xE000 && u <= 0xFFFD) ||
                       (u >= 0x10000 && u <= 0x10FFFF);
        if (!allowed) return false;
    }
    return true;
}

bool CExpertDictionaryWrapper::SaveDictionaryList(const CExpertDictionaryList& list) const {
    if (path_.empty()) return false;
    for (const auto& [name, entry] : list)
        if (!CanWrite(name) || !CanWrite(entry.filePath)) return false;
    const std::string target = kel::text::WideToUtf8(path_);
    // The ".tmp" in the name keeps the half-written file out of the engine's
    // folder snapshots; only the rename into place is seen.
    std::string temp = target + ".XXXXXX.tmp";
    int fd = ::mkstemps(temp.data(), 4);
    if (fd < 0) return false;
    bool ok = WriteAll(fd, FormatDictionaryList(list));
    ok = (::fsync(fd) == 0) && ok;
    ok = (::close(fd) == 0) && ok;
    if (ok) ok = std::rename(temp.c_str(), target.c_str()) == 0;
    if (!ok) ::unlink(temp.c_str());
    return ok;
}

} // namespace LexiconService
