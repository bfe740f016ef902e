// speak, run as a user runs it from a copy of the build (its programs and
// engine folder linked, the voices registered by speak-setup), with one file
// the Dalo voice reads at its start gone bad in each of the ways
// testing/file_corruptions.h makes: speak either exits non-zero with its
// message, or exits 0 with speech in the WAV file; it never dies of a signal
// or hangs (the test's time limit). The formant database speaks, so that the
// voice's own files decide.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "apps/speak/tests/speak_run.h"
#include "testing/file_corruptions.h"
#include "testing/scratch_dir.h"

namespace {

using kel::testing::Corruption;
using kel::testing::Encoding;

struct SpeakFile {
    const char* name; // under the copy's lib/, or "user/..." / "registry/..." in the scratch folder
    Encoding encoding;
};

void PrintTo(const SpeakFile& f, std::ostream* out) { *out << f.name; }

const SpeakFile kFiles[] = {
    {"settings.xml", Encoding::Utf8},
    {"charmap.bin", Encoding::Binary},
    {"letters.xml", Encoding::Utf8},
    {"lexicon.dat", Encoding::Binary},
    {"precedence.mat", Encoding::Binary},
    {"adjacency.mat", Encoding::Binary},
    {"tokens.xml", Encoding::Utf8},
    {"pos.model", Encoding::Utf8},
    {"ezafe.mdl", Encoding::Utf8},
    {"voices/dalo/Duration.dat", Encoding::Utf8},
    {"voices/dalo/Duration1.mdl", Encoding::Utf8},
    {"voices/dalo/Duration2.mdl", Encoding::Utf8},
    {"voices/dalo/F04.mdl", Encoding::Utf8}, // the pitch tree whose features all of them share
    {"voices/dalo/F07.mdl", Encoding::Utf8},
    {"voices/dalo/Global.dat", Encoding::Utf8},
    {"voices/dalo/voice.ini", Encoding::Utf8},
    {"voices/dalo/mbrola.voice", Encoding::Utf8},
    {"voices/dalo/formant-dalo", Encoding::Utf8},
    {"user/voices.ini", Encoding::Utf8},
    {"user/UserDictionary.dict", Encoding::Utf16},
    {"registry/HKLM.reg", Encoding::Utf8},
};

class CorruptedSpeak : public testing::TestWithParam<SpeakFile> {
protected:
    CorruptedSpeak() {
        const speak_test::ProgramRun setup = speak_test::LinkedBuild(dir_, SPEAK_PROGRAM, KELMORO_RUNTIME_DIR);
        EXPECT_EQ(setup.status, 0) << setup.out;
        // The installed file predicts prosody, so the duration trees are read too.
        EXPECT_NE(dir_.Read("user/voices.ini").find("systemmode=3"), std::string::npos);
        dir_.Write("user/UserDictionary.dict", kel::text::WideToUtf16LeBytes(L"\uFEFFدماوند#damA:vand#Np\r\n"));
        for (const char* name : {"user/voices.ini", "user/UserDictionary.dict", "registry/HKLM.reg"})
            own_[name] = dir_.Read(name);
    }

    std::filesystem::path PathOf(const SpeakFile& f) const {
        return own_.count(f.name) ? dir_.Path() / f.name : dir_.Path() / "lib" / f.name;
    }

    void Restore(const SpeakFile& f) const {
        const std::filesystem::path path = PathOf(f);
        std::filesystem::remove_all(path);
        std::filesystem::remove(path.string() + ".loop");
        if (own_.count(f.name))
            dir_.Write(f.name, own_.at(f.name));
        else
            std::filesystem::create_hard_link(std::filesystem::path(KELMORO_RUNTIME_DIR) / f.name, path);
    }

    kel::testing::ScratchDir dir_ {"speak-corrupted"};
    std::map<std::string, std::string> own_; // the scratch folder's own files, as set up
};

TEST_P(CorruptedSpeak, SpeakExitsWithItsMessageOrSpeaks) {
    const SpeakFile& file = GetParam();
    const std::filesystem::path path = PathOf(file);
    ASSERT_TRUE(std::filesystem::is_regular_file(path)) << file.name << " is there before it goes bad";
    const std::string wav = (dir_.Path() / "out.wav").string();
    const std::string command = "KELMORO_NO_NONFREE=1 " + (dir_.Path() / "bin" / "speak").string() +
                                " --voice Dalo 'کتاب خوب دماوند است.' -o '" + wav + "'";

    for (Corruption c : kel::testing::AllCorruptions()) {
        SCOPED_TRACE(kel::testing::CorruptionName(c));
        Restore(file);
        kel::testing::Corrupt(path, c, file.encoding);
        std::filesystem::remove(wav);

        const speak_test::ProgramRun run = speak_test::RunIn(dir_, command);
        ASSERT_GE(run.status, 0) << "speak ended by a signal:\n" << run.out;
        if (run.status != 0) {
            EXPECT_NE(run.out.find("speak: "), std::string::npos) << "speak says why it failed:\n" << run.out;
            continue;
        }
        std::error_code ec;
        EXPECT_GT(std::filesystem::file_size(wav, ec), 44u + 4410u) << "speak said nothing:\n" << run.out;
    }
}

std::string FileName(const testing::TestParamInfo<SpeakFile>& info) {
    return kel::testing::TestNameOf(info.param.name);
}

INSTANTIATE_TEST_SUITE_P(EveryFileOfTheVoice, CorruptedSpeak, testing::ValuesIn(kFiles), FileName);

} // namespace
