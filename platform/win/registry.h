#pragma once
// The registry as the engines and the settings program use it, kept in files:
// one text file per root (HKLM.reg, HKCU.reg, HKCR.reg) in the store folder.
// Key and value names compare without regard to ASCII case. Every call looks
// at the root's file under a file lock and every change rewrites it through a
// temporary file, so several processes share one store. A process reads a
// root's file again only when it changed since the process last read or wrote
// it (a writer counts a generation in the root's lock file; other changes show
// in the file's identity, size and times), so the many calls of a voice's
// start read each file once.
//
// The store folder is the one set by kel::win::SetRegistryFolder, else
// $KELMORO_REGISTRY_DIR, else registry/ beside the folder of the module that
// holds this code (build/registry/ for both build/lib and build/bin).
//
// In unprivileged mode ($KELMORO_REGISTRY_UNPRIVILEGED=1 or
// SetRegistryUnprivileged) HKLM can be opened for reading only, as for a user
// without administrator rights: any request for write access to it fails with
// ERROR_ACCESS_DENIED.
#include <string>

#include "platform/win/win_types.h"

struct RegistryKeyHandle;
using HKEY = RegistryKeyHandle*;
using REGSAM = DWORD;

#define HKEY_CLASSES_ROOT (reinterpret_cast<HKEY>(static_cast<uintptr_t>(0x80000000u)))
#define HKEY_CURRENT_USER (reinterpret_cast<HKEY>(static_cast<uintptr_t>(0x80000001u)))
#define HKEY_LOCAL_MACHINE (reinterpret_cast<HKEY>(static_cast<uintptr_t>(0x80000002u)))

constexpr REGSAM KEY_QUERY_VALUE = 0x0001;
constexpr REGSAM KEY_SET_VALUE = 0x0002;
constexpr REGSAM KEY_CREATE_SUB_KEY = 0x0004;
constexpr REGSAM KEY_ENUMERATE_SUB_KEYS = 0x0008;
constexpr REGSAM KEY_NOTIFY = 0x0010;
constexpr REGSAM KEY_CREATE_LINK = 0x0020;
constexpr REGSAM KEY_WOW64_64KEY = 0x0100; // accepted and ignored
constexpr REGSAM KEY_WOW64_32KEY = 0x0200; // accepted and ignored
constexpr REGSAM KEY_READ = 0x20019;
constexpr REGSAM KEY_WRITE = 0x20006;
constexpr REGSAM KEY_ALL_ACCESS = 0xF003F;

constexpr DWORD REG_NONE = 0;
constexpr DWORD REG_SZ = 1;
constexpr DWORD REG_EXPAND_SZ = 2;
constexpr DWORD REG_BINARY = 3;
constexpr DWORD REG_DWORD = 4;
constexpr DWORD REG_MULTI_SZ = 7;
constexpr DWORD REG_QWORD = 11;

constexpr DWORD REG_OPTION_NON_VOLATILE = 0;
constexpr DWORD REG_CREATED_NEW_KEY = 1;
constexpr DWORD REG_OPENED_EXISTING_KEY = 2;

// The functions answer ERROR_SUCCESS or a Win32 error code (last_error.h).
// A null or empty subkey names the key itself; a null or empty value name the
// default value. Strings are wchar_t: a REG_SZ is stored without its closing
// null and always read back with one (counted in the size), so a reader never
// receives an unterminated string.
LSTATUS RegOpenKeyExW(HKEY key, LPCWSTR subKey, DWORD options, REGSAM access, HKEY* result);
LSTATUS RegCreateKeyExW(HKEY key, LPCWSTR subKey, DWORD reserved, LPWSTR keyClass, DWORD options, REGSAM access,
                        void* security, HKEY* result, DWORD* disposition);
LSTATUS RegSetValueExW(HKEY key, LPCWSTR name, DWORD reserved, DWORD type, const BYTE* data, DWORD size);
// With data null only the type and size are answered; a buffer that is too
// small gives ERROR_MORE_DATA with the size needed.
LSTATUS RegQueryValueExW(HKEY key, LPCWSTR name, DWORD* reserved, DWORD* type, BYTE* data, DWORD* size);
LSTATUS RegDeleteValueW(HKEY key, LPCWSTR name);
// Fails with ERROR_ACCESS_DENIED when the key has subkeys, as on Windows.
LSTATUS RegDeleteKeyW(HKEY key, LPCWSTR subKey);
LSTATUS RegDeleteTreeW(HKEY key, LPCWSTR subKey);
// The name of the index-th subkey (ordered by name); nameLength in characters,
// without the null on return. ERROR_NO_MORE_ITEMS past the last.
LSTATUS RegEnumKeyExW(HKEY key, DWORD index, LPWSTR name, DWORD* nameLength, DWORD* reserved, LPWSTR keyClass,
                      DWORD* classLength, void* lastWriteTime);
LSTATUS RegCloseKey(HKEY key);

namespace kel::win {

// An empty folder returns to the environment variable or the default.
void SetRegistryFolder(const std::wstring& folder);
std::wstring RegistryFolder();
// Why the last store file that could not be read was refused (a call
// then fails with ERROR_BADDB): "it is not a registry store file (line 3 is
// neither a key nor a value)", or the file reader's reason ("it is a FIFO,
// not a regular file", "Too many open files").
std::wstring RegistryStoreProblem();
// That file's path ("<store folder>/HKCR.reg").
std::wstring RegistryStoreRefusedFile();
void SetRegistryUnprivileged(bool unprivileged);

} // namespace kel::win
