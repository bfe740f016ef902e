// The table of installed voices: the shipped voice folders as the build lays
// them out beside the engine, and folders that cannot be read.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "dravik/dravik.h"
#include "engines/settings/espeak_voice_token.h"
#include "engines/settings/voice_table.h"
#include "platform/text/utf.h"
#include "testing/not_a_file.h"
#include "testing/scratch_dir.h"

using kel::voices::VoiceKind;
using kel::voices::VoiceTable;

namespace {

const std::string kRuntime = KELMORO_RUNTIME_DIR;

bool IsFile(const std::wstring& path) { return std::filesystem::is_regular_file(kel::text::WideToUtf8(path)); }

} // namespace

TEST(VoiceTable, ShippedVoicesAreWholeAndAgreeWithTheAnalysis) {
    VoiceTable table = VoiceTable::Read(kel::text::Utf8ToWide(kRuntime) + L"/");
    EXPECT_TRUE(table.Problems().empty()) << table.Problems().front();
    ASSERT_EQ(table.Voices().size(), 3u);
    std::set<std::wstring> names, tokens, databases;
    std::set<int32_t> indexes;
    for (const auto& v : table.Voices()) {
        SCOPED_TRACE(kel::text::WideToUtf8(v.name));
        EXPECT_TRUE(names.insert(v.name).second);
        EXPECT_TRUE(tokens.insert(v.token).second);
        EXPECT_TRUE(databases.insert(v.mbrola).second);
        EXPECT_TRUE(indexes.insert(v.index).second);
        EXPECT_TRUE(v.gender == L"Male" || v.gender == L"Female");
        EXPECT_TRUE(IsFile(v.DatabasePath()));
        // No file of ours is named like a real MBROLA database.
        EXPECT_NE(v.database, v.mbrola);
        if (v.kind == VoiceKind::Diphone) {
            EXPECT_TRUE(IsFile(v.folder + L"Duration.dat"));
            EXPECT_TRUE(IsFile(v.folder + L"Global.dat"));
        }
    }
    const auto* dalo = table.FindByName(L"Dalo");
    const auto* feru = table.FindByName(L"Feru");
    const auto* espeak = table.FindByName(L"ESpeak");
    ASSERT_TRUE(dalo && feru && espeak);
    EXPECT_EQ(dalo->index, 0);
    EXPECT_EQ(feru->index, 1);
    EXPECT_EQ(espeak->kind, VoiceKind::Espeak);
    EXPECT_EQ(espeak->index, DRAVIK_VOICE_ESPEAK);
    EXPECT_EQ(table.FindByMbrola(L"ir1"), dalo);
    // The eSpeak voice's section names the token its registration writes.
    const kel::sapi::VoiceTokenInfo& token = kel::voices::EspeakVoiceToken();
    EXPECT_EQ(espeak->token, token.name);
    EXPECT_EQ(espeak->name, L"ESpeak");
    for (const auto& [name, value] : token.values) {
        if (name == L"Voice") {
            EXPECT_EQ(espeak->mbrola, value);
        }
    }
    for (const auto& [name, value] : token.attributes) {
        if (name == L"Gender") {
            EXPECT_EQ(espeak->gender, value);
        }
    }
    EXPECT_EQ(table.FindByName(L"dalo"), nullptr) << "names are case-sensitive";

    // settings.xml names the prosody folders of the indexes 0 and 1.
    std::ifstream in(kRuntime + "/settings.xml");
    const std::string settings((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto folderName = [](const kel::voices::VoiceFolder& v) {
        return std::filesystem::path(kel::text::WideToUtf8(v.folder)).parent_path().filename().string();
    };
    EXPECT_NE(settings.find("<voice1>voices/" + folderName(*dalo) + "</voice1>"), std::string::npos);
    EXPECT_NE(settings.find("<voice2>voices/" + folderName(*feru) + "</voice2>"), std::string::npos);
}

TEST(VoiceTable, FoldersThatCannotBeReadAreLeftOutNamingTheFileTheKeyTheValueAndWhatItMayBe) {
    kel::testing::ScratchDir dir("voice-table");
    const std::string good =
        "[voice]\nname=Good\ntoken=T-Good\ngender=Female\nindex=1\nkind=diphone\nmbrola=xx1\ndatabase=db\n";
    auto with = [&](const std::string& from, const std::string& to) {
        std::string text = good;
        text.replace(text.find(from), from.size(), to);
        return text;
    };
    const struct {
        const char* folder;
        std::string text;
        std::string why; // after the file's path
    } cases[] = {
        {"a-index-99", with("index=1", "index=99"), ": index=99 is no index (a diphone voice's index is 0 or 1)"},
        {"b-index-words", with("index=1", "index=many"),
         ": index=many is no index (a diphone voice's index is 0 or 1)"},
        // The eSpeak voice's phoneme forms would reach MBROLA.
        {"c-index-2", with("index=1", "index=2"), ": index=2 is no index (a diphone voice's index is 0 or 1)"},
        {"d-espeak-index-0", with("kind=diphone", "kind=espeak"),
         ": index=1 is no index (the eSpeak voice's index is 2)"},
        {"e-kind-junk", with("kind=diphone", "kind=junk"), ": kind=junk is no kind (diphone or espeak)"},
        {"f-empty", "", ": name is missing (the voice's voices.ini en-name); token is missing"},
        {"g-no-database", with("database=db\n", ""),
         ": database is missing (the file of its folder that libmbrola opens)"},
    };
    for (const auto& c : cases) dir.Write(std::string("engine/voices/") + c.folder + "/voice.ini", c.text);
    dir.Write("engine/voices/h-good/voice.ini", good);
    dir.Write("engine/voices/i-nothing/readme.txt", "no descriptor here");
    ASSERT_TRUE(kel::testing::MakeNotAFile(dir.Path() / "engine/voices/h2-fifo/voice.ini", kel::testing::NotAFile::Fifo));
    VoiceTable table = VoiceTable::Read(dir.File("engine/"));
    ASSERT_EQ(table.Voices().size(), 1u);
    EXPECT_EQ(table.Voices()[0].name, L"Good");
    EXPECT_EQ(table.Voices()[0].index, 1);
    EXPECT_EQ(table.Voices()[0].DatabasePath(), dir.File("engine/voices/h-good/db"));
    ASSERT_EQ(table.Problems().size(), std::size(cases) + 2);
    for (size_t i = 0; i < std::size(cases); ++i) {
        const std::string file = (dir.Path() / "engine/voices" / cases[i].folder / "voice.ini").string();
        EXPECT_EQ(table.Problems()[i].rfind(file + cases[i].why, 0), 0u) << table.Problems()[i];
    }
    EXPECT_NE(table.Problems().back().find("i-nothing/voice.ini is missing"), std::string::npos);
    EXPECT_NE(table.Problems()[std::size(cases)].find("h2-fifo/voice.ini cannot be read: it is a FIFO, not a regular file"),
              std::string::npos);

    EXPECT_TRUE(VoiceTable::Read(dir.File("nowhere/")).Voices().empty());
}
