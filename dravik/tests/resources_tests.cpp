#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "dravik/dravik.h"
#include "dravik/shared/error/error.h"
#include "dravik/shared/logger/logger.h"
#include "dravik/shared/resources/resource_set.h"
#include "dravik/shared/settings/settings.h"
#include "dravik/stages/letters/letters_stage.h"
#include "dravik/tests/dravik_fixture.h"
#include "platform/text/utf.h"

namespace {

using Dravik::CLettersWrapper;
using Dravik::PunctuationTable;

std::string Document(const std::string& letters, const std::string& marks) {
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<resources>\n  <!-- letters first -->\n  <letters>" + letters +
           "</letters>\n  <marks>" + marks + "</marks>\n</resources>\n";
}

std::string Mark(const std::string& c, const std::string& id, const std::string& def, const std::string& bit,
                 const std::string& group) {
    return "<m name=\"نام " + id + "\" id=\"" + id + "\" en=\"en-" + id + "\" fa=\"fa-" + id + "\" def=\"" + def +
           "\" bit=\"" + bit + "\" grp=\"" + group + "\">" + c + "</m>";
}

class ResourcesTest : public ::testing::Test {
protected:
    std::unique_ptr<CLettersWrapper> Letters(const std::string& xml) {
        auto w = std::make_unique<CLettersWrapper>(dir.Write("letters.xml", xml));
        w->InitializeDocument();
        return w;
    }
    kel::testing::ScratchDir dir {"resources"};
};

TEST_F(ResourcesTest, LettersBecomePhoneLines) {
    auto w = Letters(Document("<l c=\"ب\"><p d=\"60\">b</p><p d=\"80\">e</p><p d=\"60\">_</p></l>"
                              "<l c=\"ش\"><p d=\"90\">s:</p><p d=\"120\">i</p><p d=\"80\">n</p></l>"
                              "<l c=\"ب\"><p d=\"70\">x</p></l>",
                              ""));
    Dravik::LetterPhoneMap map = Dravik::BuildLetterPhoneMap(*w);
    ASSERT_EQ(map.size(), 2u);
    // One line per phone, ended by a line feed only; the first entry of a letter counts.
    EXPECT_EQ(map[L'ب'].lines, "b 60\ne 80\n_ 60\n");
    EXPECT_EQ(map[L'ب'].phones, "be_");
    EXPECT_EQ(map[L'ش'].lines, "s: 90\ni 120\nn 80\n");
    EXPECT_EQ(map[L'ش'].phones, "s:in");

    Dravik::CLettersStage stage(std::move(map));
    EXPECT_EQ(stage.Lines(0x0634), std::optional<std::string>("s: 90\ni 120\nn 80\n"));
    EXPECT_EQ(stage.Phones(0x0628), std::optional<std::string>("be_"));
    EXPECT_EQ(stage.Lines(0x0635), std::nullopt);
    EXPECT_EQ(stage.Lines(0x110628), std::nullopt);
}

TEST_F(ResourcesTest, PunctuationAttributesAndTheModeSwitch) {
    auto w = Letters(Document("", Mark(".", "period", "true", "1", "0") + Mark("،", "comma", "TRUE", "2", "0") +
                                      Mark("«", "open", "yes", "1A", "1") + Mark("»", "close", "false", "10", "1") +
                                      Mark("@", "at", "False", "0x4", "2") + Mark("#", "odd", "true", "zz", "7") +
                                      Mark(".", "again", "false", "8", "2")));
    PunctuationTable table = Dravik::BuildPunctuationTable(*w);
    ASSERT_EQ(table.Size(), 6u);
    const Dravik::PunctuationMark* period = table.Find(L'.');
    ASSERT_NE(period, nullptr);
    // Two entries for one mark: the first counts.
    EXPECT_EQ(period->englishReading, "en-period");
    EXPECT_EQ(period->persianReading, "fa-period");
    EXPECT_EQ(period->group, 0);
    EXPECT_TRUE(table.Find(L'،')->readByDefault);  // "TRUE" in any case
    EXPECT_FALSE(table.Find(L'«')->readByDefault); // "yes" is not true
    EXPECT_EQ(table.Find(L'«')->bit, 26u);         // hexadecimal
    EXPECT_EQ(table.Find(L'@')->bit, 4u);
    EXPECT_EQ(table.Find(L'#')->bit, 0u); // not a number
    EXPECT_EQ(table.Find(L'#')->group, 7);
    EXPECT_EQ(table.Find(L'x'), nullptr);
    // What the settings program shows and tells marks apart by.
    EXPECT_EQ(w->GetPunctuationName(1), L"نام comma");
    EXPECT_EQ(w->GetPunctuationId(4), "at");

    const wchar_t order[] = {L'.', L'،', L'«', L'»', L'@', L'#'};
    auto read = [&] {
        std::string out;
        for (wchar_t c : order) out += table.Find(c)->isRead ? '1' : '0';
        return out;
    };
    Dravik::CSettings s;
    struct Case {
        int32_t mode;
        uint32_t m1, m2, m3;
        std::string expect;
    } cases[] = {
        {0, 0, 0, 0, "110001"},                                      // by default
        {1, 0, 0, 0, "111111"},                                      // all
        {7, 0, 0, 0, "111111"},                                      // unknown mode: unchanged
        {2, 0, 0, 0, "000000"},                                      // none
        {-1, 0, 0, 0, "000000"},      {3, 0x2, 0x10, 0x4, "011110"}, // group masks; group 7 is never read
        {3, 0x1, 0x8, 0x0, "101000"}, {3, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, "111110"},
    };
    for (const auto& c : cases) {
        s.punctuationMode = c.mode;
        s.punctuationMask1 = c.m1;
        s.punctuationMask2 = c.m2;
        s.punctuationMask3 = c.m3;
        table.Switch(s);
        EXPECT_EQ(read(), c.expect) << "mode " << c.mode << " masks " << c.m1 << "/" << c.m2 << "/" << c.m3;
    }
}

// A document the tables would read wrongly is refused as a whole.
TEST_F(ResourcesTest, MalformedLettersDocumentsAreRefused) {
    const std::string good = "<l c=\"ب\"><p d=\"60\">b</p></l>";
    const std::string mark = Mark(".", "period", "true", "1", "0");
    struct Case {
        const char* what;
        std::string xml;
    } cases[] = {
        {"not xml", "<resources><letters>"},
        {"no lists", "<resources/>"},
        {"one list", "<resources><letters>" + good + "</letters></resources>"},
        {"text for a list", "<resources>letters<marks/></resources>"},
        {"letter without its letter", Document("<l><p d=\"60\">b</p></l>", mark)},
        {"letter with an empty letter", Document("<l c=\"\"><p d=\"60\">b</p></l>", mark)},
        {"letter without phones", Document("<l c=\"ب\"/>", mark)},
        {"phone without a name", Document("<l c=\"ب\"><p d=\"60\"/></l>", mark)},
        {"phone without a duration", Document("<l c=\"ب\"><p>b</p></l>", mark)},
        {"duration not a number", Document("<l c=\"ب\"><p d=\"6o\">b</p></l>", mark)},
        {"duration zero", Document("<l c=\"ب\"><p d=\"0\">b</p></l>", mark)},
        {"mark without its character", Document(good, Mark("", "period", "true", "1", "0"))},
        {"mark with six attributes", Document(good, "<m a=\"1\" b=\"2\" c=\"3\" d=\"4\" e=\"5\" f=\"6\">.</m>")},
    };
    for (const auto& c : cases) {
        try {
            Letters(c.xml);
            ADD_FAILURE() << c.what << " was accepted";
        } catch (const Dravik::CError& error) {
            const std::string text = error.what();
            EXPECT_EQ(text, "can not load xml document.") << c.what;
        }
    }
    try {
        CLettersWrapper missing(dir.File("nowhere.xml"));
        ADD_FAILURE() << "a missing document loaded";
    } catch (const Dravik::CError& error) {
        const std::string text = error.what();
        EXPECT_EQ(text, "can not load xml document.");
    }
}

// Every resource the handle needs must be there and sound; the reason reaches
// the log with the file's name, and nothing is left half built.
TEST(ResourceFiles, MissingOrMalformedResourcesStopLoad) {
    struct Case {
        const char* file;
        std::string bytes; // empty: remove the file
        std::string text;
    } cases[] = {
        {"charmap.bin", "", "(CCharMapperWrapper::InitializeDocument) Can not load char mapper file"},
        {"letters.xml", "", "can not load xml document."},
        {"letters.xml", "<resources><letters/></resources>", "can not load xml document."},
        {"tokens.xml", "", "can not load xml document."},
        {"tokens.xml", "<tokens><a/><b/></tokens>", "can not load xml document."},
        {"tokens.xml", "<tokens><a/>", "can not load xml document."},
    };
    for (const auto& c : cases) {
        dravik_test::DravikFolder folder("resource-files");
        if (c.bytes.empty())
            std::filesystem::remove(folder.dir.Path() / "install" / c.file);
        else
            folder.dir.Write(std::string("install/") + c.file, c.bytes);
        EXPECT_EQ(Load(folder.settingsPath.c_str(), 0, 0, 1, 0), nullptr) << c.file;
        std::wstring log = kel::text::Utf16LeBytesToWide(folder.LogBytes());
        EXPECT_NE(log.find(L"Load: " + kel::text::Utf8ToWide(c.text)), std::wstring::npos) << c.file;
        EXPECT_NE(log.find(L"install/" + kel::text::Utf8ToWide(c.file) + L": "), std::wstring::npos) << c.file;
    }
    // With every file in place the same folder loads.
    dravik_test::DravikFolder folder("resource-files");
    CTextAnalyzer* handle = Load(folder.settingsPath.c_str(), 0, 0, 1, 0);
    ASSERT_NE(handle, nullptr);
    Unload(handle);
}

// A folder where a resource belongs, or no file at all: the text that leaves
// Load keeps its own words and names the file and the real cause beside them
// (never an allocation failure or no file name).
TEST(ResourceFiles, FailuresNameTheFileAndTheCause) {
    struct Case {
        const char* file;
        bool folder;
        std::string text;
        std::string cause;
    } cases[] = {
        {"settings.xml", true, "Error(CSettings::Load): can not load settings document", "it is a folder"},
        {"charmap.bin", true, "(CCharMapperWrapper::InitializeDocument) Can not load char mapper file",
         "it is a folder"},
        {"letters.xml", true, "can not load xml document.", "it is a folder"},
        {"letters.xml", false, "can not load xml document.", "No such file or directory"},
        {"tokens.xml", true, "can not load xml document.", "it is a folder"},
        {"lexicon.dat", true, "can not open the lexicon file", "it is a folder"},
        {"adjacency.mat", true, "can not open the matrix file (it is a folder)", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.file) + (c.folder ? " as a folder" : " missing"));
        dravik_test::DravikFolder folder("resource-causes");
        const std::filesystem::path path = folder.dir.Path() / "install" / c.file;
        std::filesystem::remove(path);
        if (c.folder) std::filesystem::create_directories(path);
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(Load(folder.settingsPath.c_str(), 0, 0, 1, 0), nullptr);
        const std::string said = ::testing::internal::GetCapturedStderr();
        const size_t at = said.find(c.text);
        ASSERT_NE(at, std::string::npos) << said;
        EXPECT_NE(said.find(path.string(), at), std::string::npos) << said;
        EXPECT_NE(said.find(c.cause, at), std::string::npos) << said;
        EXPECT_EQ(said.find("alloc"), std::string::npos) << said;
    }
}

