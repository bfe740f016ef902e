#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "dravik/dravik.h"
#include "dravik/handle/text_analyzer.h"
#include "dravik/shared/lexicon/expert_dictionary_list.h"
#include "dravik/shared/lexicon/lexicon_engine.h"
#include "dravik/stages/search/lexicon_stage.h"
#include "dravik/tests/dravik_fixture.h"
#include "platform/win/message_box.h"
#include "tools/lexicon-compiler/tests/lexicon_test_helpers.h"

using LexiconService::CExpertDictionaryList;
using LexiconService::CExpertDictionaryWrapper;

namespace {

std::string Dict(const std::vector<std::wstring>& lines) {
    std::wstring text;
    for (const auto& line : lines) text += line + L"\r\n";
    return kel::text::WideToUtf16LeBytes(text);
}

TEST(ExpertListTest, WriterBytesAreExact) {
    CExpertDictionaryList list;
    list[L"b&<\"c"] = {true, L"dir/x&y.dict"};
    list[L"a"] = {false, L"a.dict"};
    list[std::wstring(1, 0x10400)] = {true, L"high.dict"}; // two UTF-16 units starting at D801
    list[std::wstring(1, 0xE000)] = {true, L"private.dict"};
    EXPECT_EQ(CExpertDictionaryWrapper::FormatDictionaryList(list),
              "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\r\n<root>\r\n"
              "\t<Dictionary FilePath=\"a.dict\" IsActive=\"false\" >a</Dictionary>\r\n"
              "\t<Dictionary FilePath=\"dir/x&#38;y.dict\" IsActive=\"true\" >b&#38;&#60;&#34;c</Dictionary>\r\n"
              "\t<Dictionary FilePath=\"high.dict\" IsActive=\"true\" >\xF0\x90\x90\x80</Dictionary>\r\n"
              "\t<Dictionary FilePath=\"private.dict\" IsActive=\"true\" >\xEE\x80\x80</Dictionary>\r\n"
              "</root>");
    EXPECT_EQ(CExpertDictionaryWrapper::FormatDictionaryList({}),
              "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\r\n<root>\r\n</root>");
}

TEST(ExpertListTest, ReaderTakesPositionsFirstNamesAndActivity) {
    kel::testing::ScratchDir dir("expread");
    std::wstring path = dir.Write("list.xml", "<?xml version=\"1.0\"?><list>"
                                              "<d p=\"one.dict\" a=\"TRUE\">one</d>"
                                              "<d p=\"two.dict\" a=\" true\">two</d>"
                                              "<d a=\"true\" p=\"three.dict\">three</d>"
                                              "<d p=\"again.dict\" a=\"true\">one</d>"
                                              "<d p=\"amp&amp;.dict\" a=\"True\"> spaced &lt;name </d></list>");
    CExpertDictionaryWrapper reader(path);
    CExpertDictionaryList list = reader.ReadList();
    ASSERT_EQ(list.size(), 4u);
    EXPECT_TRUE(list.at(L"one").active);
    EXPECT_EQ(list.at(L"one").filePath, L"one.dict");
    EXPECT_FALSE(list.at(L"two").active);
    EXPECT_EQ(list.at(L"three").filePath, L"true"); // attributes go by position
    EXPECT_FALSE(list.at(L"three").active);
    EXPECT_TRUE(list.at(L"spaced <name").active);
    EXPECT_EQ(list.at(L"spaced <name").filePath, L"amp&.dict");
}

TEST(ExpertListTest, SaveRoundTripsAndReportsFailure) {
    kel::testing::ScratchDir dir("expsave");
    CExpertDictionaryList list;
    list[L"Medical & <terms>"] = {true, L"med.dict"};
    list[L"Names"] = {false, L"/abs/names.dict"};
    std::wstring path = dir.File("ExpertDictionaryList.xml");
    {
        CExpertDictionaryWrapper writer(path); // no file yet: an empty list
        EXPECT_EQ(writer.ReadList().size(), 0u);
        EXPECT_TRUE(writer.SaveDictionaryList(list));
    }
    CExpertDictionaryWrapper reader(path);
    CExpertDictionaryList back = reader.ReadList();
    ASSERT_EQ(back.size(), 2u);
    EXPECT_TRUE(back.at(L"Medical & <terms>").active);
    EXPECT_EQ(back.at(L"Names").filePath, L"/abs/names.dict");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), std::filesystem::directory_iterator()), 1);

    EXPECT_FALSE(CExpertDictionaryWrapper(L"").SaveDictionaryList(list));
    EXPECT_FALSE(CExpertDictionaryWrapper(dir.File("no/such/folder/list.xml")).SaveDictionaryList(list));

    // A list that is no XML reads as empty.
    CExpertDictionaryWrapper broken(dir.Write("broken.xml", "<root><Dictionary"));
    EXPECT_EQ(broken.ReadList().size(), 0u);
}

