// The settings page: the eSpeak data folder chosen with Browse, voice
// switching, values at the ends of their ranges through start-up and OK, the
// lists and reading options in both languages, and the slider keys.
#include <filesystem>

#include "ormandel/controls/x_slider_ctrl.h"
#include "ormandel/pages/espeak_folder.h"
#include "ormandel/tests/settings_page_fixture.h"

namespace ormandel::fakes {
namespace {

using Lines = std::vector<std::wstring>;

const std::wstring kNoData = L"box ormandel: Please select the espeak-data folder\nIf you didn't install espeak yet, "
                             L"You can download this folder from https://github.com/espeak-ng/espeak-ng/releases";
const std::wstring kRefused = L"box ormandel: This folder cannot hold eSpeak's data here: its name has a line break "
                              L"or is longer than 259 characters. Please choose another folder.";

TEST_F(SettingsPageTest, BrowseStoresTheFolderThatHoldsTheDataAndLooksForIt) {
    dir.Write("e/espeak-ng-data/phontab", "");
    dir.Write("d/espeak-data/phontab", "");
    dir.Write("g/readme", "");
    const std::wstring root = dir.Folder();
    const bool rootHolds = IsFolder(L"/espeak-ng-data") || IsFolder(L"/espeak-data");
    const struct {
        std::wstring chosen, stored;
        bool valid;
    } cases[] = {
        {root + L"e/espeak-ng-data", root + L"e", true},
        {root + L"e/", root + L"e", true},
        {root + L"d/espeak-data/", root + L"d", true},
        {root + L"e/espeak-ng-data/x", root + L"e/espeak-ng-data/x", false},
        {root + L"g", root + L"g", false},
        {L"/", L"/", rootHolds},
    };
    StartPage();
    ChooseVoice(2);
    ASSERT_TRUE(Item(ids::kBrowseEspeak).IsWindowVisible());
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.chosen));
        gui.journal.Clear();
        Settings().espeakDirIsValid = c.valid ? 0 : 1;
        gui.pickers.folders.push_back(c.chosen);
        Item(ids::kBrowseEspeak).Click();
        EXPECT_EQ(Settings().espeakDir, c.stored);
        EXPECT_EQ(Settings().espeakDirIsValid, c.valid ? 1 : 0);
        Lines expected = {L"notice 1", L"notice 2", L"notice 0"};
        if (!c.valid) expected.insert(expected.begin(), kNoData);
        EXPECT_EQ(Journal(), expected);
    }
    ASSERT_EQ(gui.pickers.folderRequests.size(), std::size(cases));
    EXPECT_EQ(gui.pickers.folderRequests[0].first, L"Please Select espeak-data folder");
    // The chooser opens on the data folder found for the folder stored last.
    EXPECT_EQ(gui.pickers.folderRequests[1].second, root + L"e/espeak-ng-data");
    EXPECT_EQ(gui.pickers.folderRequests[4].second, root + L"e/espeak-ng-data/x");
    EXPECT_TRUE(dialog->RestartNeeded());
    EXPECT_TRUE(dialog->RegisterVoiceNeeded());
    EXPECT_TRUE(dialog->IsDirty());
}

TEST_F(SettingsPageTest, BrowseCancelledOrAFolderVoicesIniCannotHoldChangesNothing) {
    dir.Write("e/espeak-ng-data/phontab", "");
    IniValues values;
    values.espeakDir = kel::text::WideToUtf8(dir.File("e"));
    values.espeakDirIsValid = "1";
    StartPage(values);
    const std::optional<std::wstring> choices[] = {
        std::nullopt,
        L"",
        dir.Folder() + L"a\nb",
        dir.Folder() + L"a\rb",
        dir.Folder() + std::wstring(L"a\0b", 3),
        L"/" + std::wstring(kel::ini::kEspeakDirChars, L'x'),
    };
    for (const auto& choice : choices) {
        gui.journal.Clear();
        gui.pickers.folders.push_back(choice);
        Item(ids::kBrowseEspeak).Click();
        EXPECT_EQ(Settings().espeakDir, dir.File("e"));
        EXPECT_EQ(Settings().espeakDirIsValid, 1);
        EXPECT_EQ(Journal(), choice && !choice->empty() ? Lines {kRefused} : Lines {});
    }
    EXPECT_FALSE(dialog->RegisterVoiceNeeded());
    EXPECT_FALSE(dialog->IsDirty());
}

