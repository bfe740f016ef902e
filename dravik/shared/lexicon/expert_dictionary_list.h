#pragma once
// "ExpertDictionaryList.xml": the expert dictionaries the user added, each
// with a display name, a file path and an active flag. The settings program
// writes it and reads it back; the library only reads it. These files depend
// on nothing beyond platform/, so the settings program compiles them too.
#include <map>
#include <string>

#include "platform/xml/xml_document.h"

namespace LexiconService {

struct CExpertDictionaryEntry {
    bool active = false;
    std::wstring filePath; // absolute, or relative to the per-user folder
};

// Names are ordered as UTF-16 code units, as the list has always been sorted.
struct CUtf16Less {
    bool operator()(const std::wstring& a, const std::wstring& b) const;
};

using CExpertDictionaryList = std::map<std::wstring, CExpertDictionaryEntry, CUtf16Less>;

// The list's path in the per-user folder.
std::wstring ExpertDictionaryListPath();

// The file a list entry names: an absolute path as it stands, a relative one
// under the per-user folder.
std::wstring ExpertDictionaryFullPath(const std::wstring& filePath);

class CExpertDictionaryWrapper {
public:
    // Loads the list file. A missing file or one that is not well-formed XML
    // gives an empty list; anything else there that cannot be read (no
    // regular file, a link in a loop, too large) throws "can not load xml
    // document." with the reader's reason as its cause.
    explicit CExpertDictionaryWrapper(std::wstring path);

    // The file exists but is not well-formed XML: it reads as an empty list,
    // and writing over it would lose what the user had in it.
    bool IsMalformed() const { return malformed_; }
    // Why, for the message that names the file: "it is not well-formed XML:
    // <the parser's description> at byte <n>".
    const std::string& Malformation() const { return malformation_; }

    // Takes the root element's child nodes as the list.
    void InitializeDocument();

    int GetCount() const { return static_cast<int>(nodes_.size()); }
    std::wstring GetName(int index) const;
    // The file path and the active flag ("true" in any case; nothing else).
    void GetEntry(int index, std::wstring& filePath, bool& active) const;

    // The whole list read into a map; a name that comes twice keeps its first entry.
    CExpertDictionaryList ReadList();

    // Writes the list completely, through a temporary file renamed over the
    // old one, so a reader never sees half a list. False when the wrapper has
    // no path, a name or path holds a character XML cannot carry (the file
    // would read back as an empty list), or the file cannot be written.
    bool SaveDictionaryList(const CExpertDictionaryList& list) const;

    // The bytes SaveDictionaryList writes. "&", "<" and '"' are written as
    // character references, and so are tab, line feed and carriage return,
    // which a reader would otherwise turn into blanks.
    static std::string FormatDictionaryList(const CExpertDictionaryList& list);

    // Every character of text is one XML 1.0 can carry.
    static bool CanWrite(const std::wstring& text);

private:
    kel::xml::XmlDocument document_;
    std::vector<kel::xml::XmlNode> nodes_;
    std::wstring path_;
    bool malformed_ = false;
    std::string malformation_;
};

} // namespace LexiconService
