#include "ormandel/updates/appcast.h"

#include <cctype>
#include <vector>

#include "platform/text/utf.h"
#include "platform/xml/xml_document.h"

namespace ormandel {
namespace {

enum class Chunk { Number, Text, Separator };

Chunk KindOf(char c) {
    if (std::isdigit(static_cast<unsigned char>(c))) return Chunk::Number;
    if (c == '.' || c == '-' || c == '_' || c == '+' || c == ' ') return Chunk::Separator;
    return Chunk::Text;
}

struct Piece {
    Chunk kind;
    std::string_view text;
};

std::vector<Piece> Split(std::string_view version) {
    std::vector<Piece> pieces;
    size_t i = 0;
    while (i < version.size()) {
        const Chunk kind = KindOf(version[i]);
        size_t j = i + 1;
        // Each separator is a piece of its own; digits and letters run on.
        if (kind != Chunk::Separator)
            while (j < version.size() && KindOf(version[j]) == kind) ++j;
        pieces.push_back({kind, version.substr(i, j - i)});
        i = j;
    }
    return pieces;
}

int CompareNumbers(std::string_view a, std::string_view b) {
    while (a.size() > 1 && a.front() == '0') a.remove_prefix(1);
    while (b.size() > 1 && b.front() == '0') b.remove_prefix(1);
    if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
    return a.compare(b) < 0 ? -1 : a.compare(b) > 0 ? 1 : 0;
}

// The local name of an element or attribute, without its prefix.
std::wstring LocalName(const std::wstring& name) {
    const size_t colon = name.find(L':');
    return colon == std::wstring::npos ? name : name.substr(colon + 1);
}

std::optional<std::wstring> AttributeByLocalName(const kel::xml::XmlNode& node, const std::wstring& name) {
    for (size_t i = 0; i < node.AttributeCount(); ++i)
        if (LocalName(node.AttributeName(i)) == name) return node.AttributeValue(i);
    return std::nullopt;
}

std::string WebAddress(const std::wstring& text) {
    const std::string address = kel::text::WideToUtf8(text);
    const bool web = address.rfind("https://", 0) == 0 || address.rfind("http://", 0) == 0;
    return web && address.find_first_of(" \t\r\n") == std::string::npos ? address : std::string();
}

std::optional<AppcastItem> ReadItem(const kel::xml::XmlNode& item) {
    AppcastItem read;
    std::wstring version, shortVersion, os;
    for (const kel::xml::XmlNode& child : item.ChildElements()) {
        const std::wstring name = LocalName(child.Name());
        if (name == L"title") {
            read.title = kel::text::WideToUtf8(child.Text());
        } else if (name == L"releaseNotesLink") {
            read.notesUrl = WebAddress(child.Text());
        } else if (name == L"version") {
            version = child.Text();
        } else if (name == L"shortVersionString") {
            shortVersion = child.Text();
        } else if (name == L"enclosure") {
            read.downloadUrl = WebAddress(child.Attribute(L"url").value_or(L""));
            if (auto v = AttributeByLocalName(child, L"version")) version = *v;
            if (auto v = AttributeByLocalName(child, L"shortVersionString")) shortVersion = *v;
            if (auto v = AttributeByLocalName(child, L"os")) os = *v;
        }
    }
    if (!os.empty() && os.rfind(L"linux", 0) != 0) return std::nullopt;
    if (version.empty()) return std::nullopt;
    read.version = kel::text::WideToUtf8(version);
    read.shownVersion = shortVersion.empty() ? read.version : kel::text::WideToUtf8(shortVersion);
    return read;
}

} // namespace

int CompareVersions(std::string_view a, std::string_view b) {
    const std::vector<Piece> x = Split(a);
    const std::vector<Piece> y = Split(b);
    const size_t common = std::min(x.size(), y.size());
    for (size_t i = 0; i < common; ++i) {
        if (x[i].kind == y[i].kind) {
            int order = 0;
            if (x[i].kind == Chunk::Number)
                order = CompareNumbers(x[i].text, y[i].text);
            else if (x[i].kind == Chunk::Text)
                order = x[i].text < y[i].text ? -1 : x[i].text > y[i].text ? 1 : 0;
            if (order) return order;
            continue;
        }
        // Letters where the other has a number or a separator mark a
        // pre-release: older. A number where the other has a separator is newer.
        if (x[i].kind == Chunk::Text) return -1;
        if (y[i].kind == Chunk::Text) return 1;
        return x[i].kind == Chunk::Number ? 1 : -1;
    }
    if (x.size() == y.size()) return 0;
    // The longer one: older when what follows starts with letters.
    const std::vector<Piece>& longer = x.size() > y.size() ? x : y;
    size_t next = common;
    while (next < longer.size() && longer[next].kind == Chunk::Separator) ++next;
    const bool older = next < longer.size() && longer[next].kind == Chunk::Text;
    if (next == longer.size()) return 0; // only separators more: the same
    const int longerSign = older ? -1 : 1;
    return x.size() > y.size() ? longerSign : -longerSign;
}

AppcastRead ReadAppcast(std::string_view xml) {
    AppcastRead read;
    kel::xml::XmlDocument document;
    if (document.LoadString(xml) != kel::xml::LoadStatus::Ok) {
        read.error = "not XML (" + document.LastError() + ")";
        return read;
    }
    const kel::xml::XmlNode root = document.DocumentElement();
    if (root.IsNull() || LocalName(root.Name()) != L"rss") {
        read.error = "not an RSS feed";
        return read;
    }
    kel::xml::XmlNode channel;
    for (const kel::xml::XmlNode& child : root.ChildElements())
        if (LocalName(child.Name()) == L"channel") channel = child;
    if (channel.IsNull()) {
        read.error = "the feed has no channel";
        return read;
    }
    read.valid = true;
    for (const kel::xml::XmlNode& child : channel.ChildElements()) {
        if (LocalName(child.Name()) != L"item") continue;
        std::optional<AppcastItem> item = ReadItem(child);
        if (item && (!read.newest || CompareVersions(item->version, read.newest->version) > 0))
            read.newest = std::move(item);
    }
    return read;
}

} // namespace ormandel