TEST_F(SettingsPageTest, AMovedSliderStaysWithItsVoiceAndOnlyESpeakShowsBrowse) {
    dir.Write("e/espeak-data/phontab", "");
    StartPage();
    EXPECT_FALSE(Item(ids::kBrowseEspeak).IsWindowVisible());
    Item(ids::kPitchSlider).SetPosFromUser(80);
    Item(ids::kForeignVoiceList).SelectFromUser(4);
    EXPECT_EQ(Item(ids::kPitchValue).GetWindowText(), L"80");
    EXPECT_EQ(Journal(), (Lines {L"notice 0", L"notice 0"}));
    EXPECT_EQ(Settings().voices[0].pitch, 50) << "reaches the voice at the next data exchange";

    gui.journal.Clear();
    ChooseVoice(1);
    EXPECT_EQ(Page().CurrentVoice(), 1);
    EXPECT_EQ(Settings().voices[0].pitch, 80);
    EXPECT_EQ(Settings().voices[0].foreignVoice, 4);
    EXPECT_EQ(Item(ids::kPitchSlider).GetPos(), 30);
    EXPECT_EQ(Item(ids::kVolumeSlider).GetPos(), 70);
    EXPECT_EQ(Item(ids::kRateSlider).GetPos(), 40);
    EXPECT_EQ(Item(ids::kForeignRateSlider).GetPos(), 60);
    EXPECT_EQ(Item(ids::kForeignVoiceList).GetCurSel(), 2);
    for (auto [label, text] : {std::pair {ids::kPitchValue, L"30"},
                               {ids::kVolumeValue, L"70"},
                               {ids::kRateValue, L"40"},
                               {ids::kForeignRateValue, L"60"}})
        EXPECT_EQ(Item(label).GetWindowText(), text) << label;
    EXPECT_FALSE(Item(ids::kBrowseEspeak).IsWindowVisible());
    EXPECT_TRUE(Journal().empty()) << "choosing a voice is no change";

    // The eSpeak voice without its data: Browse, the message, the flag as it was.
    ChooseVoice(2);
    EXPECT_TRUE(Item(ids::kBrowseEspeak).IsWindowVisible());
    EXPECT_EQ(Journal(), Lines {kNoData});
    EXPECT_EQ(Settings().espeakDirIsValid, 0);
    Settings().espeakDir = dir.File("e");
    gui.journal.Clear();
    ChooseVoice(0);
    ChooseVoice(2);
    EXPECT_TRUE(Journal().empty());
    EXPECT_EQ(Settings().espeakDirIsValid, 1);

    ChooseVoice(0);
    EXPECT_EQ(Item(ids::kPitchSlider).GetPos(), 80);
    EXPECT_EQ(Item(ids::kForeignVoiceList).GetCurSel(), 4);
    EXPECT_EQ(Item(ids::kPitchValue).GetWindowText(), L"80");
}

TEST_F(SettingsPageTest, OnlyTheNameESpeakInThatCaseIsTheESpeakVoice) {
    IniValues values;
    values.thirdVoiceName = "espeak";
    StartPage(values);
    ChooseVoice(2);
    EXPECT_FALSE(Item(ids::kBrowseEspeak).IsWindowVisible());
    EXPECT_TRUE(Journal().empty());
}

TEST_F(SettingsPageTest, ValuesAtTheEndsOfTheirRangesSurviveStartAndOk) {
    for (const char* langId : {"409", "429"}) {
        SCOPED_TRACE(langId);
        IniValues values;
        values.langId = langId;
        values.firstPitch = "100";
        values.diacritics = "0";
        StartPage(values);
        EXPECT_EQ(Item(ids::kPitchSlider).GetPos(), 100);
        EXPECT_EQ(Item(ids::kPitchSlider).GetRangeMax(), 100);
        EXPECT_EQ(Item(ids::kPitchValue).GetWindowText(), L"100");
        EXPECT_EQ(Item(ids::kIgnoreDiacritics).GetCheck(), BST_UNCHECKED);
        Command(ids::kOk);
        EXPECT_TRUE(FileHas("pitch_value=100"));
        EXPECT_TRUE(FileHas("diacritics=0"));
        EXPECT_EQ(Settings().voices[0].pitch, 100);
        TearDown();
    }
}