TEST(ExpertListTest, WhatXmlCannotCarryIsNeverWrittenAndABrokenListIsToldApart) {
    kel::testing::ScratchDir dir("expcarry");
    std::wstring path = dir.Write("list.xml", "<root><Dictionary FilePath=\"mine.dict\"");
    CExpertDictionaryWrapper broken(path);
    EXPECT_TRUE(broken.IsMalformed());
    EXPECT_FALSE(CExpertDictionaryWrapper(dir.File("none.xml")).IsMalformed());

    CExpertDictionaryList list;
    list[L"ok"] = {true, L"tab\there.dict"};
    EXPECT_TRUE(CExpertDictionaryWrapper::CanWrite(L"tab\there\r\n"));
    for (std::wstring bad : {std::wstring(L"a\x01"), std::wstring(1, 0xFFFE), std::wstring(1, 0xD800)}) {
        EXPECT_FALSE(CExpertDictionaryWrapper::CanWrite(bad));
        list[L"bad"] = {true, bad};
        EXPECT_FALSE(broken.SaveDictionaryList(list));
        list.erase(L"bad");
        list[bad] = {true, L"x.dict"};
        EXPECT_FALSE(broken.SaveDictionaryList(list));
        list.erase(bad);
    }
    EXPECT_EQ(dir.Read("list.xml"), "<root><Dictionary FilePath=\"mine.dict\"");
}

// The engine with the test lexicon and dictionaries in the per-user folder.
class DictionaryEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        previous = kel::win::SetMessageSink([this](const kel::win::ShownMessage& m) { shown.push_back(m); });
        std::filesystem::create_directories(folder.dir.Path() / "user");
    }
    void TearDown() override { kel::win::SetMessageSink(previous); }

    std::wstring User(const char* name, const std::string& bytes) {
        return folder.dir.Write(std::string("user/") + name, bytes);
    }
    void Load(bool variants = false) {
        engine.Load(lexicon_test::Fixture("lexicon.dat"), userPath, lexicon_test::Fixture("adjacency.mat"),
                    lexicon_test::Fixture("precedence.mat"), 0, variants);
    }
    std::string User(const std::wstring& word) {
        CSegmentationList list;
        engine.SearchUserTree(word, list);
        return lexicon_test::DescribeTags(list) + (list.Count() ? "=" + list.At(0)->At(0)->phones : "");
    }

    dravik_test::DravikFolder folder {"lexdict"};
    std::wstring userPath = folder.dir.File("user/UserDictionary.dict");
    CLexiconEngine engine;
    std::vector<kel::win::ShownMessage> shown;
    kel::win::MessageSink previous;
};

TEST_F(DictionaryEngineTest, ActiveExpertsLoadInNameOrderAndAMissingOneIsSkipped) {
    User("UserDictionary.dict", Dict({L"دفتر#daftar#Nc"}));
    User("b.dict", Dict({L"دفتر#bee#Nc", L"قلم#qalam#Nc"}));
    std::wstring absolute = folder.dir.Write("elsewhere/a.dict", Dict({L"دفتر#ay#Nc", L"میز#miz#Nc"}));
    User("off.dict", Dict({L"صندلی#sandali#Nc"}));
    LexiconService::CExpertDictionaryList list;
    list[L"B words"] = {true, L"b.dict"};
    list[L"A words"] = {true, absolute};
    list[L"AB missing"] = {true, L"missing.dict"};
    list[L"AC loop"] = {true, L"loop.dict"};
    list[L"C off"] = {false, L"off.dict"};
    ASSERT_TRUE(CExpertDictionaryWrapper(LexiconService::ExpertDictionaryListPath()).SaveDictionaryList(list));
    std::filesystem::create_symlink("loop.dict", folder.dir.Path() / "user/loop.dict");

    ::testing::internal::CaptureStderr();
    Load();
    const std::string said = ::testing::internal::GetCapturedStderr();
    // Loaded later, found first: the user dictionary, then "A words", then "B words".
    EXPECT_EQ(User(L"دفتر"), "دفتر/Nc|دفتر/Nc|دفتر/Nc=bee");
    EXPECT_EQ(User(L"میز"), "میز/Nc=miz");
    EXPECT_EQ(User(L"قلم"), "قلم/Nc=qalam"); // after the ones left out
    EXPECT_EQ(User(L"صندلی"), "");
    // Each left out is named with the file reader's reason: a link in a loop is no missing file.
    const std::string user = (folder.dir.Path() / "user").string();
    EXPECT_NE(said.find("dravik: " + user +
                        "/missing.dict cannot be read: No such file or directory; the expert dictionary \"AB "
                        "missing\" is left out.\n"),
              std::string::npos)
        << said;
    EXPECT_NE(said.find("dravik: " + user +
                        "/loop.dict cannot be read: Too many levels of symbolic links; the expert dictionary \"AC "
                        "loop\" is left out.\n"),
              std::string::npos)
        << said;
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, L"Can not load expert user dictionaries");
    EXPECT_EQ(shown[0].type, static_cast<UINT>(MB_OK));
}

