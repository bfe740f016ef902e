#pragma once
// The small part of a DOM that our XML readers use, over pugixml. It keeps the
// MSXML semantics the readers rely on: a synchronous load, child nodes that
// are elements and non-blank text only (comments, processing instructions and
// indentation never shift a position), and a node's text as all descendant
// text joined and trimmed.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

namespace kel::xml {

enum class LoadStatus { Ok, IoError, ParseError };

class XmlNode {
public:
    XmlNode() = default;
    explicit XmlNode(pugi::xml_node node) : node_(node) {}

    bool IsNull() const { return !node_; }
    bool IsElement() const { return node_.type() == pugi::node_element; }
    bool IsText() const { return node_.type() == pugi::node_pcdata || node_.type() == pugi::node_cdata; }

    std::wstring Name() const;
    // All descendant text joined, leading and trailing white space removed.
    std::wstring Text() const;

    XmlNode FirstChild() const;
    std::vector<XmlNode> ChildNodes() const;
    std::vector<XmlNode> ChildElements() const;

    size_t AttributeCount() const;
    // Attributes in document order; an index past the end gives empty texts.
    std::wstring AttributeName(size_t index) const;
    std::wstring AttributeValue(size_t index) const;
    std::optional<std::wstring> Attribute(std::wstring_view name) const;

private:
    pugi::xml_node node_;
};

class XmlDocument {
public:
    // Reads the regular file at path when it holds at most bound bytes
    // (platform/files); anything else is an I/O error with its reason.
    LoadStatus LoadFile(const std::wstring& path, uint64_t bound);
    LoadStatus LoadString(std::string_view utf8);
    // The reason for the last failure, for log lines: the file reader's, or
    // the parser's description.
    const std::string& LastError() const { return error_; }
    // Where the parser stopped at the last parse error, in bytes from the start.
    uint64_t LastErrorOffset() const { return errorOffset_; }
    // The last LoadFile found nothing at its path (an I/O error too).
    bool LastMissing() const { return missing_; }

    XmlNode DocumentElement() const;
    void Clear();

private:
    LoadStatus Finish(const pugi::xml_parse_result& result);

    pugi::xml_document doc_;
    std::string error_;
    uint64_t errorOffset_ = 0;
    bool missing_ = false;
};

} // namespace kel::xml
