// The advanced page's expert dictionaries: the checks of "Insert
// Dictionary", and ExpertDictionaryList.xml as OK writes it (exact bytes,
// escaping read back by the library's reader, UTF-16 order, no write without
// a change, failures shown and the change kept).
#include <sys/stat.h>

#include "dravik/shared/lexicon/expert_dictionary_list.h"
#include "ormandel/dialog/string_table.h"
#include "ormandel/tests/pages_fixture.h"

namespace ormandel::fakes {
namespace {

using LexiconService::CExpertDictionaryWrapper;

const std::string kHeader = "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\r\n<root>\r\n";

std::string Canonical(const std::wstring& path) {
    return std::filesystem::weakly_canonical(kel::text::WideToUtf8(path)).string();
}

struct InsertCase {
    const char* what;
    std::wstring name;
    std::string file;     // under the scratch folder; empty: the chooser is not reached
    unsigned persian = 0; // string id shown, 0 for none (accepted)
    unsigned english = 0;
    const wchar_t* ourPersian = nullptr; // a message of the program's own
    const wchar_t* ourEnglish = nullptr;
};

TEST_F(PagesTest, InsertChecksTheNameAndTheFileInTheirOrder) {
    // The user folder is ".../Kelmoro/"; ".../kelmoro/" differs in case only.
    const wchar_t* takenEnglish = L"A dictionary with this name is already listed. Please input another name.";
    const wchar_t* takenPersian = L"\u062F\u064A\u06A9\u0634\u0646\u0631\u064A \u0628\u0627 \u0627\u064A\u0646 "
                                  L"\u0646\u0627\u0645 \u062F\u0631 \u0644\u064A\u0633\u062A \u0647\u0633\u062A. "
                                  L"\u0644\u0637\u0641\u0627 \u0646\u0627\u0645 \u062F\u064A\u06AF\u0631\u064A "
                                  L"\u0648\u0627\u0631\u062F \u06A9\u0646\u064A\u062F";
    const InsertCase cases[] = {
        {"outside the folder", L"x", "elsewhere/x.dict", 322, 323},
        {"a folder differing in case", L"x", "kelmoro/x.dict", 322, 323},
        {"not a dictionary", L"x", "Kelmoro/a.txt", 326, 327},
        {"the user dictionary", L"x", "Kelmoro/UserDictionary.dict", 324, 325},
        {"a name ending like it", L"x", "Kelmoro/myuserdictionary.dict", 324, 325},
        {"an empty name", L"", "", 328, 329},
        {"a repeated name", L"Taken", "", 0, 0, takenPersian, takenEnglish},
        {"a name the list cannot keep", L"a\x01", "", 0, 0, L"", L""},
        {"capitals", L"x", "Kelmoro/A.DICT"},
        {"through \"..\"", L"x", "Kelmoro/../Kelmoro/b.dict"},
    };
    for (bool persian : {false, true}) {
        for (const InsertCase& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (persian ? " (Persian)" : ""));
            dir.Write("Kelmoro/ExpertDictionaryList.xml",
                      kHeader + "\t<Dictionary FilePath=\"t.dict\" IsActive=\"true\" >Taken</Dictionary>\r\n</root>");
            StartIn(persian);
            pickers.fileRequests.clear();
            pickers.files.clear();
            std::wstring file = c.file.empty() ? std::wstring() : dir.File(c.file);
            Insert(c.name, c.file.empty() ? std::nullopt : std::optional<std::wstring>(file));
            bool accepted = !c.persian && !c.ourPersian;
            EXPECT_EQ(pickers.fileRequests.size(), c.file.empty() ? 0u : 1u);
            if (accepted) {
                EXPECT_EQ(Boxes(), std::vector<std::wstring>());
                EXPECT_EQ(Rows(ids::kDictionaryTree).back(), std::make_pair(c.name, true));
                ASSERT_EQ(Advanced().Dictionaries().count(c.name), 1u);
                EXPECT_EQ(kel::text::WideToUtf8(Advanced().Dictionaries().at(c.name).filePath), Canonical(file));
                EXPECT_TRUE(Advanced().DictionariesChanged());
                EXPECT_TRUE(dialog->IsDirty());
            } else {
                ASSERT_EQ(gui.boxes.shown.size(), 1u);
                std::wstring expected = c.ourPersian ? (persian ? c.ourPersian : c.ourEnglish)
                                                     : LoadString(persian ? c.persian : c.english);
                if (!expected.empty()) {
                    EXPECT_EQ(gui.boxes.shown[0].text, expected);
                }
                EXPECT_EQ((gui.boxes.shown[0].type & MB_RTLREADING) != 0, persian);
                EXPECT_EQ(Rows(ids::kDictionaryTree).size(), 3u);
                EXPECT_EQ(Advanced().Dictionaries().size(), 1u);
                EXPECT_FALSE(Advanced().DictionariesChanged());
                EXPECT_FALSE(dialog->IsDirty());
            }
            TearDown();
        }
    }
}

TEST_F(PagesTest, TheChooserStartsInTheUserFolderAndCancelChangesNothing) {
    StartIn(false);
    Insert(L"x", std::nullopt);
    ASSERT_EQ(pickers.fileRequests.size(), 1u);
    const OpenFileRequest& request = pickers.fileRequests[0];
    EXPECT_EQ(request.defaultExtension, L"dict");
    EXPECT_EQ(request.filter, L"Dict Files (*.dict)|*.dict||");
    EXPECT_EQ(request.initialFolder, dir.Folder() + L"Kelmoro/");
    EXPECT_EQ(request.initialName, dir.Folder() + L"Kelmoro/Default.dict");
    EXPECT_TRUE(gui.boxes.shown.empty());
    EXPECT_FALSE(Advanced().DictionariesChanged());
}

TEST_F(PagesTest, OneEnterOnInsertDictionaryInsertsOnce) {
    StartIn(false);
    Item(Advanced(), ids::kDictionaryName).SetTextFromUser(L"x");
    pickers.files = {UserFile("x.dict"), UserFile("y.dict")};
    Control& insert = Item(Advanced(), ids::kInsertDictionary);
    GuiThread::Current().SetFocusWindow(&insert);
    for (UINT message : {WM_KEYDOWN, WM_KEYUP}) {
        Message key {&insert, message, VK_RETURN, 0};
        EXPECT_TRUE(GuiThread::Current().DispatchInput(key));
    }
    EXPECT_EQ(pickers.fileRequests.size(), 1u);
    EXPECT_EQ(Rows(ids::kDictionaryTree).size(), 3u);
}

// Enter in a page's lists is the main window's: it presses OK (when OK is
// enabled), as the dialog manager does for every control inside the window.
TEST_F(PagesTest, EnterInAPagesListPressesTheMainWindowsOk) {
    for (int id : {ids::kPunctuationTree, ids::kPunctuationMode, ids::kDictionaryTree}) {
        SCOPED_TRACE(id);
        StartIn(false);
        Control& list = Item(Advanced(), id);
        GuiThread::Current().SetFocusWindow(&list);
        Message enter {&list, WM_KEYDOWN, VK_RETURN, 0};
        EXPECT_TRUE(GuiThread::Current().DispatchInput(enter));
        EXPECT_TRUE(dialog->IsWindowVisible()); // OK is disabled: nothing
        dialog->SendMessage(kPageNotice, kNoticeChanged, 0);
        EXPECT_TRUE(GuiThread::Current().DispatchInput(enter));
        // Without a notification area OK minimizes the window.
        EXPECT_TRUE(dialog->IsIconic());
        EXPECT_FALSE(dialog->IsDirty());
        EXPECT_FALSE(Advanced().Ended());
        TearDown();
    }
}

TEST_F(PagesTest, TheListIsWrittenExactlyInUtf16OrderWithTheFullPath) {
    dir.Write("Kelmoro/ExpertDictionaryList.xml",
              kHeader + "\t<Dictionary FilePath=\"z.dict\" IsActive=\"TRUE\" >z</Dictionary>\r\n</root>");
    StartIn(false);
    EXPECT_EQ(Rows(ids::kDictionaryTree), (RowList {{L"Slangy Words", false}, {L"Arabic Words", false}, {L"z", true}}));
    Tick(ids::kDictionaryTree, L"z");
    EXPECT_TRUE(Advanced().DictionariesChanged());
    Insert(L"b", UserFile("b.dict"));
    Ok();
    EXPECT_EQ(ListBytes(), kHeader + "\t<Dictionary FilePath=\"" + Canonical(UserFile("b.dict")) +
                               "\" IsActive=\"true\" >b</Dictionary>\r\n"
                               "\t<Dictionary FilePath=\"z.dict\" IsActive=\"false\" >z</Dictionary>\r\n</root>");
    EXPECT_FALSE(Advanced().DictionariesChanged());
    EXPECT_TRUE(gui.boxes.shown.empty());
    TearDown();

    // U+1F600 is two UTF-16 units from D83D: before U+FF21, as the list has always been sorted.
    StartIn(false);
    Insert(L"\uFF21", UserFile("fullwidth.dict"));
    Insert(L"\U0001F600", UserFile("smile.dict"));
    Ok();
    const std::string bytes = ListBytes();
    EXPECT_LT(bytes.find("\xF0\x9F\x98\x80</Dictionary>"), bytes.find("\xEF\xBC\xA1</Dictionary>"));
    TearDown();
    StartIn(false);
    EXPECT_EQ(Rows(ids::kDictionaryTree), (RowList {{L"Slangy Words", false},
                                                    {L"Arabic Words", false},
                                                    {L"b", true},
                                                    {L"z", false},
                                                    {L"\U0001F600", true},
                                                    {L"\uFF21", true}}));
}

TEST_F(PagesTest, EscapedNamesAndPathsReadBackThroughTheLibrarysReader) {
    StartIn(false);
    const std::wstring name = L"a&b<\"c>";
    const std::wstring file = UserFile("x&y\tz\nw.dict");
    Insert(name, file);
    Ok();
    const std::string bytes = ListBytes();
    EXPECT_NE(bytes.find("x&#38;y&#9;z&#10;w.dict"), std::string::npos) << bytes;
    EXPECT_NE(bytes.find(">a&#38;b&#60;&#34;c></Dictionary>"), std::string::npos) << bytes;
    CExpertDictionaryWrapper reader(LexiconService::ExpertDictionaryListPath());
    LexiconService::CExpertDictionaryList list = reader.ReadList();
    ASSERT_EQ(list.count(name), 1u);
    EXPECT_EQ(kel::text::WideToUtf8(list.at(name).filePath), Canonical(file));
    EXPECT_TRUE(list.at(name).active);
}

TEST_F(PagesTest, NoChangeNoWrite) {
    const std::string mine = kHeader + "\t<Dictionary FilePath=\"m.dict\" IsActive=\"true\" >m</Dictionary>\r\n</root>";
    dir.Write("Kelmoro/ExpertDictionaryList.xml", mine);
    const auto path = dir.Path() / "Kelmoro" / "ExpertDictionaryList.xml";
    struct stat before {};
    ASSERT_EQ(stat(path.c_str(), &before), 0);
    StartIn(false);
    Item(Advanced(), ids::kPunctuationMode).SelectFromUser(1);
    Ok();
    struct stat after {};
    ASSERT_EQ(stat(path.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino); // not even replaced by the same bytes
    EXPECT_EQ(ListBytes(), mine);
}

TEST_F(PagesTest, AFailedWriteIsShownAndTheChangeWaitsForTheNextOk) {
    for (bool persian : {false, true}) {
        SCOPED_TRACE(persian);
        StartIn(persian);
        Insert(L"x", UserFile("x.dict"));
        // A folder where the list goes: the new list cannot be renamed over it.
        std::filesystem::create_directories(dir.Path() / "Kelmoro" / "ExpertDictionaryList.xml");
        Ok();
        EXPECT_EQ(Boxes(), (std::vector<std::wstring> {L"Save ExpertDictionary was unsuccessfull!",
                                                       LoadString(persian ? 330 : 331)}));
        EXPECT_TRUE(Advanced().DictionariesChanged());
        std::filesystem::remove(dir.Path() / "Kelmoro" / "ExpertDictionaryList.xml");
        gui.boxes.shown.clear();
        Ok();
        EXPECT_TRUE(gui.boxes.shown.empty());
        EXPECT_NE(ListBytes().find(">x</Dictionary>"), std::string::npos);
        TearDown();
        std::filesystem::remove(dir.Path() / "Kelmoro" / "ExpertDictionaryList.xml");
    }
}

// A page whose list writer throws.
class ThrowingWriterPage : public CAdvanced1Dlg {
public:
    using CAdvanced1Dlg::CAdvanced1Dlg;

protected:
    bool WriteDictionaryList() override { throw std::runtime_error("disk gone"); }
};

TEST_F(PagesTest, AWriterThatThrowsIsAFailureAndTheChangeIsKept) {
    parts.makeAdvanced = [](int id, Window& frame, ProgramSettings& settings, const AdvancedPageServices& services) {
        return std::make_unique<ThrowingWriterPage>(id, frame, settings, services);
    };
    StartIn(false);
    Insert(L"x", UserFile("x.dict"));
    Ok();
    EXPECT_EQ(Boxes(), (std::vector<std::wstring> {L"Error in SaveDictionaryList", LoadString(331)}));
    EXPECT_TRUE(Advanced().DictionariesChanged());
    EXPECT_FALSE(ListExists());
}

TEST_F(PagesTest, AListThatIsNoXmlIsNeverWrittenOver) {
    dir.Write("Kelmoro/ExpertDictionaryList.xml", "<root><Dictionary FilePath=\"mine.dict\"");
    StartIn(false);
    EXPECT_EQ(setupBoxes, (std::vector<std::wstring> {L"Can't load punctuation list"}));
    Insert(L"x", UserFile("x.dict"));
    Ok();
    EXPECT_EQ(Boxes(), (std::vector<std::wstring> {LoadString(331)}));
    EXPECT_EQ(ListBytes(), "<root><Dictionary FilePath=\"mine.dict\"");
}

} // namespace
} // namespace ormandel::fakes
