#pragma once
// An XML resource document loaded synchronously at construction. Subclasses
// take the node lists they need in InitializeDocument and let them go in
// ReleaseLists.
#include <string>

#include "dravik/shared/error/error.h"
#include "platform/xml/xml_document.h"

namespace Dravik {

// The text thrown for a resource document that is missing or malformed.
inline constexpr const char* kCanNotLoadXml = "can not load xml document.";

class CBaseWrapper {
public:
    // Throws "can not load xml document." when the file cannot be loaded,
    // with the file and why it could not be read when it could not.
    explicit CBaseWrapper(const std::wstring& path);
    virtual ~CBaseWrapper() = default;
    CBaseWrapper(const CBaseWrapper&) = delete;
    CBaseWrapper& operator=(const CBaseWrapper&) = delete;

    // Throws "can not load xml document." when the document lacks what the
    // subclass reads.
    virtual void InitializeDocument() = 0;
    virtual void ReleaseLists() {}

protected:
    [[noreturn]] static void Reject() { throw Dravik::CError(kCanNotLoadXml); }

    kel::xml::XmlDocument document;
};

} // namespace Dravik
