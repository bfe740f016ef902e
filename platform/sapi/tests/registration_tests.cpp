#include <gtest/gtest.h>

#include "platform/sapi/com_object.h"
#include "platform/sapi/registry_values.h"
#include "platform/sapi/server_registration.h"
#include "platform/sapi/token_store.h"
#include "platform/sapi/voice_token.h"
#include "platform/win/last_error.h"
#include "platform/win/registry.h"
#include "testing/scratch_dir.h"

using namespace kel::sapi;

namespace {

constexpr CLSID kClass {0xA1B2C3D4, 0x1111, 0x2222, {0x33, 0x33, 0x44, 0x44, 0x44, 0x44, 0x44, 0x44}};
constexpr GUID kTypeLib {0xA1B2C3D4, 0x1111, 0x2222, {0x33, 0x33, 0x44, 0x44, 0x44, 0x44, 0x44, 0x45}};

class RegistryStore : public testing::Test {
protected:
    RegistryStore() : dir("sapi-registry") { kel::win::SetRegistryFolder(dir.Folder()); }
    ~RegistryStore() override { kel::win::SetRegistryFolder(L""); }
    kel::testing::ScratchDir dir;
};

ServerRegistration Server() {
    return {kClass, kTypeLib, L"Test.Engine.2", L"Test.Engine", L"Engine Class", L"/opt/x/libtest.so", L"both"};
}

} // namespace

TEST_F(RegistryStore, ServerRegistrationWritesEveryKeyAndRemovesThem) {
    ASSERT_EQ(RegisterServer(Server()), S_OK);
    const std::wstring clsid = L"{A1B2C3D4-1111-2222-3333-444444444444}";
    struct Expected {
        std::wstring key;
        const wchar_t* name;
        std::wstring value;
    } expected[] = {
        {L"Test.Engine.2", L"", L"Engine Class"},
        {L"Test.Engine.2\\CLSID", L"", clsid},
        {L"Test.Engine", L"", L"Engine Class"},
        {L"Test.Engine\\CLSID", L"", clsid},
        {L"Test.Engine\\CurVer", L"", L"Test.Engine.2"},
        {L"CLSID\\" + clsid, L"", L"Engine Class"},
        {L"CLSID\\" + clsid + L"\\ProgID", L"", L"Test.Engine.2"},
        {L"CLSID\\" + clsid + L"\\VersionIndependentProgID", L"", L"Test.Engine"},
        {L"CLSID\\" + clsid + L"\\InprocServer32", L"", L"/opt/x/libtest.so"},
        {L"CLSID\\" + clsid + L"\\InprocServer32", L"ThreadingModel", L"both"},
        {L"CLSID\\" + clsid + L"\\TypeLib", L"", L"{A1B2C3D4-1111-2222-3333-444444444445}"},
    };
    for (const Expected& e : expected) {
        SCOPED_TRACE(testing::PrintToString(e.key + L" " + e.name));
        EXPECT_EQ(ReadStringValue(HKEY_CLASSES_ROOT, e.key, e.name), e.value);
    }
    EXPECT_EQ(RegisteredModulePath(kClass), L"/opt/x/libtest.so");

    ASSERT_EQ(UnregisterServer(Server()), S_OK);
    for (const Expected& e : expected) EXPECT_FALSE(ReadStringValue(HKEY_CLASSES_ROOT, e.key, e.name));
    EXPECT_EQ(RegisteredModulePath(kClass), L"");
    EXPECT_EQ(UnregisterServer(Server()), S_OK) << "removing what is not there is no error";
}

TEST_F(RegistryStore, RegistrationWithoutWriteAccessFails) {
    kel::win::SetRegistryUnprivileged(true);
    VoiceTokenInfo token {L"T", L"T", kClass, {}, {}};
    EXPECT_TRUE(FAILED(RegisterVoiceToken(token)));
    kel::win::SetRegistryUnprivileged(false);
}

