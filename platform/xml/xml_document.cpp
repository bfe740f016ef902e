#include "platform/xml/xml_document.h"

#include "platform/files/input_file.h"
#include "platform/text/utf.h"

namespace kel::xml {
namespace {

bool Counts(pugi::xml_node n) {
    switch (n.type()) {
    case pugi::node_element: return true;
    case pugi::node_pcdata:
    case pugi::node_cdata: {
        for (const char* p = n.value(); *p; ++p)
            if (*p != ' ' && *p != '\t' && *p != '\r' && *p != '\n') return true;
        return false;
    }
    default: return false;
    }
}

void CollectText(pugi::xml_node n, std::string& out) {
    if (n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata) {
        out += n.value();
        return;
    }
    for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling()) CollectText(c, out);
}

std::wstring Trim(std::wstring s) {
    auto blank = [](wchar_t c) { return c == L' ' || c == L'\t' || c == L'\r' || c == L'\n'; };
    size_t b = 0, e = s.size();
    while (b < e && blank(s[b])) ++b;
    while (e > b && blank(s[e - 1])) --e;
    return s.substr(b, e - b);
}

pugi::xml_attribute NthAttribute(pugi::xml_node n, size_t index) {
    pugi::xml_attribute a = n.first_attribute();
    while (a && index--) a = a.next_attribute();
    return a;
}

} // namespace

std::wstring XmlNode::Name() const { return text::Utf8ToWide(node_.name()); }

std::wstring XmlNode::Text() const {
    std::string joined;
    CollectText(node_, joined);
    return Trim(text::Utf8ToWide(joined));
}

XmlNode XmlNode::FirstChild() const {
    for (pugi::xml_node c = node_.first_child(); c; c = c.next_sibling())
        if (Counts(c)) return XmlNode(c);
    return XmlNode();
}

std::vector<XmlNode> XmlNode::ChildNodes() const {
    std::vector<XmlNode> out;
    for (pugi::xml_node c = node_.first_child(); c; c = c.next_sibling())
        if (Counts(c)) out.emplace_back(c);
    return out;
}

std::vector<XmlNode> XmlNode::ChildElements() const {
    std::vector<XmlNode> out;
    for (pugi::xml_node c = node_.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element) out.emplace_back(c);
    return out;
}

size_t XmlNode::AttributeCount() const {
    size_t n = 0;
    for (pugi::xml_attribute a = node_.first_attribute(); a; a = a.next_attribute()) ++n;
    return n;
}

std::wstring XmlNode::AttributeName(size_t index) const { return text::Utf8ToWide(NthAttribute(node_, index).name()); }

std::wstring XmlNode::AttributeValue(size_t index) const {
    return text::Utf8ToWide(NthAttribute(node_, index).value());
}

std::optional<std::wstring> XmlNode::Attribute(std::wstring_view name) const {
    pugi::xml_attribute a = node_.attribute(text::WideToUtf8(name).c_str());
    if (!a) return std::nullopt;
    return text::Utf8ToWide(a.value());
}

LoadStatus XmlDocument::Finish(const pugi::xml_parse_result& result) {
    if (result) {
        error_.clear();
        return LoadStatus::Ok;
    }
    error_ = result.description();
    doc_.reset();
    if (result.status == pugi::status_file_not_found || result.status == pugi::status_io_error ||
        result.status == pugi::status_out_of_memory)
        return LoadStatus::IoError;
    errorOffset_ = static_cast<uint64_t>(result.offset);
    return LoadStatus::ParseError;
}

LoadStatus XmlDocument::LoadFile(const std::wstring& path, uint64_t bound) {
    // Read here, not by pugixml, whose description of any failure to open is
    // "File was not found" and of a folder "Could not allocate memory", and
    // which would wait on a FIFO or read a device without end.
    doc_.reset();
    const files::InputFile file = files::ReadInputFile(text::WideToUtf8(path), bound);
    missing_ = file.status == files::ReadStatus::Missing;
    if (!file.Read()) {
        error_ = file.problem;
        return LoadStatus::IoError;
    }
    return Finish(doc_.load_buffer(file.bytes.data(), file.bytes.size(), pugi::parse_default, pugi::encoding_auto));
}

LoadStatus XmlDocument::LoadString(std::string_view utf8) {
    missing_ = false;
    return Finish(doc_.load_buffer(utf8.data(), utf8.size(), pugi::parse_default, pugi::encoding_utf8));
}

XmlNode XmlDocument::DocumentElement() const { return XmlNode(doc_.document_element()); }

void XmlDocument::Clear() {
    doc_.reset();
    error_.clear();
    missing_ = false;
}

} // namespace kel::xml
