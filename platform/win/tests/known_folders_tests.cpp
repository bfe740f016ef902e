#include <gtest/gtest.h>

#include <cstdlib>
#include <sys/stat.h>

#include "platform/win/known_folders.h"
#include "testing/scratch_dir.h"

namespace {

// Sets an environment variable for one scope.
class EnvScope {
public:
    EnvScope(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~EnvScope() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(KnownFolders, PerUserFolderOrder) {
    EnvScope own("KELMORO_USER_DIR", nullptr);
    {
        EnvScope xdg("XDG_DATA_HOME", "/data/me");
        EXPECT_EQ(kel::win::PerUserFolder(), L"/data/me/Kelmoro/");
        EnvScope override_("KELMORO_USER_DIR", "/elsewhere");
        EXPECT_EQ(kel::win::PerUserFolder(), L"/elsewhere/");
    }
    EnvScope xdg("XDG_DATA_HOME", nullptr);
    EnvScope home("HOME", "/home/u");
    EXPECT_EQ(kel::win::PerUserFolder(), L"/home/u/.local/share/Kelmoro/");
}

TEST(KnownFolders, TempFolderIsPrivateWhenNoTmpdir) {
    {
        EnvScope tmp("TMPDIR", "/var/tmp/mine");
        EXPECT_EQ(kel::win::TempFolder(), L"/var/tmp/mine/");
    }
    EnvScope tmp("TMPDIR", nullptr);
    std::wstring folder = kel::win::TempFolder();
    for (const char* relative : {"relative", "./tmp", "tmp/"}) {
        EnvScope other("TMPDIR", relative);
        EXPECT_EQ(kel::win::TempFolder(), folder) << relative << ": never the current folder";
    }
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder.back(), L'/');
    struct stat st {};
    ASSERT_EQ(stat(kel::text::WideToUtf8(folder).c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST(KnownFolders, FolderOfAndModuleFolder) {
    EXPECT_EQ(kel::win::FolderOf(L"/a/b/settings.xml"), L"/a/b/");
    EXPECT_EQ(kel::win::FolderOf(L"C:\\A\\B\\settings.xml"), L"C:\\A\\B\\");
    EXPECT_EQ(kel::win::FolderOf(L"settings.xml"), L"");
    // This test program lies in build/tests/.
    std::wstring module = kel::win::ModuleFolder(reinterpret_cast<const void*>(&kel::win::FolderOf));
    EXPECT_NE(module.find(L"/tests/"), std::wstring::npos) << kel::text::WideToUtf8(module);
}

} // namespace
