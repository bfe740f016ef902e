// A Dalo voice started in an engine folder laid out as the build installs it
// (the real analysis library and its data), with one file the start reads gone
// bad in each of the ways testing/file_corruptions.h makes: the start either
// fails, or the voice speaks. A file the voice must have that is empty or
// cannot be read at all always fails it; the user's settings and dictionaries
// never do. The formant database speaks, so that the voice's own files decide.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "dravik/tests/dravik_fixture.h"
#include "engines/sembrel/engine/tests/speaking_fixture.h"
#include "platform/mbrola/tests/audio_measure.h"
#include "platform/win/message_box.h"
#include "testing/file_corruptions.h"

namespace {

using kel::testing::Corruption;
using kel::testing::Encoding;

enum class Need {
    Required, // the voice does not start without it
    Prosody,  // a voice's model: one that cannot be opened is passed over as a missing one
    Optional, // the voice starts and speaks whatever happened to it
    Either,   // the voice may start or not; it never crashes
};

struct StartFile {
    const char* name; // under the engine folder, or "user/..." in the per-user folder
    Encoding encoding;
    Need need;
};

void PrintTo(const StartFile& f, std::ostream* out) { *out << f.name; }

// What a diphone voice reads when it starts with predicted prosody. The
// letter-to-sound model is left out: the engine's first start never asks for it.
const StartFile kFiles[] = {
    {"settings.xml", Encoding::Utf8, Need::Required},
    {"charmap.bin", Encoding::Binary, Need::Required},
    {"letters.xml", Encoding::Utf8, Need::Required},
    {"lexicon.dat", Encoding::Binary, Need::Required},
    {"precedence.mat", Encoding::Binary, Need::Required},
    {"adjacency.mat", Encoding::Binary, Need::Required},
    {"tokens.xml", Encoding::Utf8, Need::Required},
    {"pos.model", Encoding::Utf8, Need::Required},
    {"voices/dalo/Duration.dat", Encoding::Utf8, Need::Prosody},
    {"voices/dalo/Duration1.mdl", Encoding::Utf8, Need::Prosody},
    {"voices/dalo/Duration2.mdl", Encoding::Utf8, Need::Prosody},
    {"voices/dalo/Global.dat", Encoding::Utf8, Need::Optional},
    {"voices/dalo/voice.ini", Encoding::Utf8, Need::Either},
    {"voices/dalo/mbrola.voice", Encoding::Utf8, Need::Either},
    {"voices/dalo/formant-dalo", Encoding::Utf8, Need::Either},
    {"user/voices.ini", Encoding::Utf8, Need::Optional},
    {"user/UserDictionary.dict", Encoding::Utf16, Need::Optional},
    {"user/ExpertDictionaryList.xml", Encoding::Utf8, Need::Optional},
    {"user/medical.dict", Encoding::Utf16, Need::Optional},
};

class CorruptedStart : public testing::TestWithParam<StartFile> {
protected:
    CorruptedStart() {
        setenv("KELMORO_NO_NONFREE", "1", 1);
        setenv("XDG_STATE_HOME", (dir_.Path() / "state").c_str(), 1);
        kel::testing::LinkedCopy(KELMORO_RUNTIME_DIR, engine_);
        for (const auto& [name, bytes] : UserFiles()) dir_.Write(name, bytes);
        previousSink_ = kel::win::SetMessageSink([](const kel::win::ShownMessage&) {});
    }
    ~CorruptedStart() override { kel::win::SetMessageSink(previousSink_); }

    // The user's settings (predicted prosody, so that the duration trees are
    // read), dictionaries and their list.
    static std::map<std::string, std::string> UserFiles() {
        return {{"user/voices.ini", "[general]\nsystemmode=3\n[voice0]\ntoken-id=Kelmoro3-Dalo\nen-name=Dalo\n"},
                {"user/UserDictionary.dict", kel::text::WideToUtf16LeBytes(L"\uFEFFدماوند#damA:vand#Np\r\n")},
                {"user/medical.dict", kel::text::WideToUtf16LeBytes(L"سرم#serom#Nc-s\r\n")},
                {"user/ExpertDictionaryList.xml",
                 "<root><Dictionary FilePath=\"medical.dict\" IsActive=\"true\">پزشکی</Dictionary></root>"}};
    }

    std::filesystem::path PathOf(const StartFile& f) const {
        const std::string name = f.name;
        return name.rfind("user/", 0) == 0 ? dir_.Path() / name : engine_ / name;
    }

    void Restore(const StartFile& f) const {
        const std::filesystem::path path = PathOf(f);
        std::filesystem::remove_all(path);
        std::filesystem::remove(path.string() + ".loop");
        const auto user = UserFiles();
        if (user.count(f.name))
            dir_.Write(f.name, user.at(f.name));
        else
            std::filesystem::create_hard_link(std::filesystem::path(KELMORO_RUNTIME_DIR) / f.name, path);
    }

    // The per-user and temporary folders; the engine folder is linked beside them.
    dravik_test::DravikFolder folder_ {"sembrel-corrupted"};
    const kel::testing::ScratchDir& dir_ = folder_.dir;
    std::filesystem::path engine_ = dir_.Path() / "engine";

private:
    kel::win::MessageSink previousSink_;
};

TEST_P(CorruptedStart, TheVoiceDoesNotStartOrSpeaks) {
    const StartFile& file = GetParam();
    const std::filesystem::path path = PathOf(file);
    ASSERT_TRUE(std::filesystem::is_regular_file(path)) << "the build installs " << file.name;
    const std::wstring folder = kel::text::Utf8ToWide(engine_.string()) + L"/";

    for (Corruption c : kel::testing::AllCorruptions()) {
        SCOPED_TRACE(kel::testing::CorruptionName(c));
        Restore(file);
        kel::testing::Corrupt(path, c, file.encoding);

        sembrel_test::Speaker speaker(folder, sembrel_test::kDaloToken, L"ir1", sembrel::HostMode::Other);
        const bool unreadable = kel::testing::Unreadable(c);
        if (file.need == Need::Optional) {
            EXPECT_TRUE(speaker.started) << "the voice starts without " << file.name;
        } else if ((file.need == Need::Required && (unreadable || c == Corruption::Empty)) ||
                   (file.need == Need::Prosody && c == Corruption::Empty)) {
            EXPECT_FALSE(speaker.started) << "the voice cannot start without " << file.name;
        }
        if (!speaker.started) continue;
        const sembrel_test::Spoken spoken = speaker.SpeakText(L"کتاب خوب دماوند است.");
        EXPECT_GT(kel::testing::Peak(spoken.samples), 1000) << "a voice that started speaks";
    }
}

std::string FileName(const testing::TestParamInfo<StartFile>& info) {
    return kel::testing::TestNameOf(info.param.name);
}

INSTANTIATE_TEST_SUITE_P(EveryFileOfTheStart, CorruptedStart, testing::ValuesIn(kFiles), FileName);

} // namespace