// A list that cannot be read, or is no XML, reads as no list, and is named
// with why; the user's own dictionary still loads.
TEST_F(DictionaryEngineTest, AListThatCannotBeReadIsNamedAndTheUserDictionaryLoads) {
    User("UserDictionary.dict", Dict({L"دفتر#daftar#Nc"}));
    const std::filesystem::path list = kel::text::WideToUtf8(LexiconService::ExpertDictionaryListPath());
    const struct {
        const char* what;
        std::function<void()> make;
        std::string reason;
    } rows[] = {
        {"a link in a loop", [&] { std::filesystem::create_symlink(list.filename(), list); },
         "Too many levels of symbolic links"},
        {"a folder", [&] { std::filesystem::create_directory(list); }, "it is a folder"},
        {"no XML", [&] { folder.dir.Write("user/ExpertDictionaryList.xml", "<root><Dictionary>"); },
         "it is not well-formed XML: "},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        r.make();
        ::testing::internal::CaptureStderr();
        Load();
        const std::string said = ::testing::internal::GetCapturedStderr();
        std::filesystem::remove_all(list);
        EXPECT_EQ(User(L"دفتر"), "دفتر/Nc=daftar");
        const std::string message = "dravik: " + list.string() + " cannot be read: " + r.reason;
        EXPECT_EQ(said.rfind(message, 0), 0u) << said;
        EXPECT_NE(said.find("; no expert dictionary is loaded.\n"), std::string::npos) << said;
    }
    EXPECT_TRUE(shown.empty());
}

TEST_F(DictionaryEngineTest, ReloadAddsChangesAndRemovesUserWords) {
    User("UserDictionary.dict", Dict({L"دفتر#daftar#Nc", L"خودکار#xodka:r#Nc", L"اطاق#اتاغ"}));
    Load();
    EXPECT_EQ(User(L"دفتر"), "دفتر/Nc=daftar");
    EXPECT_EQ(User(L"دفترها"), "دفتر/Nc+ها/!Nc-p=daftar"); // the lexicon's suffix attaches
    EXPECT_EQ(User(L"خودکار"), "خودکار/Nc=xodka:r");
    EXPECT_EQ(engine.GetReplacementTable().at(L"اطاق"), L"اتاق"); // the lexicon's comes first

    User("UserDictionary.dict", Dict({L"دفتر#dafter#Nc", L"مداد#meda:d#Nc", L"تلفن#telefon#Nc#تلفن#64"}));
    engine.ReloadUser(userPath, false);
    EXPECT_EQ(User(L"دفتر"), "دفتر/Nc=dafter");
    EXPECT_EQ(User(L"دفترها"), "دفتر/Nc+ها/!Nc-p=dafter");
    EXPECT_EQ(User(L"مداد"), "مداد/Nc=meda:d");
    EXPECT_EQ(User(L"مدادهای"), "مداد/Nc+ها/!Nc-p+ی/!i=meda:d");
    EXPECT_EQ(User(L"خودکار"), "");
    EXPECT_EQ(engine.GetCodeMap().at(L"تلفن"), 64);

    User("UserDictionary.dict", Dict({L"دفتر#daftar#Nc"}));
    engine.ReloadUser(userPath, false);
    EXPECT_EQ(engine.GetCodeMap().count(L"تلفن"), 0u); // a removed line takes effect at once
    EXPECT_EQ(engine.GetCodeMap().at(L"ها"), 128);     // the lexicon's stay
    EXPECT_TRUE(shown.empty());
}

// The export reaches the engine through the handle's lexicon stage.
TEST_F(DictionaryEngineTest, ExportReloadsTheUserDictionary) {
    User("UserDictionary.dict", Dict({L"دفتر#daftar#Nc"}));
    Load();
    CTextAnalyzer* handle = ::Load(folder.settingsPath.c_str(), 0, 0, 0, 0);
    ASSERT_NE(handle, nullptr);
    handle->lexicon = std::make_unique<CLexiconStage>(&engine);
    User("UserDictionary.dict", Dict({L"دفتر#dafter#Nc"}));
    ReloadUserDictionary(handle);
    EXPECT_EQ(User(L"دفتر"), "دفتر/Nc=dafter");
    Unload(handle);
}

} // namespace