TEST_F(RegistryStore, TokenValuesIdAndMissingValues) {
    ASSERT_EQ(RegisterVoiceToken({L"Kelmoro3-Dalo",
                                  L"Kelmoro3 Dalo",
                                  kClass,
                                  {{L"Voice", L"ir1"}},
                                  {{L"Name", L"Dalo"}, {L"Gender", L"Male"}}}),
              S_OK);
    ComPtr<ISpObjectToken> token;
    ASSERT_EQ(OpenVoiceToken(L"dalo", token.Put()), S_OK) << "found by its attribute name, in any case";
    wchar_t* text = nullptr;
    ASSERT_EQ(token->GetId(&text), S_OK);
    EXPECT_STREQ(text, L"HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Speech\\Voices\\Tokens\\Kelmoro3-Dalo");
    CoTaskMemFree(text);
    ASSERT_EQ(token->GetStringValue(L"voice", &text), S_OK);
    EXPECT_STREQ(text, L"ir1");
    CoTaskMemFree(text);
    ASSERT_EQ(token->GetStringValue(nullptr, &text), S_OK);
    EXPECT_STREQ(text, L"Kelmoro3 Dalo");
    CoTaskMemFree(text);
    text = reinterpret_cast<wchar_t*>(0x1);
    EXPECT_EQ(token->GetStringValue(L"DebugMode", &text), SPERR_NOT_FOUND);
    EXPECT_EQ(text, nullptr);
    CLSID clsid {};
    ASSERT_EQ(GetTokenClsid(token.Get(), &clsid), S_OK);
    EXPECT_EQ(clsid, kClass);

    ComPtr<ISpObjectToken> byKey;
    EXPECT_EQ(OpenVoiceToken(L"KELMORO3-DALO", byKey.Put()), S_OK);
    ComPtr<ISpObjectToken> none;
    EXPECT_EQ(OpenVoiceToken(L"Feru", none.Put()), SPERR_NOT_FOUND);
    EXPECT_FALSE(none);
}

TEST_F(RegistryStore, TokensAreListedByNameAndRemoved) {
    EXPECT_TRUE(ListVoiceTokens().empty());
    ASSERT_EQ(RegisterVoiceToken({L"B-Feru", L"Feru voice", kClass, {}, {{L"Name", L"Feru"}}}), S_OK);
    ASSERT_EQ(RegisterVoiceToken({L"A-Dalo", L"Dalo voice", kClass, {}, {}}), S_OK);
    auto tokens = ListVoiceTokens();
    ASSERT_EQ(tokens.size(), 2u);
    EXPECT_EQ(tokens[0].name, L"A-Dalo");
    EXPECT_EQ(tokens[0].attributeName, L"");
    EXPECT_EQ(tokens[1].displayName, L"Feru voice");
    EXPECT_EQ(tokens[1].attributeName, L"Feru");
    ASSERT_EQ(RemoveVoiceToken(L"A-Dalo"), S_OK);
    EXPECT_EQ(ListVoiceTokens().size(), 1u);
}

TEST_F(RegistryStore, TokenWithABadClassId) {
    ASSERT_TRUE(WriteStringValues(HKEY_LOCAL_MACHINE, std::wstring(kVoiceTokensKey) + L"\\Broken",
                                  {{L"", L"Broken"}, {L"CLSID", L"not a class id"}}));
    ComPtr<ISpObjectToken> token;
    ASSERT_EQ(OpenVoiceToken(L"Broken", token.Put()), S_OK);
    CLSID clsid {};
    EXPECT_EQ(GetTokenClsid(token.Get(), &clsid), E_INVALIDARG);
}

TEST_F(RegistryStore, TokenWrittenInOrderReadsLikeARegisteredOneAndStopsWithoutWriteAccess) {
    RegistryTokenStore store;
    const std::wstring path = std::wstring(kVoiceTokensKey) + L"\\Kelmoro3-Feru";
    VoiceTokenInfo info {L"Kelmoro3-Feru", L"Kelmoro3 Feru", kClass, {{L"Voice", L"ir3"}}, {{L"Name", L"Feru"}}};
    ASSERT_TRUE(WriteVoiceTokenInOrder(store, info));
    // Written again over the keys that are there now.
    ASSERT_TRUE(WriteVoiceTokenInOrder(store, info));
    ComPtr<ISpObjectToken> token;
    ASSERT_EQ(OpenVoiceToken(L"Feru", token.Put()), S_OK);
    CLSID clsid {};
    ASSERT_EQ(GetTokenClsid(token.Get(), &clsid), S_OK);
    EXPECT_EQ(clsid, kClass);
    EXPECT_EQ(ReadStringValue(HKEY_LOCAL_MACHINE, path, L"Voice"), L"ir3");
    // The closing null is part of the value.
    HKEY key = store.OpenOrCreateHklmKey(path);
    ASSERT_NE(key, nullptr);
    DWORD type = 0, size = 0;
    ASSERT_EQ(RegQueryValueExW(key, L"", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(type, REG_SZ);
    EXPECT_EQ(size, (std::wstring(L"Kelmoro3 Feru").size() + 1) * sizeof(wchar_t));
    store.CloseKey(key);

    kel::win::SetRegistryUnprivileged(true);
    EXPECT_EQ(store.OpenOrCreateHklmKey(path), nullptr);
    EXPECT_FALSE(WriteVoiceTokenInOrder(store, {L"Other", L"Other", kClass, {}, {}}));
    kel::win::SetRegistryUnprivileged(false);
    EXPECT_EQ(ListVoiceTokens().size(), 1u);
}
