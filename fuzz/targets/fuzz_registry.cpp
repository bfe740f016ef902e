// The registry store's file (HKLM.reg): any file is read as a tree or
// refused as damaged (and then never overwritten), what a tree writes reads
// back to the same tree, the voice tokens under it are listed and read
// through the registry calls, and a change of one value keeps the rest.
#include <filesystem>
#include <vector>

#include "fuzz/targets/fuzz_support.h"
#include "platform/win/last_error.h"
#include "platform/win/registry.h"
#include "platform/win/registry_tree.h"

namespace {

const wchar_t* const kTokens = L"SOFTWARE\\Microsoft\\Speech\\Voices\\Tokens";

std::filesystem::path g_folder;

// The subkeys of the tokens key with the values a host reads, as text.
std::wstring ReadTokens() {
    HKEY tokens = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kTokens, 0, KEY_READ, &tokens) != ERROR_SUCCESS) return L"-";
    std::wstring out;
    for (DWORD i = 0; i < 64; ++i) {
        wchar_t name[256];
        DWORD length = 256;
        const LSTATUS status = RegEnumKeyExW(tokens, i, name, &length, nullptr, nullptr, nullptr, nullptr);
        if (status == ERROR_NO_MORE_ITEMS) break;
        if (status != ERROR_SUCCESS) {
            out += L"?";
            continue;
        }
        fuzz::Expect(length < 256 && name[length] == 0, "a subkey name that does not end where its length says");
        out += name;
        HKEY token = nullptr;
        if (RegOpenKeyExW(tokens, name, 0, KEY_READ, &token) != ERROR_SUCCESS) continue;
        for (const wchar_t* value : {L"", L"CLSID", L"Voice", L"409"}) {
            DWORD type = 0, size = 0;
            if (RegQueryValueExW(token, value, nullptr, &type, nullptr, &size) != ERROR_SUCCESS) continue;
            std::vector<BYTE> bytes(size + 1);
            DWORD got = size;
            if (RegQueryValueExW(token, value, nullptr, &type, bytes.data(), &got) != ERROR_SUCCESS) continue;
            fuzz::Expect(got <= size, "a value longer than the size asked for");
            if (type == REG_SZ || type == REG_EXPAND_SZ) {
                fuzz::Expect(got >= sizeof(wchar_t) && got % sizeof(wchar_t) == 0, "a text value of odd size");
                const auto* text = reinterpret_cast<const wchar_t*>(bytes.data());
                fuzz::Expect(text[got / sizeof(wchar_t) - 1] == 0, "a text value without its closing null");
                out += L"|" + std::wstring(text);
            }
        }
        RegCloseKey(token);
    }
    RegCloseKey(tokens);
    return out;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    g_folder = fuzz::Scratch() / "registry";
    std::filesystem::create_directories(g_folder);
    kel::win::SetRegistryFolder(fuzz::Wide(g_folder));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::optional<kel::win::RegistryTree> tree = kel::win::RegistryTree::Parse(kel::text::Utf8ToWide(bytes));
    if (tree) {
        const std::wstring once = tree->Serialize(L"HKEY_LOCAL_MACHINE");
        const std::optional<kel::win::RegistryTree> again = kel::win::RegistryTree::Parse(once);
        fuzz::Expect(again.has_value(), "what the store wrote does not read back");
        fuzz::Expect(again->Serialize(L"HKEY_LOCAL_MACHINE") == once, "what the store wrote reads back differently");
    }

    fuzz::WriteBytes(g_folder / "HKLM.reg", bytes);
    const std::wstring before = ReadTokens();
    HKEY key = nullptr;
    const LSTATUS created = RegCreateKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Kelmoro\\Fuzz", 0, nullptr, 0,
                                            KEY_ALL_ACCESS, nullptr, &key, nullptr);
    if (created == ERROR_SUCCESS) {
        const DWORD value = static_cast<DWORD>(size);
        fuzz::Expect(RegSetValueExW(key, L"size", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value) ==
                         ERROR_SUCCESS,
                     "a value cannot be set in a store that opened for writing");
        RegCloseKey(key);
        fuzz::Expect(ReadTokens() == before, "setting one value changed the voice tokens");
    } else {
        fuzz::Expect(fuzz::ReadBytes(g_folder / "HKLM.reg") == bytes, "a store that refused a change was rewritten");
    }
    return 0;
}
