#include "platform/files/temporary_file.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "testing/gone_process.h"
#include "testing/scratch_dir.h"

namespace fs = std::filesystem;
using kel::testing::GonePid;

// Only the temporary names of the one target are looked at, and of those
// only the files whose writers are gone go.
TEST(TemporaryFiles, AStaleFileOfTheTargetGoesAndEveryOtherStays) {
    kel::testing::ScratchDir dir("temporary-files");
    const std::string target = (dir.Path() / "out.wav").string();
    const std::string gone = std::to_string(GonePid());
    // A live writer: this test's parent process.
    const std::string live = std::to_string(::getppid());
    const struct Row {
        std::string name;
        bool stays;
    } rows[] = {
        {"out.wav." + gone + ".tmp", false},     {"out.wav." + gone + "-3.tmp", false},
        {"out.wav." + live + ".tmp", true},      {"out.wav." + std::to_string(::getpid()) + ".tmp", true},
        {"out.wav." + gone + ".tmp.kept", true}, {"out.wav." + gone + "-.tmp", true},
        {"out.wav.x" + gone + ".tmp", true},     {"out.wav.99999999999.tmp", true},
        {"other.wav." + gone + ".tmp", true},    {"out.wav", true},
    };
    for (const Row& r : rows) dir.Write(r.name, "x");
    // A folder and a link at a stale name are no files of a writer.
    const std::string gone2 = std::to_string(GonePid());
    fs::create_directory(dir.Path() / ("out.wav." + gone2 + ".tmp"));
    fs::create_symlink("out.wav", dir.Path() / ("out.wav." + gone2 + "-1.tmp"));
    // Held locked: a writer whose pid is not one of this pid namespace.
    const std::string lockedName = "out.wav." + std::to_string(GonePid()) + ".tmp";
    dir.Write(lockedName, "x");
    const int locked = ::open((dir.Path() / lockedName).c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(locked, 0);
    ASSERT_EQ(::flock(locked, LOCK_EX), 0);

    kel::files::RemoveStaleTemporaryFiles(target);
    for (const Row& r : rows) EXPECT_EQ(fs::exists(dir.Path() / r.name), r.stays) << r.name;
    EXPECT_TRUE(fs::is_directory(dir.Path() / ("out.wav." + gone2 + ".tmp")));
    EXPECT_TRUE(fs::is_symlink(dir.Path() / ("out.wav." + gone2 + "-1.tmp")));
    EXPECT_TRUE(fs::exists(dir.Path() / lockedName)) << "a file held locked stays";
    ::close(locked);
    kel::files::RemoveStaleTemporaryFiles(target);
    EXPECT_FALSE(fs::exists(dir.Path() / lockedName)) << "and goes once its writer lets it go";

    // A target given without a folder is looked for in the current one.
    const fs::path kept = fs::current_path();
    fs::current_path(dir.Path());
    dir.Write("out.wav." + gone + ".tmp", "x");
    kel::files::RemoveStaleTemporaryFiles("out.wav");
    EXPECT_FALSE(fs::exists(dir.Path() / ("out.wav." + gone + ".tmp")));
    fs::current_path(kept);
    kel::files::RemoveStaleTemporaryFiles((dir.Path() / "no-such-folder" / "out.wav").string());
}

// The new file is this process's own: one left at its name is replaced, it
// has the mode asked for, and it is held locked while it is open, so no
// later writer removes it.
TEST(TemporaryFiles, ANewFileIsCreatedLockedUnderThisProcesssName) {
    kel::testing::ScratchDir dir("temporary-create");
    const std::string target = (dir.Path() / "HKLM.reg").string();
    std::string name;
    dir.Write("HKLM.reg." + std::to_string(::getpid()) + ".tmp", "left by an earlier process of this pid");
    const mode_t mask = ::umask(022);
    const int fd = kel::files::CreateTemporaryFile(target, 0640, name);
    ::umask(mask);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(name, kel::files::TemporaryName(target));
    EXPECT_EQ(name, target + "." + std::to_string(::getpid()) + ".tmp");
    struct stat st {};
    ASSERT_EQ(::fstat(fd, &st), 0);
    EXPECT_EQ(st.st_size, 0) << "a new file, not the one left there";
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    const int other = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(other, 0);
    EXPECT_NE(::flock(other, LOCK_EX | LOCK_NB), 0) << "held locked";
    ::close(other);
    ::close(fd);

    EXPECT_LT(kel::files::CreateTemporaryFile((dir.Path() / "no/such/HKLM.reg").string(), 0600, name), 0);
    EXPECT_EQ(errno, ENOENT);
}
