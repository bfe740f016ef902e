// speak and speak-setup from a copy of the build whose installed or per-user
// files the file reader refuses: no regular file (a FIFO, a link to
// /dev/zero, a folder), a link in a loop, larger than its bound, missing,
// empty or malformed. Each is named once, with its path and the reader's
// reason and what is done instead, and the program does that: the voice
// speaks without the file, or says that it does not start.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "apps/speak/tests/speak_run.h"
#include "testing/not_a_file.h"
#include "testing/scratch_dir.h"

namespace {

namespace fs = std::filesystem;
using speak_test::Count;
using speak_test::ProgramRun;

// What is put where a file belongs.
enum class Bad { Fifo, DevZero, Folder, LinkLoop, Missing, Empty, OverBound };

const char* BadName(Bad bad) {
    switch (bad) {
    case Bad::Fifo: return "a FIFO";
    case Bad::DevZero: return "a link to /dev/zero";
    case Bad::Folder: return "a folder";
    case Bad::LinkLoop: return "a link in a loop";
    case Bad::Missing: return "missing";
    case Bad::Empty: return "empty";
    case Bad::OverBound: return "over its bound";
    }
    return "";
}

// The reader's reason for it; bound is the file's bound in MB.
std::string Reason(Bad bad, int bound) {
    switch (bad) {
    case Bad::Fifo: return kel::testing::NotAFileReason(kel::testing::NotAFile::Fifo);
    case Bad::DevZero: return kel::testing::NotAFileReason(kel::testing::NotAFile::DevZero);
    case Bad::Folder: return kel::testing::NotAFileReason(kel::testing::NotAFile::Folder);
    case Bad::LinkLoop: return "Too many levels of symbolic links";
    case Bad::Missing: return "No such file or directory";
    case Bad::Empty: return "it is empty";
    case Bad::OverBound: return "it is larger than " + std::to_string(bound) + " MB";
    }
    return "";
}

void Make(const fs::path& path, Bad bad, int bound) {
    std::error_code ec;
    fs::remove_all(path, ec);
    switch (bad) {
    case Bad::Fifo: ASSERT_TRUE(kel::testing::MakeNotAFile(path, kel::testing::NotAFile::Fifo)); break;
    case Bad::DevZero: ASSERT_TRUE(kel::testing::MakeNotAFile(path, kel::testing::NotAFile::DevZero)); break;
    case Bad::Folder: ASSERT_TRUE(kel::testing::MakeNotAFile(path, kel::testing::NotAFile::Folder)); break;
    case Bad::LinkLoop: fs::create_symlink(path.filename(), path); break;
    case Bad::Missing: break;
    case Bad::Empty: std::ofstream(path, std::ios::binary).flush(); break;
    // A sparse file: its size alone is over the bound.
    case Bad::OverBound:
        std::ofstream(path, std::ios::binary).flush();
        ASSERT_EQ(::truncate(path.c_str(), (static_cast<off_t>(bound) << 20) + 1), 0);
        break;
    }
}

class RefusedFiles : public testing::Test {
protected:
    static void SetUpTestSuite() {
        dir_ = new kel::testing::ScratchDir("speak-refused-files");
        const ProgramRun setup = speak_test::LinkedBuild(*dir_, SPEAK_PROGRAM, KELMORO_RUNTIME_DIR);
        ASSERT_EQ(setup.status, 0) << setup.out;
        for (const char* name : {"registry/HKLM.reg", "registry/HKCR.reg", "user/voices.ini"})
            own_.emplace_back(name, dir_->Read(name));
    }
    static void TearDownTestSuite() {
        delete dir_;
        dir_ = nullptr;
    }

    // Puts name (a file of the copy, "lib/..." or the user's) back as it was.
    static void Restore(const std::string& name) {
        const fs::path path = dir_->Path() / name;
        std::error_code ec;
        fs::remove_all(path, ec);
        for (const auto& [own, bytes] : own_)
            if (own == name) return (void)dir_->Write(name, bytes);
        if (name.rfind("lib/", 0) == 0) fs::create_hard_link(fs::path(KELMORO_RUNTIME_DIR) / name.substr(4), path);
    }
    // A program of the copy with arguments; a read that blocks ends in exit 124.
    static ProgramRun Run(const std::string& program, const std::string& arguments) {
        fs::remove(dir_->Path() / "out.wav");
        return speak_test::RunIn(*dir_, "KELMORO_NO_NONFREE=1 timeout 60 " + (dir_->Path() / "bin" / program).string() +
                                            " " + arguments);
    }
    static ProgramRun Speak(const std::string& arguments = "") {
        return Run("speak", arguments + " -o '" + (dir_->Path() / "out.wav").string() + "' 'کتاب خوب است.'");
    }
    static bool SpokeAudio() {
        std::error_code ec;
        return fs::file_size(dir_->Path() / "out.wav", ec) > 44 + 4410;
    }
    static std::string Path(const std::string& name) { return (dir_->Path() / name).string(); }

