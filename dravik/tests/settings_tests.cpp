#include <gtest/gtest.h>

#include "dravik/shared/error/error.h"
#include "dravik/shared/settings/settings.h"
#include "dravik/shared/settings/xml_settings.h"
#include "dravik/tests/dravik_fixture.h"

using Dravik::CSettings;

TEST(Settings, DefaultsBeforeAnyOption) {
    CSettings s;
    EXPECT_EQ(s.digits, 0);
    EXPECT_EQ(s.punctuationMode, 1);
    EXPECT_EQ(s.templateActive, 2);
    EXPECT_EQ(s.diacritics, 0);
    EXPECT_EQ(s.lexiconFlags, 0u);
    EXPECT_EQ(s.punctuationMask1 | s.punctuationMask2 | s.punctuationMask3, 0u);
    EXPECT_EQ(s.callback, nullptr);
    EXPECT_EQ(s.callbackContext, nullptr);
    EXPECT_EQ(s.pipelineFlags, 1u);
    EXPECT_EQ(s.he2noqte, 1);
}

TEST(Settings, ItemsByPositionInTheirFolders) {
    // A thirteenth item and a comment among the items change nothing.
    dravik_test::DravikFolder folder("settings", 13);
    CSettings s;
    s.Load(folder.settingsPath);
    const std::wstring install = folder.InstallFolder();
    EXPECT_EQ(s.folder, install);
    EXPECT_EQ(s.charMapPath, install + L"charmap.bin");
    EXPECT_EQ(s.lettersPath, install + L"letters.xml");
    EXPECT_EQ(s.lexiconPath, install + L"lexicon.dat");
    EXPECT_EQ(s.matrixPath1, install + L"precedence.mat");
    EXPECT_EQ(s.matrixPath2, install + L"adjacency.mat");
    EXPECT_EQ(s.delimiterTokensPath, install + L"tokens.xml");
    EXPECT_EQ(s.ezafeTreePath, install + L"ezafe.mdl");
    EXPECT_EQ(s.posModelPath, install + L"pos.model");
    EXPECT_EQ(s.ltsModelPath, install + L"lts.model");
    // The user dictionary is the user's, wherever the installation lies.
    EXPECT_EQ(s.userLexiconPath, folder.dir.Folder() + L"user/UserDictionary.dict");
    EXPECT_EQ(s.logPath, folder.dir.Folder() + L"temp/_DravikLogger.txt");
    EXPECT_EQ(s.GetProsodyFolders(),
              (std::vector<std::wstring> {install, install + L"voices/v1", install + L"voices/v2"}));
}

TEST(Settings, UnreadableDocumentsAreRefusedWithAClearText) {
    dravik_test::DravikFolder folder("settings-bad");
    struct Case {
        const char* name;
        const char* content;
        const char* expect;
    } cases[] = {
        {"missing.xml", nullptr, "can not load settings document"},
        {"broken.xml", "<settings><paths><a>x</a>", "can not load settings document"},
        {"short.xml", "<settings><paths><a>x</a><b>y</b></paths></settings>", "lists 2 items, 12 are needed"},
        {"empty.xml", "<settings/>", "lists 0 items"},
    };
    for (const auto& c : cases) {
        std::wstring path = c.content ? folder.dir.Write(c.name, c.content) : folder.dir.File(c.name);
        CSettings s;
        try {
            s.Load(path);
            ADD_FAILURE() << c.name << " was accepted";
        } catch (const Dravik::CError& error) {
            const std::string text = error.what();
            EXPECT_EQ(text.rfind("Error(CSettings::Load): ", 0), 0u) << text;
            EXPECT_NE(text.find(c.expect), std::string::npos) << text;
        }
    }
}

TEST(Settings, SettingsProgramReaderTakesTheLettersDocument) {
    dravik_test::DravikFolder folder("xmlsettings");
    Dravik::CXmlSettings s;
    s.Load(folder.settingsPath);
    EXPECT_EQ(s.folder, folder.InstallFolder());
    EXPECT_EQ(s.lettersPath, folder.InstallFolder() + L"letters.xml");
    Dravik::CXmlSettings missing;
    EXPECT_THROW(missing.Load(folder.dir.File("none.xml")), Dravik::CError);
}
