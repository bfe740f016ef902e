#include "platform/files/temporary_file.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "platform/text/utf.h"
#include "testing/gone_process.h"
#include "testing/scratch_dir.h"

namespace fs = std::filesystem;
using kel::files::TemporaryName;
using kel::testing::GonePid;

namespace {

std::string NameOf(const std::string& path) { return fs::path(path).filename().string(); }

} // namespace

// Only what a writer of the one target made goes, once the writer is gone;
// a user's file stays whatever it is named, one named as the writers of an
// earlier build named theirs too.
TEST(TemporaryFiles, AStaleFileOfTheTargetGoesAndEveryOtherStays) {
    kel::testing::ScratchDir dir("temporary-files");
    const std::string target = (dir.Path() / "out.wav").string();
    const pid_t gone = GonePid();
    const std::string goneText = std::to_string(gone);
    // A live writer: this test's parent process.
    const pid_t live = ::getppid();
    const std::string left = NameOf(TemporaryName(target, gone, 0));
    const struct Row {
        std::string name;
        bool stays;
    } rows[] = {
        {left, false},
        {NameOf(TemporaryName(target, gone, 3)), false},
        {NameOf(TemporaryName(target, live, 0)), true},
        {NameOf(TemporaryName(target, ::getpid(), 0)), true},
        {NameOf(TemporaryName((dir.Path() / "other.wav").string(), gone, 0)), true},
        // Named as a writer would name it, but for another pid or n than its check says.
        {".out.wav." + goneText + "-0.0123456789abcdef.tmp", true},
        {left.substr(0, left.size() - 4) + ".tmp.kept", true},
        {left.substr(1), true},
        // A user's own files named like an earlier build's leftovers.
        {"out.wav." + goneText + ".tmp", true},
        {"out.wav." + goneText + "-1.tmp", true},
        {"out.wav.99999-1.tmp", true},
        {"out.wav", true},
    };
    for (const Row& r : rows) dir.Write(r.name, "x");
    // A folder, a link, a file with another link and another user's file at
    // stale names are no files a writer left.
    const pid_t gone2 = GonePid();
    const std::string folder = NameOf(TemporaryName(target, gone2, 0)), link = NameOf(TemporaryName(target, gone2, 1)),
                      linked = NameOf(TemporaryName(target, gone2, 2));
    fs::create_directory(dir.Path() / folder);
    fs::create_symlink("out.wav", dir.Path() / link);
    dir.Write(linked, "x");
    fs::create_hard_link(dir.Path() / linked, dir.Path() / "kept.wav");
    std::string others;
    if (::geteuid() == 0) {
        others = NameOf(TemporaryName(target, gone2, 4));
        dir.Write(others, "x");
        ASSERT_EQ(::chown((dir.Path() / others).c_str(), 65534, 65534), 0);
    }
    // Held locked: a writer whose pid is not one of this pid namespace.
    const std::string lockedName = NameOf(TemporaryName(target, GonePid(), 0));
    dir.Write(lockedName, "x");
    const int locked = ::open((dir.Path() / lockedName).c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(locked, 0);
    ASSERT_EQ(::flock(locked, LOCK_EX), 0);

    kel::files::RemoveStaleTemporaryFiles(target);
    for (const Row& r : rows) EXPECT_EQ(fs::exists(dir.Path() / r.name), r.stays) << r.name;
    EXPECT_TRUE(fs::is_directory(dir.Path() / folder));
    EXPECT_TRUE(fs::is_symlink(dir.Path() / link));
    EXPECT_TRUE(fs::exists(dir.Path() / linked));
    if (!others.empty()) {
        EXPECT_TRUE(fs::exists(dir.Path() / others)) << "another user's file";
    }
    EXPECT_TRUE(fs::exists(dir.Path() / lockedName)) << "a file held locked stays";
    ::close(locked);
    kel::files::RemoveStaleTemporaryFiles(target);
    EXPECT_FALSE(fs::exists(dir.Path() / lockedName)) << "and goes once its writer lets it go";

    // A target given without a folder is looked for in the current one.
    const fs::path kept = fs::current_path();
    fs::current_path(dir.Path());
    dir.Write(left, "x");
    kel::files::RemoveStaleTemporaryFiles("out.wav");
    EXPECT_FALSE(fs::exists(dir.Path() / left));
    fs::current_path(kept);
    kel::files::RemoveStaleTemporaryFiles((dir.Path() / "no-such-folder" / "out.wav").string());
}

// The new file is this process's own: hidden beside the target, it has the
// mode asked for and is held locked while it is open, so no later writer
// removes it. A file at its name is no reason to remove anything: the next
// name is taken.
TEST(TemporaryFiles, ANewFileIsCreatedLockedUnderANameOfItsOwn) {
    kel::testing::ScratchDir dir("temporary-create");
    const std::string target = (dir.Path() / "HKLM.reg").string();
    const std::string taken = TemporaryName(target, ::getpid(), 0);
    EXPECT_EQ(NameOf(taken).rfind(".HKLM.reg." + std::to_string(::getpid()) + "-0.", 0), 0u) << taken;
    dir.Write(NameOf(taken), "left by an earlier process of this pid");
    const mode_t mask = ::umask(022);
    std::string name;
    const int fd = kel::files::CreateTemporaryFile(target, 0640, name);
    ::umask(mask);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(name, TemporaryName(target, ::getpid(), 1));
    EXPECT_EQ(dir.Read(NameOf(taken)), "left by an earlier process of this pid");
    struct stat st {};
    ASSERT_EQ(::fstat(fd, &st), 0);
    EXPECT_EQ(st.st_size, 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    const int other = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(other, 0);
    EXPECT_NE(::flock(other, LOCK_EX | LOCK_NB), 0) << "held locked";
    ::close(other);
    ::close(fd);

    EXPECT_LT(kel::files::CreateTemporaryFile((dir.Path() / "no/such/HKLM.reg").string(), 0600, name), 0);
    EXPECT_EQ(errno, ENOENT);
}

// Every name the folder takes has a temporary name it takes too, a Persian
// one cut between its characters, and two long names that begin alike keep
// apart: the one's leftover is not the other's.
TEST(TemporaryFiles, ATargetOfTheLongestNameHasATemporaryNameAndOnlyItsOwn) {
    kel::testing::ScratchDir dir("temporary-long");
    const std::string persian = "\u0635\u062f\u0627"; // صدا, 6 bytes
    for (const size_t length : {200u, 247u, 250u, 251u, 254u, 255u}) {
        for (const std::string& unit : {std::string("a"), persian}) {
            std::string base;
            while (base.size() + unit.size() <= length) base += unit;
            base += std::string(length - base.size(), 'x');
            SCOPED_TRACE(std::to_string(length) + (unit == "a" ? " ASCII" : " Persian"));
            const std::string target = (dir.Path() / base).string();
            std::string name;
            const int fd = kel::files::CreateTemporaryFile(target, 0600, name);
            ASSERT_GE(fd, 0) << std::strerror(errno);
            ::close(fd);
            const std::string made = NameOf(name);
            EXPECT_LE(made.size(), 255u);
            EXPECT_TRUE(kel::text::Utf8ToWide(made).find(L'\uFFFD') == std::wstring::npos) << "cut between characters";
            ASSERT_EQ(::rename(name.c_str(), target.c_str()), 0);
            EXPECT_TRUE(fs::exists(target));
        }
    }
    // Two 255-byte names alike but for their last byte, and a leftover of the first.
    const std::string first = (dir.Path() / (std::string(254, 'b') + "1")).string(),
                      second = (dir.Path() / (std::string(254, 'b') + "2")).string();
    const std::string left = TemporaryName(first, GonePid(), 0);
    dir.Write(NameOf(left), "x");
    kel::files::RemoveStaleTemporaryFiles(second);
    EXPECT_TRUE(fs::exists(left)) << "not the second one's";
    kel::files::RemoveStaleTemporaryFiles(first);
    EXPECT_FALSE(fs::exists(left));
}
