// A writer of the registry store or of a profile file that is killed between
// writing its new file and renaming it leaves that file behind; the next
// write of the same file removes it, and leaves the files of live writers.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/win/last_error.h"
#include "platform/win/profile.h"
#include "platform/win/registry.h"
#include "testing/gone_process.h"
#include "testing/scratch_dir.h"

using kel::testing::GonePid;

TEST(StaleTemporaryFiles, TheNextWriteOfAStoreOrProfileRemovesThoseOfWritersThatAreGone) {
    kel::testing::ScratchDir dir("stale-temporary");
    kel::win::SetRegistryFolder(dir.Folder());
    const std::string gone = std::to_string(GonePid()), live = std::to_string(::getppid());
    const std::string stale[] = {"HKLM.reg." + gone + ".tmp", "HKCR.reg." + gone + ".tmp",
                                 "voices.ini." + gone + "-0.tmp"};
    const std::string kept[] = {"HKLM.reg." + live + ".tmp", "HKCU.reg." + gone + ".tmp"};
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
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / ("HKLM.reg." + std::to_string(::getpid()) + ".tmp")))
        << "and no file of its own";
}
