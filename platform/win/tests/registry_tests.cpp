#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/win/last_error.h"
#include "platform/win/registry.h"
#include "testing/not_a_file.h"
#include "testing/scratch_dir.h"

namespace {

class RegistryTest : public ::testing::Test {
protected:
    void SetUp() override { kel::win::SetRegistryFolder(dir.Folder()); }
    void TearDown() override {
        kel::win::SetRegistryUnprivileged(false);
        kel::win::SetRegistryFolder(L"");
    }

    static LSTATUS SetText(HKEY key, const wchar_t* name, const std::wstring& text, bool countNull = true) {
        DWORD size = static_cast<DWORD>((text.size() + (countNull ? 1 : 0)) * sizeof(wchar_t));
        return RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()), size);
    }
    static std::wstring GetText(HKEY key, const wchar_t* name, LSTATUS* status = nullptr) {
        wchar_t buffer[256] = {};
        DWORD size = sizeof buffer, type = 0;
        LSTATUS s = RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size);
        if (status) *status = s;
        return s == ERROR_SUCCESS ? std::wstring(buffer) : L"<error>";
    }

    kel::testing::ScratchDir dir {"registry"};
    static constexpr const wchar_t* kToken = L"SOFTWARE\\Microsoft\\Speech\\Voices\\Tokens\\Dalo";
};

TEST_F(RegistryTest, NamesIgnoreCaseAndValuesKeepTheirTypes) {
    HKEY key = nullptr;
    DWORD disposition = 0;
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, kToken, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, &disposition),
              ERROR_SUCCESS);
    EXPECT_EQ(disposition, REG_CREATED_NEW_KEY);
    EXPECT_EQ(SetText(key, L"Voice", L"ir1"), ERROR_SUCCESS);
    EXPECT_EQ(SetText(key, nullptr, L"Dalo voice"), ERROR_SUCCESS);
    EXPECT_EQ(SetText(key, L"NoNull", L"abc", false), ERROR_SUCCESS);
    DWORD number = 1065;
    EXPECT_EQ(RegSetValueExW(key, L"Lang", 0, REG_DWORD, reinterpret_cast<BYTE*>(&number), 4), ERROR_SUCCESS);
    RegCloseKey(key);

    HKEY again = nullptr;
    ASSERT_EQ(
        RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"software\\MICROSOFT\\speech\\voices\\tokens\\DALO", 0, KEY_READ, &again),
        ERROR_SUCCESS);
    EXPECT_EQ(GetText(again, L"VOICE"), L"ir1");
    EXPECT_EQ(GetText(again, L""), L"Dalo voice");
    EXPECT_EQ(GetText(again, L"nonull"), L"abc"); // read back terminated all the same

    DWORD type = 0, size = 0;
    EXPECT_EQ(RegQueryValueExW(again, L"voice", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(type, REG_SZ);
    EXPECT_EQ(size, 4 * sizeof(wchar_t));
    wchar_t small[2];
    size = sizeof small;
    EXPECT_EQ(RegQueryValueExW(again, L"voice", nullptr, nullptr, reinterpret_cast<BYTE*>(small), &size),
              ERROR_MORE_DATA);
    EXPECT_EQ(size, 4 * sizeof(wchar_t));
    DWORD read = 0;
    size = sizeof read;
    EXPECT_EQ(RegQueryValueExW(again, L"lang", nullptr, &type, reinterpret_cast<BYTE*>(&read), &size), ERROR_SUCCESS);
    EXPECT_EQ(type, REG_DWORD);
    EXPECT_EQ(read, 1065u);
    LSTATUS status = 0;
    GetText(again, L"missing", &status);
    EXPECT_EQ(status, ERROR_FILE_NOT_FOUND);
    // A read-only handle cannot change anything.
    EXPECT_EQ(SetText(again, L"Voice", L"ir2"), ERROR_ACCESS_DENIED);
    RegCloseKey(again);

    HKEY none = nullptr;
    EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, kToken, 0, KEY_READ, &none), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(none, nullptr);
}

