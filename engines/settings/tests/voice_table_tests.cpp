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

TEST(VoiceTable, FoldersThatCannotBeReadAreLeftOutWithTheReason) {
    kel::testing::ScratchDir dir("voice-table");
    dir.Write("engine/voices/good/voice.ini",
              "[voice]\nname=Good\ntoken=T-Good\ngender=Female\nindex=1\nkind=diphone\nmbrola=xx1\ndatabase=db\n");
    dir.Write("engine/voices/no-index/voice.ini",
              "[voice]\nname=A\ntoken=T-A\ngender=Male\nindex=many\nkind=diphone\nmbrola=xx2\ndatabase=db\n");
    dir.Write("engine/voices/no-kind/voice.ini",
              "[voice]\nname=B\ntoken=T-B\ngender=Male\nindex=2\nkind=robot\nmbrola=xx3\n");
    dir.Write("engine/voices/empty/readme.txt", "no descriptor here");
    VoiceTable table = VoiceTable::Read(dir.File("engine/"));
    ASSERT_EQ(table.Voices().size(), 1u);
    EXPECT_EQ(table.Voices()[0].name, L"Good");
    EXPECT_EQ(table.Voices()[0].index, 1);
    EXPECT_EQ(table.Voices()[0].DatabasePath(), dir.File("engine/voices/good/db"));
    ASSERT_EQ(table.Problems().size(), 3u);
    EXPECT_NE(table.Problems()[0].find("empty/voice.ini is missing"), std::string::npos) << table.Problems()[0];
    EXPECT_NE(table.Problems()[1].find("index"), std::string::npos) << table.Problems()[1];
    EXPECT_NE(table.Problems()[2].find("database, kind"), std::string::npos) << table.Problems()[2];

    EXPECT_TRUE(VoiceTable::Read(dir.File("nowhere/")).Voices().empty());
}
