// A writer of the registry store or of a profile file that is killed between
// writing its new file and renaming it leaves that file behind; the next
// write of the same file removes it, and leaves the files of live writers.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/files/temporary_file.h"
#include "platform/win/last_error.h"
#include "platform/win/profile.h"
#include "platform/win/registry.h"
#include "testing/gone_process.h"
#include "testing/scratch_dir.h"

using kel::testing::GonePid;

TEST(StaleTemporaryFiles, TheNextWriteOfAStoreOrProfileRemovesThoseOfWritersThatAreGone) {
    kel::testing::ScratchDir dir("stale-temporary");
    kel::win::SetRegistryFolder(dir.Folder());
    const pid_t gone = GonePid(), live = ::getppid();
    auto left = [&](const char* target, pid_t writer) {
        return std::filesystem::path(kel::files::TemporaryName((dir.Path() / target).string(), writer, 0))
            .filename()
            .string();
    };
    const std::string stale[] = {left("HKLM.reg", gone), left("HKCR.reg", gone), left("voices.ini", gone)};
    // A live writer's, another file's, and a user's own named as an earlier build named its own.
    const std::string kept[] = {left("HKLM.reg", live), left("HKCU.reg", gone),
                                "HKLM.reg." + std::to_string(gone) + ".tmp",
                                "voices.ini." + std::to_string(gone) + "-0.tmp"};
    for (const std::string& name : stale) dir.Write(name, "[half a store");
    for (const std::string& name : kept) dir.Write(name, "[half a store");

    for (HKEY root : {HKEY_LOCAL_MACHINE, HKEY_CLASSES_ROOT}) {
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKeyExW(root, L"Software\\Kelmoro", 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        const DWORD value = 1;
        EXPECT_EQ(RegSetValueExW(key, L"Value", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value),
                  ERROR_SUCCESS);
        RegCloseKey(key);
    }
    EXPECT_TRUE(WritePrivateProfileStringW(L"general", L"digits", L"1", dir.File("voices.ini").c_str()));
    kel::win::SetRegistryFolder(L"");

    for (const std::string& name : stale) EXPECT_FALSE(std::filesystem::exists(dir.Path() / name)) << name;
    for (const std::string& name : kept) EXPECT_TRUE(std::filesystem::exists(dir.Path() / name)) << name;
    EXPECT_TRUE(std::filesystem::exists(dir.Path() / "HKLM.reg"));
    EXPECT_TRUE(std::filesystem::exists(dir.Path() / "HKCR.reg"));
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / left("HKLM.reg", ::getpid()))) << "and no file of its own";
}