TEST_F(RegistryTest, StoreIsPersistedAndSharedThroughItsFiles) {
    HKEY key = nullptr;
    ASSERT_EQ(
        RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\Kelmoro\\Odd", 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr),
        ERROR_SUCCESS);
    const std::wstring awkward = L"line1\nline2 \"quoted\" back\\slash \x0641\x0627";
    EXPECT_EQ(SetText(key, L"Text", awkward), ERROR_SUCCESS);
    const BYTE blob[] = {0, 1, 0xFE, 0xFF};
    EXPECT_EQ(RegSetValueExW(key, L"Blob", 0, REG_BINARY, blob, sizeof blob), ERROR_SUCCESS);
    RegCloseKey(key);

    // Another store folder holding a copy of these files sees the same values.
    kel::testing::ScratchDir other {"registry-copy"};
    std::filesystem::copy_file(dir.Path() / "HKCU.reg", other.Path() / "HKCU.reg");
    kel::win::SetRegistryFolder(other.Folder());
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, L"SOFTWARE\\kelmoro\\odd", 0, KEY_READ, &key), ERROR_SUCCESS);
    EXPECT_EQ(GetText(key, L"text"), awkward);
    BYTE read[8] = {};
    DWORD type = 0, size = sizeof read;
    EXPECT_EQ(RegQueryValueExW(key, L"blob", nullptr, &type, read, &size), ERROR_SUCCESS);
    EXPECT_EQ(type, REG_BINARY);
    ASSERT_EQ(size, sizeof blob);
    EXPECT_EQ(std::memcmp(read, blob, sizeof blob), 0);
    RegCloseKey(key);

    // A file written by hand in the stored form is read as well.
    other.Write("HKLM.reg",
                "; by hand\n[SOFTWARE\\Tokens\\Feru]\n@=sz:Feru\n\"Voice\"=sz:ir3\n\"Rate\"=dword:00003e80\n");
    ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"software\\tokens\\feru", 0, KEY_READ, &key), ERROR_SUCCESS);
    EXPECT_EQ(GetText(key, L"voice"), L"ir3");
    EXPECT_EQ(GetText(key, nullptr), L"Feru");
    DWORD rate = 0;
    size = 4;
    EXPECT_EQ(RegQueryValueExW(key, L"rate", nullptr, nullptr, reinterpret_cast<BYTE*>(&rate), &size), ERROR_SUCCESS);
    EXPECT_EQ(rate, 16000u);
    RegCloseKey(key);
}

TEST_F(RegistryTest, UnprivilegedModeRefusesWritesToLocalMachineOnly) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, kToken, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    EXPECT_EQ(SetText(key, L"Voice", L"ir1"), ERROR_SUCCESS);
    RegCloseKey(key);

    kel::win::SetRegistryUnprivileged(true);
    for (REGSAM access : {KEY_ALL_ACCESS, KEY_WRITE, KEY_SET_VALUE}) {
        key = nullptr;
        EXPECT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, kToken, 0, access, &key), ERROR_ACCESS_DENIED) << access;
        EXPECT_EQ(key, nullptr);
    }
    EXPECT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\New", 0, nullptr, 0, KEY_READ, nullptr, &key, nullptr),
              ERROR_ACCESS_DENIED);
    EXPECT_EQ(SetText(HKEY_LOCAL_MACHINE, L"Top", L"x"), ERROR_ACCESS_DENIED);
    EXPECT_EQ(RegDeleteTreeW(HKEY_LOCAL_MACHINE, L"SOFTWARE"), ERROR_ACCESS_DENIED);

    ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, kToken, 0, KEY_READ, &key), ERROR_SUCCESS);
    EXPECT_EQ(GetText(key, L"voice"), L"ir1");
    RegCloseKey(key);
    ASSERT_EQ(
        RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\Kelmoro", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
        ERROR_SUCCESS);
    EXPECT_EQ(SetText(key, L"x", L"y"), ERROR_SUCCESS);
    RegCloseKey(key);
}