TEST_F(SettingsPageTest, ListsReadingModeAndDiacriticsInBothLanguages) {
    const struct {
        const char* langId;
        std::wstring digitsItem, languageItem, voiceItem, processItem;
    } cases[] = {
        {"409", L"English", L"Latin American Spanish", L"Adult Female 2", L"Writing"},
        // "In English", "Latin American Spanish", "Adult female 2", "Written"
        {"429", L"\u0628\u0647 \u0627\u0646\u06AF\u0644\u064A\u0633\u064A",
         L"\u0627\u0633\u067E\u0627\u0646\u064A\u0627\u064A\u064A \u0622\u0645\u0631\u064A\u06A9\u0627\u064A\u064A",
         L"\u0632\u0646 \u0628\u0627\u0644\u063A 2", L"\u0646\u0648\u0634\u062A\u0627\u0631\u064A"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.langId);
        IniValues values;
        values.langId = c.langId;
        values.digits = "2";
        values.foreignLanguage = "3";
        values.systemMode = "4";
        values.diacritics = "1";
        StartPage(values);
        ChooseVoice(2); // foreign voice 5
        gui.journal.Clear();
        const auto selected = [this](int id) {
            Control& list = Item(id);
            return list.GetCurSel() < 0 ? std::wstring() : list.Items()[list.GetCurSel()];
        };
        EXPECT_EQ(Item(ids::kDigitsList).GetCount(), 3);
        EXPECT_EQ(Item(ids::kForeignLanguageList).GetCount(), 10);
        EXPECT_EQ(Item(ids::kForeignVoiceList).GetCount(), 8);
        EXPECT_EQ(Item(ids::kProcessModeList).GetCount(), 2);
        EXPECT_EQ(selected(ids::kDigitsList), c.digitsItem);
        EXPECT_EQ(selected(ids::kForeignLanguageList), c.languageItem);
        EXPECT_EQ(selected(ids::kForeignVoiceList), c.voiceItem);
        EXPECT_EQ(selected(ids::kProcessModeList), c.processItem);
        EXPECT_EQ(Item(ids::kIgnoreDiacritics).GetCheck(), BST_CHECKED);
        EXPECT_TRUE(Item(ids::kForeignVoiceList).IsWindowEnabled());

        // A list's new index waits for the next data exchange; the reading
        // mode and the diacritics change at once.
        Item(ids::kDigitsList).SelectFromUser(1);
        EXPECT_EQ(Settings().digits, 2);
        Item(ids::kProcessModeList).SelectFromUser(0);
        EXPECT_EQ(Settings().systemMode, 3);
        EXPECT_EQ(Settings().digits, 1);
        Item(ids::kIgnoreDiacritics).Click();
        EXPECT_EQ(Settings().diacritics, 2);
        Item(ids::kIgnoreDiacritics).Click();
        EXPECT_EQ(Settings().diacritics, 1);
        EXPECT_EQ(Journal(), (Lines {L"notice 0", L"notice 0", L"notice 0", L"notice 0"}));
        TearDown();
    }
}

TEST_F(SettingsPageTest, EveryStoredReadingModeShowsAsNormalButWritten) {
    // The fast modes and the plain normal mode of older files show as normal;
    // only choosing writes the page's own normal, 3.
    const struct {
        const char* stored;
        int index;
    } cases[] = {{"0", 0}, {"1", 0}, {"2", 0}, {"3", 0}, {"4", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        IniValues values;
        values.systemMode = c.stored;
        StartPage(values);
        EXPECT_EQ(Item(ids::kProcessModeList).GetCurSel(), c.index);
        EXPECT_EQ(Settings().systemMode, std::stoi(c.stored));
        TearDown();
    }
}

TEST_F(SettingsPageTest, TheReadingModeHotkeyGoesFromNormalToWrittenAndBack) {
    StartPage();
    const struct {
        int selection;
        int index, mode;
    } cases[] = {{0, 1, 4}, {1, 0, 3}, {-1, 0, 3}};
    for (const auto& c : cases) {
        Item(ids::kProcessModeList).SetCurSel(c.selection);
        Page().ToggleProcessMode();
        EXPECT_EQ(Page().ProcessModeIndex(), c.index) << c.selection;
        EXPECT_EQ(Item(ids::kProcessModeList).GetCurSel(), c.index) << c.selection;
        EXPECT_EQ(Settings().systemMode, c.mode) << c.selection;
    }
    EXPECT_TRUE(Journal().empty());
}

TEST_F(SettingsPageTest, PageUpAndPageDownAreSwappedOnTheSliders) {
    StartPage();
    auto& slider = dynamic_cast<CXSliderCtrl&>(Item(ids::kVolumeSlider));
    const struct {
        WPARAM key;
        int from, to;
    } cases[] = {
        {VK_PRIOR, 50, 60}, {VK_NEXT, 50, 40}, {VK_PRIOR, 95, 100}, {VK_NEXT, 5, 0},  {VK_RIGHT, 50, 51},
        {VK_LEFT, 50, 49},  {VK_UP, 50, 49},   {VK_DOWN, 50, 51},   {VK_HOME, 50, 0}, {VK_END, 50, 100},
    };
    for (const auto& c : cases) {
        slider.SetPos(c.from);
        Message down {&slider, WM_KEYDOWN, c.key, 0};
        EXPECT_TRUE(GuiThread::Current().DispatchInput(down));
        EXPECT_EQ(slider.GetPos(), c.to) << c.key;
        EXPECT_EQ(Item(ids::kVolumeValue).GetWindowText(), std::to_wstring(c.to)) << c.key;
        // The key's release passes as it is.
        Message up {&slider, WM_KEYUP, c.key, 0};
        GuiThread::Current().DispatchInput(up);
        EXPECT_EQ(up.wParam, c.key);
    }
    slider.SetPos(7);
    EXPECT_EQ(slider.GetValueText(), L"7");
}

} // namespace
} // namespace ormandel::fakes