// The user's own dictionary is the user's: one that cannot be read is left
// out with a word naming it, and the library loads without it.
TEST(ResourceFiles, AUserDictionaryThatCannotBeReadIsLeftOutAndNamed) {
    dravik_test::DravikFolder folder("resource-user-dictionary");
    const std::filesystem::path path = folder.dir.Path() / "user" / "UserDictionary.dict";
    std::filesystem::create_directories(path);
    ::testing::internal::CaptureStderr();
    CTextAnalyzer* handle = Load(folder.settingsPath.c_str(), 0, 0, 1, 0);
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(handle, nullptr) << said;
    if (handle) Unload(handle);
    EXPECT_NE(said.find("dravik: " + path.string() + " cannot be read: it is a folder; the dictionary is left out.\n"),
              std::string::npos)
        << said;
}

TEST(ResourceFiles, DocumentsAreReleasedAndTheMapHandedOn) {
    dravik_test::DravikFolder folder("resource-set");
    Dravik::CSettings settings;
    settings.Load(folder.settingsPath);
    Dravik::CResourceSet set(Dravik::ResourcePaths::From(settings));
    set.LoadCharMapAndLetters();
    set.LoadLexicon();
    set.LoadDelimiterTokens();
    ASSERT_NE(set.GetLettersDocument(), nullptr);
    EXPECT_EQ(set.GetLettersDocument()->GetLetterCount(), 2u);
    EXPECT_EQ(set.GetLettersDocument()->GetPunctuationCount(), 4u);
    std::unique_ptr<Dravik::CCharMapperWrapper> map = set.TakeCharMapper();
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(set.TakeCharMapper(), nullptr);
    uint32_t mapped = 0;
    EXPECT_EQ(map->Map(0x0643, mapped), '!');
    EXPECT_EQ(mapped, 0x06A9u);
    set.ReleaseDocuments();
    EXPECT_EQ(set.GetLettersDocument(), nullptr);
    set.ReleaseDocuments(); // twice is harmless
}

} // namespace
