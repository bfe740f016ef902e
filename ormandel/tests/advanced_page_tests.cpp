// The advanced page's punctuation half: the marks from the letters document,
// the rows a mode ticks, a tick that switches to the custom mode, the masks
// OK stores, the hotkeys' switches, and the page's set-up in both languages.
#include "ormandel/dialog/string_table.h"
#include "ormandel/tests/pages_fixture.h"

namespace ormandel::fakes {
namespace {

TEST_F(PagesTest, MarksComeFromTheLettersDocumentFirstEntriesOnly) {
    StartIn(false);
    std::vector<wchar_t> marks;
    for (const auto& [mark, row] : Advanced().Marks()) marks.push_back(mark);
    EXPECT_EQ(marks, (std::vector<wchar_t> {L'(', L',', L'.', L'@'}));
    EXPECT_EQ(Advanced().Marks().at(L'.').englishName, L"period"); // not the second "."
    EXPECT_EQ(Advanced().Marks().at(L'@').bit, 4u);
    EXPECT_EQ(Advanced().Marks().at(L'(').group, 1);
    EXPECT_TRUE(setupBoxes.empty());
}

TEST_F(PagesTest, EachModeTicksItsRows) {
    // Masks: "." in group 0 and "(" in group 1; "," and "@" read by default.
    const struct {
        int mode;
        RowList rows;
    } cases[] = {
        {0, {{L"left-paren", false}, {L"comma", true}, {L"period", false}, {L"at", true}}},
        {1, {{L"left-paren", true}, {L"comma", true}, {L"period", true}, {L"at", true}}},
        {2, {{L"left-paren", false}, {L"comma", false}, {L"period", false}, {L"at", false}}},
        {3, {{L"left-paren", true}, {L"comma", false}, {L"period", true}, {L"at", false}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        std::string ini = VoicesIni();
        ini.replace(ini.find("puncs=0"), 7, "puncs=" + std::to_string(c.mode));
        ini.replace(ini.find("punctuationsread1=0"), 19, "punctuationsread1=1");
        ini.replace(ini.find("punctuationsread2=0"), 19, "punctuationsread2=1");
        Start(ini);
        EXPECT_EQ(Rows(ids::kPunctuationTree), c.rows);
        EXPECT_EQ(Item(Advanced(), ids::kPunctuationMode).GetCurSel(), c.mode);
        // Select All and Select None answer only in the custom mode (they are never shown).
        EXPECT_EQ(Item(Advanced(), ids::kSelectAll).IsWindowEnabled(), c.mode == 3);
        EXPECT_FALSE(Item(Advanced(), ids::kSelectNone).IsWindowVisible());
        EXPECT_FALSE(dialog->IsDirty());
        TearDown();
    }

    // Choosing a mode in the list shows its rows and enables OK.
    Start(VoicesIni());
    Item(Advanced(), ids::kPunctuationMode).SelectFromUser(1);
    EXPECT_EQ(Rows(ids::kPunctuationTree), cases[1].rows);
    EXPECT_EQ(dialog->Settings().puncs, 1);
    EXPECT_TRUE(dialog->IsDirty());
}

TEST_F(PagesTest, ATickSwitchesToCustomAndOkStoresExactlyTheTicks) {
    Start(VoicesIni());
    Tick(ids::kPunctuationTree, L"period"); // unticked by default: now read
    ProgramSettings& s = dialog->Settings();
    EXPECT_EQ(s.puncs, 3);
    EXPECT_EQ(Item(Advanced(), ids::kPunctuationMode).GetCurSel(), 3);
    EXPECT_EQ(s.punctuationsRead[0], 1u); // only the bit of the mark ticked
    EXPECT_EQ(Rows(ids::kPunctuationTree),
              (RowList {{L"left-paren", false}, {L"comma", true}, {L"period", true}, {L"at", true}}));
    EXPECT_FALSE(Item(Advanced(), ids::kSelectAll).IsWindowEnabled()); // until the mode is chosen in the list
    EXPECT_TRUE(dialog->IsDirty());

    // The space bar on the selected row: "period" off again.
    Tree(ids::kPunctuationTree).SelectItem(Row(ids::kPunctuationTree, L"period"));
    Tree(ids::kPunctuationTree).SendMessage(WM_KEYDOWN, VK_SPACE, 0);
    EXPECT_EQ(s.punctuationsRead[0], 0u);
    Tick(ids::kPunctuationTree, L"period");

    // OK: every mask holds exactly its group's ticked marks.
    Ok();
    EXPECT_EQ(s.punctuationsRead[0], 3u); // "," and "."
    EXPECT_EQ(s.punctuationsRead[1], 0u);
    EXPECT_EQ(s.punctuationsRead[2], 4u); // "@"
    EXPECT_TRUE(IniHas("puncs=3"));
    EXPECT_TRUE(IniHas("punctuationsread1=3"));
    EXPECT_TRUE(IniHas("punctuationsread2=0"));
    EXPECT_TRUE(IniHas("punctuationsread3=4"));
}

TEST_F(PagesTest, OkLeavesTheMasksAloneOutsideTheCustomMode) {
    for (int mode : {0, 1, 2}) {
        SCOPED_TRACE(mode);
        Start(VoicesIni());
        ProgramSettings& s = dialog->Settings();
        s.punctuationsRead[0] = 5;
        s.punctuationsRead[1] = 6;
        s.punctuationsRead[2] = 7;
        Item(Advanced(), ids::kPunctuationMode).SelectFromUser(mode);
        Ok();
        EXPECT_TRUE(IniHas("puncs=" + std::to_string(mode)));
        EXPECT_TRUE(IniHas("punctuationsread1=5"));
        EXPECT_TRUE(IniHas("punctuationsread3=7"));
        TearDown();
    }
}

TEST_F(PagesTest, TheHotkeySwitchesShowTheirNewState) {
    Start(VoicesIni());
    ProgramSettings& s = dialog->Settings();
    AdvancedPage& page = *dialog->GetAdvancedPage();
    page.ToggleColloquialList();
    EXPECT_TRUE(s.loadAmiyane);
    EXPECT_EQ(Rows(ids::kDictionaryTree), (RowList {{L"Slangy Words", true}, {L"Arabic Words", false}}));
    page.ToggleArabicList();
    page.ToggleColloquialList();
    EXPECT_FALSE(s.loadAmiyane);
    EXPECT_TRUE(s.loadArabic);
    EXPECT_EQ(Rows(ids::kDictionaryTree), (RowList {{L"Slangy Words", false}, {L"Arabic Words", true}}));
    EXPECT_FALSE(dialog->IsDirty()); // the caller saves

    // The mode goes round, its rows follow, and each step is a change.
    for (int expected : {1, 2, 3, 0}) {
        page.CyclePunctuationMode();
        EXPECT_EQ(s.puncs, expected);
        EXPECT_EQ(Item(Advanced(), ids::kPunctuationMode).GetCurSel(), expected);
        EXPECT_EQ(Tree(ids::kPunctuationTree).GetCheck(Row(ids::kPunctuationTree, L"period")), expected == 1);
        EXPECT_EQ(Item(Advanced(), ids::kSelectAll).IsWindowEnabled(), expected == 3);
        EXPECT_TRUE(dialog->IsDirty());
        dialog->EnableApply(false);
    }
}

TEST_F(PagesTest, TheWordListRowsSetTheirFieldsOnly) {
    Start(VoicesIni());
    Tick(ids::kDictionaryTree, L"Arabic Words");
    EXPECT_TRUE(dialog->Settings().loadArabic);
    EXPECT_TRUE(Tree(ids::kDictionaryTree).GetCheck(Row(ids::kDictionaryTree, L"Arabic Words")));
    EXPECT_FALSE(Advanced().DictionariesChanged());
    EXPECT_TRUE(dialog->IsDirty());
    Ok();
    EXPECT_TRUE(IniHas("loadarabic=1"));
    EXPECT_FALSE(ListExists()); // nothing of the list changed: nothing written
}

TEST_F(PagesTest, ThePersianPageTakesItsTextsFromTheStringTable) {
    StartIn(true);
    Dialog& page = Advanced();
    EXPECT_EQ(page.TemplateId(), ids::kAdvancedPagePersian);
    EXPECT_EQ(Item(page, ids::kPunctuationLabel).GetWindowText(), LoadString(321));
    EXPECT_EQ(Item(page, ids::kPunctuationMode).Items(),
              (std::vector<std::wstring> {LoadString(317), LoadString(318), LoadString(319), LoadString(320)}));
    EXPECT_EQ(Item(page, ids::kPunctuationMode).GetCurSel(), 0);
    EXPECT_EQ(Item(page, ids::kDictionaryNameLabel).GetWindowText(), LoadString(225));
    EXPECT_EQ(Item(page, ids::kInsertDictionary).GetWindowText(), LoadString(227));
    EXPECT_EQ(Item(page, ids::kSelectAll).GetWindowText(), LoadString(229));
    EXPECT_EQ(Item(page, ids::kSelectNone).GetWindowText(), LoadString(230));
    // "Slangy words", "Arabic words" (with the Persian yeh); the marks by their Persian names.
    EXPECT_EQ(Rows(ids::kDictionaryTree),
              (RowList {{L"\u0648\u0627\u0698\u06AF\u0627\u0646 \u0639\u0627\u0645\u06CC\u0627\u0646\u0647", false},
                        {L"\u0648\u0627\u0698\u06AF\u0627\u0646 \u0639\u0631\u0628\u06CC", false}}));
    EXPECT_EQ(Rows(ids::kPunctuationTree)[2].first, L"\u0646\u0642\u0637\u0647");
    EXPECT_TRUE(Tree(ids::kPunctuationTree).GetStyle() & TVS_CHECKBOXES);
    TearDown();

    StartIn(false);
    EXPECT_EQ(Item(Advanced(), ids::kDictionaryNameLabel).GetWindowText(), L"DictionaryName:");
    EXPECT_EQ(Item(Advanced(), ids::kInsertDictionary).GetWindowText(), L"Insert Dictionary");
    EXPECT_EQ(Item(Advanced(), ids::kSelectAll).GetWindowText(), L"S&elect All");
    EXPECT_EQ(Item(Advanced(), ids::kPunctuationLabel).GetWindowText(), L"&Punctuations:");
}

TEST_F(PagesTest, ThePagesTablesLastUntilItsWindowGoes) {
    dir.Write("Kelmoro/ExpertDictionaryList.xml",
              "<root><Dictionary FilePath=\"m.dict\" IsActive=\"true\">m</Dictionary></root>");
    StartIn(false);
    Advanced().SendMessage(WM_CLOSE);
    EXPECT_EQ(Advanced().Marks().size(), 4u);
    EXPECT_EQ(Advanced().Dictionaries().size(), 1u);
    Tick(ids::kPunctuationTree, L"period");
    Ok();
    EXPECT_TRUE(IniHas("punctuationsread1=3"));

    Advanced().DestroyWindow();
    EXPECT_TRUE(Advanced().Marks().empty());
    EXPECT_TRUE(Advanced().Dictionaries().empty());
    Advanced().ApplyPunctuation(); // nothing left to walk
    EXPECT_FALSE(Advanced().SaveExpertDictionaries());
}

TEST_F(PagesTest, WithoutTheLettersDocumentThePageStillWorks) {
    std::filesystem::remove(dir.Path() / "install" / "letters.xml");
    StartIn(false);
    EXPECT_EQ(setupBoxes, (std::vector<std::wstring> {L"Can't load punctuation list"}));
    EXPECT_TRUE(Rows(ids::kPunctuationTree).empty());
    Item(Advanced(), ids::kPunctuationMode).SelectFromUser(3);
    Ok();
    EXPECT_TRUE(IniHas("puncs=3"));
}

} // namespace
} // namespace ormandel::fakes
