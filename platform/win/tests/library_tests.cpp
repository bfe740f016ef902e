#include <gtest/gtest.h>

#include "platform/win/known_folders.h"
#include "platform/win/last_error.h"
#include "platform/win/library.h"

namespace {

std::wstring Here() {
    static const int anchor = 0;
    return kel::win::ModuleFolder(&anchor);
}

TEST(LibraryTest, WindowsNamesMapToSharedLibraries) {
    struct Case {
        const wchar_t* path;
        std::wstring want;
    } cases[] = {
        {L"/opt/kelmoro/lib/mbrola.dll", L"/opt/kelmoro/lib/libmbrola.so"},
        {L"/opt/kelmoro/lib/ECI.DLL", L"/opt/kelmoro/lib/libECI.so"},
        {L"/opt\\kelmoro\\lib\\normaliz.dll", L"/opt/kelmoro/lib/libnormaliz.so"},
        {L"/usr/lib/libfoo.so.1", L"/usr/lib/libfoo.so.1"},
        {L"normaliz.dll", Here() + L"libnormaliz.so"},
        {L"voices\\x.dll", Here() + L"voices/libx.so"}, // never from the current directory
    };
    for (const auto& c : cases) EXPECT_EQ(kel::win::LibraryFileFor(c.path), c.want) << c.path;
}

TEST(LibraryTest, LoadsBesideTheCallerAndFindsFunctions) {
    HMODULE module = LoadLibraryW(L"kelwintest.dll");
    ASSERT_NE(module, nullptr) << kel::win::LastLibraryError();
    auto answer = reinterpret_cast<int (*)()>(GetProcAddress(module, "kel_test_answer"));
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(answer(), 42);
    EXPECT_EQ(GetProcAddress(module, "no_such_function"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_PROC_NOT_FOUND);
    EXPECT_TRUE(FreeLibrary(module));

    module = LoadLibraryW((Here() + L"kelwintest.dll").c_str());
    EXPECT_NE(module, nullptr);
    if (module) FreeLibrary(module);
}

TEST(LibraryTest, MissingLibraryFailsWithAReason) {
    for (const wchar_t* path : {L"/nonexistent/mbrola.dll", L"kel-no-such-library.dll"}) {
        SetLastError(0);
        EXPECT_EQ(LoadLibraryW(path), nullptr) << path;
        EXPECT_EQ(GetLastError(), ERROR_MOD_NOT_FOUND);
        EXPECT_FALSE(kel::win::LastLibraryError().empty());
    }
    EXPECT_EQ(LoadLibraryW(L""), nullptr);
    EXPECT_EQ(LoadLibraryW(nullptr), nullptr);
}

} // namespace