TEST_F(RegistryTest, SubkeysEnumerateAndDeleteAsOnWindows) {
    HKEY tokens = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Tokens", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &tokens,
                              nullptr),
              ERROR_SUCCESS);
    for (const wchar_t* name : {L"Feru", L"Dalo\\Attributes", L"ESpeak"}) {
        HKEY k = nullptr;
        ASSERT_EQ(RegCreateKeyExW(tokens, name, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &k, nullptr), ERROR_SUCCESS);
        RegCloseKey(k);
    }
    std::vector<std::wstring> names;
    wchar_t name[64];
    for (DWORD i = 0;; ++i) {
        DWORD length = 64;
        LSTATUS s = RegEnumKeyExW(tokens, i, name, &length, nullptr, nullptr, nullptr, nullptr);
        if (s == ERROR_NO_MORE_ITEMS) break;
        ASSERT_EQ(s, ERROR_SUCCESS);
        EXPECT_EQ(length, std::wstring(name).size());
        names.push_back(name);
    }
    EXPECT_EQ(names, (std::vector<std::wstring> {L"Dalo", L"ESpeak", L"Feru"}));

    HKEY dalo = nullptr;
    ASSERT_EQ(RegOpenKeyExW(tokens, L"dalo", 0, KEY_ALL_ACCESS, &dalo), ERROR_SUCCESS);
    EXPECT_EQ(RegDeleteKeyW(tokens, L"Dalo"), ERROR_ACCESS_DENIED); // it has a subkey
    EXPECT_EQ(RegDeleteTreeW(tokens, L"DALO"), ERROR_SUCCESS);
    EXPECT_EQ(SetText(dalo, L"Voice", L"ir1"), ERROR_KEY_DELETED);
    EXPECT_EQ(RegDeleteKeyW(tokens, L"Feru"), ERROR_SUCCESS);
    EXPECT_EQ(RegDeleteKeyW(tokens, L"Feru"), ERROR_FILE_NOT_FOUND);
    RegCloseKey(dalo);
    RegCloseKey(tokens);
    EXPECT_EQ(RegCloseKey(tokens), ERROR_INVALID_HANDLE);
}

TEST_F(RegistryTest, DamagedStoreIsNeitherReadNorOverwritten) {
    const std::string damaged = "[SOFTWARE\\Ok]\n\"Voice\"=sz:ir1\nthis line is not ours\n";
    dir.Write("HKLM.reg", damaged);
    HKEY key = nullptr;
    EXPECT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Ok", 0, KEY_READ, &key), ERROR_BADDB);
    EXPECT_EQ(
        RegCreateKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\New", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
        ERROR_BADDB);
    EXPECT_EQ(dir.Read("HKLM.reg"), damaged);
    EXPECT_EQ(kel::win::RegistryStoreProblem(),
              L"it is not a registry store file (line 3 is neither a key nor a value)");
    EXPECT_EQ(kel::win::RegistryStoreRefusedFile(), dir.File("HKLM.reg"));
}

// A store that is no regular file is refused at once, never waited on, and
// neither read as an empty store nor written over; the reason is kept.
TEST_F(RegistryTest, AStoreThatIsNoFileIsRefusedWithItsReason) {
    for (kel::testing::NotAFile kind : kel::testing::AllNotAFiles()) {
        SCOPED_TRACE(kel::testing::NotAFileName(kind));
        ASSERT_TRUE(kel::testing::MakeNotAFile(dir.Path() / "HKLM.reg", kind));
        const kel::testing::BlockingGuard guard;
        HKEY key = nullptr;
        EXPECT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE", 0, KEY_READ, &key), ERROR_BADDB);
        EXPECT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\New", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                                  nullptr),
                  ERROR_BADDB);
        EXPECT_EQ(kel::win::RegistryStoreProblem(), kel::text::Utf8ToWide(kel::testing::NotAFileReason(kind)));
    }
    std::filesystem::remove_all(dir.Path() / "HKLM.reg");
}

// A process reads a root's file once for many calls, yet every change made
// since, by another process or by hand, is seen at the next call.
TEST_F(RegistryTest, ChangesByOthersAreSeenAtTheNextCall) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, kToken, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    ASSERT_EQ(SetText(key, L"Voice", L"ir1"), ERROR_SUCCESS);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(GetText(key, L"Voice"), L"ir1");

    // Another process writes a value of the same length.
    const pid_t child = fork();
    if (child == 0) {
        HKEY other = nullptr;
        const bool ok = RegOpenKeyExW(HKEY_LOCAL_MACHINE, kToken, 0, KEY_ALL_ACCESS, &other) == ERROR_SUCCESS &&
                        SetText(other, L"Voice", L"ir2") == ERROR_SUCCESS;
        _exit(ok ? 0 : 1);
    }
    int status = -1;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(GetText(key, L"Voice"), L"ir2");

    // The file is rewritten in place by hand, with a value of the same length.
    std::string text = dir.Read("HKLM.reg");
    text.replace(text.find("ir2"), 3, "ir3");
    dir.Write("HKLM.reg", text);
    EXPECT_EQ(GetText(key, L"Voice"), L"ir3");
    RegCloseKey(key);
}

} // namespace
