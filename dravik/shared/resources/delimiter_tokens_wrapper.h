#pragma once
// The delimiter-tokens document. Nothing of its content is read: the library
// only needs it to be present, with at least three child lists under its
// document element, and lets it go once the handle is built.
#include <string>
#include <vector>

#include "platform/xml/xml_document.h"

namespace Dravik {

class CDelimiterTokensWrapper {
public:
    // Keeps the path; nothing is read yet.
    explicit CDelimiterTokensWrapper(std::wstring path) : path_(std::move(path)) {}

    // Loads the document and takes the child lists of the first three
    // children of its document element. Throws "can not load xml document."
    // when it is missing, malformed or has fewer than three children.
    void Load();
    void Release();

    const std::wstring& Path() const { return path_; }
    size_t ListCount() const { return lists_.size(); }

private:
    std::wstring path_;
    kel::xml::XmlDocument document_;
    std::vector<std::vector<kel::xml::XmlNode>> lists_;
};

} // namespace Dravik