    struct Row {
        std::string file; // in the scratch folder
        Bad bad;
        int bound;           // MB
        std::string program; // "speak", "speak --list-voices", "speak-setup"
        int status;          // and with 0 from speak, audio
        // Said once: "<before><path> cannot be read: <reason><after>".
        std::string before, after;
    };

    static void Check(const Row& r) {
        SCOPED_TRACE(r.file + " " + BadName(r.bad) + ", " + r.program);
        Make(dir_->Path() / r.file, r.bad, r.bound);
        const ProgramRun run = r.program == "speak"         ? Speak()
                               : r.program == "speak-setup" ? Run("speak-setup", "")
                                                            : Run("speak", r.program.substr(r.program.find(' ') + 1));
        const bool audio = SpokeAudio();
        Restore(r.file);
        EXPECT_EQ(run.signal, 0) << run.out;
        EXPECT_EQ(run.status, r.status) << run.out;
        const std::string message = r.before + Path(r.file) + " cannot be read: " + Reason(r.bad, r.bound) + r.after;
        EXPECT_EQ(Count(run.out, message), 1u) << "wanted once: " << message << "\nsaid:\n" << run.out;
        if (r.program == "speak" && r.status == 0) {
            EXPECT_TRUE(audio) << run.out;
        }
    }

    static kel::testing::ScratchDir* dir_;
    static std::vector<std::pair<std::string, std::string>> own_;
};

kel::testing::ScratchDir* RefusedFiles::dir_ = nullptr;
std::vector<std::pair<std::string, std::string>> RefusedFiles::own_;

// Without its registry store no voice can be found; the store is neither
// read as an empty one nor written over.
TEST_F(RefusedFiles, ARegistryStoreIsNamedWithItsReasonAndNoVoiceStarts) {
    const std::string list = "speak: the registry store ";
    for (Bad bad : {Bad::Fifo, Bad::DevZero, Bad::Folder, Bad::LinkLoop, Bad::OverBound})
        Check({"registry/HKLM.reg", bad, 16, "speak --list-voices", 1, list, "; no voice can be listed\n"});
    Check({"registry/HKLM.reg", Bad::Fifo, 16, "speak", 1, list, "; no voice can be found in it\n"});
    Check({"registry/HKCR.reg", Bad::Fifo, 16, "speak", 1, list, "; the voice's engine class {"});
}

// A prosody tree the voice cannot do without stops its start, named; a
// Global.dat is only a voice's tuning: the defaults stand in, said.
TEST_F(RefusedFiles, AVoicesProsodyFileIsNamedWithItsReasonAndWhatStandsIn) {
    for (Bad bad : {Bad::Fifo, Bad::Folder, Bad::Missing})
        Check({"lib/voices/dalo/F01.mdl", bad, 4, "speak", 1, "dravik: Load: ",
               "; the text analysis does not start (Error(CDecisionTree::LoadTreeFromFile): I can't open the "
               "specified file)\n"});
    for (Bad bad : {Bad::Fifo, Bad::DevZero, Bad::Folder, Bad::Empty, Bad::Missing, Bad::OverBound})
        Check({"lib/voices/dalo/Global.dat", bad, 4, "speak", 0,
               "dravik: ", "; the default prosody settings are used.\n"});
}

// The user's own files: each left as it is and named, the rest goes on.
TEST_F(RefusedFiles, AUsersFileIsNamedWithItsReasonAndLeftAsItIs) {
    for (Bad bad : {Bad::Fifo, Bad::DevZero})
        Check({"user/voices.ini", bad, 4, "speak-setup", 0, "speak-setup: ",
               "; the eSpeak voice is not added to it, and the voices speak with the installed settings.\n"});
    Check({"user/ExpertDictionaryList.xml", Bad::LinkLoop, 1, "speak", 0,
           "dravik: ", "; no expert dictionary is loaded.\n"});
    dir_->Write("user/ExpertDictionaryList.xml",
                "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\r\n<root>\r\n\t<Dictionary FilePath=\"loop.dict\" "
                "IsActive=\"true\" >Loop</Dictionary>\r\n</root>");
    Check({"user/loop.dict", Bad::LinkLoop, 32, "speak", 0,
           "dravik: ", "; the expert dictionary \"Loop\" is left out.\n"});
    Check({"user/loop.dict", Bad::Missing, 32, "speak", 0,
           "dravik: ", "; the expert dictionary \"Loop\" is left out.\n"});
    fs::remove(dir_->Path() / "user/ExpertDictionaryList.xml");
}

} // namespace
