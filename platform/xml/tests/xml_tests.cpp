#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "platform/text/utf.h"
#include "platform/xml/xml_document.h"

using namespace kel::xml;

TEST(XmlDocument, ChildNodesSkipIndentationCommentsAndInstructions) {
    XmlDocument doc;
    ASSERT_EQ(doc.LoadString("<?xml version='1.0'?>\n<root>\n  <!-- a note -->\n  <list>\n"
                             "    <a>one</a>\n    <?pi x?>\n    <b> <i>t</i>wo </b>\n    tail\n  </list>\n</root>"),
              LoadStatus::Ok);
    XmlNode list = doc.DocumentElement().FirstChild();
    EXPECT_EQ(list.Name(), L"list");
    std::vector<XmlNode> items = list.ChildNodes();
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].Text(), L"one");
    EXPECT_EQ(items[1].Text(), L"two"); // descendant text joined, trimmed
    EXPECT_TRUE(items[2].IsText());
    EXPECT_EQ(items[2].Text(), L"tail");
    EXPECT_EQ(list.ChildElements().size(), 2u);
}

TEST(XmlDocument, AttributesByPositionAndName) {
    XmlDocument doc;
    ASSERT_EQ(doc.LoadString("<l ch='س' phones='s' read='TRUE'/>"), LoadStatus::Ok);
    XmlNode l = doc.DocumentElement();
    ASSERT_EQ(l.AttributeCount(), 3u);
    EXPECT_EQ(l.AttributeName(0), L"ch");
    EXPECT_EQ(l.AttributeValue(0), L"س");
    EXPECT_EQ(l.AttributeValue(2), L"TRUE");
    EXPECT_EQ(l.AttributeValue(7), L"");
    EXPECT_EQ(l.Attribute(L"phones"), L"s");
    EXPECT_FALSE(l.Attribute(L"missing").has_value());
    EXPECT_TRUE(l.FirstChild().IsNull());
}

TEST(XmlDocument, LoadFailuresAreReportedByKind) {
    XmlDocument doc;
    EXPECT_EQ(doc.LoadString("<a><b></a>"), LoadStatus::ParseError);
    EXPECT_FALSE(doc.LastError().empty());
    EXPECT_TRUE(doc.DocumentElement().IsNull());
    EXPECT_EQ(doc.LoadFile(L"/nonexistent/dir/file.xml", 1 << 20), LoadStatus::IoError);
}

// A file that cannot be loaded is described by its real cause.
TEST(XmlDocument, FailuresToReadSayWhy) {
    const auto dir = std::filesystem::temp_directory_path() / ("kel_xml_why_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "folder.xml");
    std::ofstream(dir / "bad.xml") << "<a><b></a>";
    std::ofstream(dir / "large.xml") << "<a>" << std::string(2000, 'x') << "</a>";
    std::filesystem::create_symlink("/dev/zero", dir / "zero.xml");
    struct Row {
        std::string path;
        LoadStatus status;
        const char* why;
    } rows[] = {
        {"/nonexistent/dir/file.xml", LoadStatus::IoError, "No such file or directory"},
        {(dir / "folder.xml").string(), LoadStatus::IoError, "it is a folder"},
        {(dir / "bad.xml").string(), LoadStatus::ParseError, "Start-end tags mismatch"},
        {(dir / "large.xml").string(), LoadStatus::IoError, "it is larger than 1 KB"},
        {(dir / "zero.xml").string(), LoadStatus::IoError, "it is a character device, not a regular file"},
    };
    for (const Row& r : rows) {
        XmlDocument doc;
        EXPECT_EQ(doc.LoadFile(kel::text::Utf8ToWide(r.path), 1024), r.status) << r.path;
        EXPECT_NE(doc.LastError().find(r.why), std::string::npos) << r.path << ": " << doc.LastError();
    }
    std::filesystem::remove_all(dir);
}

TEST(XmlDocument, LoadsUtf16FilesWithByteOrderMark) {
    auto dir = std::filesystem::temp_directory_path() / ("kel_xml_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    auto path = dir / "ساختار.xml";
    const char16_t text[] = u"\uFEFF<r><i>متن</i></r>";
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(text), sizeof text - 2);
    XmlDocument doc;
    ASSERT_EQ(doc.LoadFile(kel::text::Utf8ToWide(path.string()), 1 << 20), LoadStatus::Ok);
    EXPECT_EQ(doc.DocumentElement().FirstChild().Text(), L"متن");
    std::filesystem::remove_all(dir);
}
