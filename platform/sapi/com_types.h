#pragma once
// The COM basics the engines and the host share: result codes, GUIDs, the
// task allocator and the two interfaces every COM server starts from. The
// interfaces are C++ classes with pure virtual methods, so one vtable layout
// serves every module built by the same compiler.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/win/win_types.h"

using HRESULT = int32_t;
using ULONG = uint32_t;
using USHORT = uint16_t;
using ULONGLONG = uint64_t;

#define SUCCEEDED(hr) (static_cast<HRESULT>(hr) >= 0)
#define FAILED(hr) (static_cast<HRESULT>(hr) < 0)

constexpr HRESULT S_OK = 0;
constexpr HRESULT S_FALSE = 1;
constexpr HRESULT E_NOTIMPL = static_cast<HRESULT>(0x80004001u);
constexpr HRESULT E_NOINTERFACE = static_cast<HRESULT>(0x80004002u);
constexpr HRESULT E_POINTER = static_cast<HRESULT>(0x80004003u);
constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005u);
constexpr HRESULT E_UNEXPECTED = static_cast<HRESULT>(0x8000FFFFu);
constexpr HRESULT E_OUTOFMEMORY = static_cast<HRESULT>(0x8007000Eu);
constexpr HRESULT E_INVALIDARG = static_cast<HRESULT>(0x80070057u);
constexpr HRESULT CLASS_E_NOAGGREGATION = static_cast<HRESULT>(0x80040110u);
constexpr HRESULT CLASS_E_CLASSNOTAVAILABLE = static_cast<HRESULT>(0x80040111u);
constexpr HRESULT REGDB_E_CLASSNOTREG = static_cast<HRESULT>(0x80040154u);
constexpr HRESULT SELFREG_E_CLASS = static_cast<HRESULT>(0x80040201u);

// A Win32 error code as an HRESULT.
constexpr HRESULT HRESULT_FROM_WIN32(DWORD code) {
    return code == 0 ? S_OK : static_cast<HRESULT>((code & 0xFFFFu) | 0x80070000u);
}

struct GUID {
    uint32_t Data1;
    uint16_t Data2;
    uint16_t Data3;
    uint8_t Data4[8];
    bool operator==(const GUID&) const = default;
};
using IID = GUID;
using CLSID = GUID;
using REFIID = const IID&;
using REFCLSID = const CLSID&;
using REFGUID = const GUID&;

constexpr GUID GUID_NULL {0, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0}};

namespace kel::sapi {

// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" with upper-case digits, the
// registry form.
std::wstring GuidToString(const GUID& guid);
// Accepts the registry form with or without braces, digits in either case.
bool GuidFromString(std::wstring_view text, GUID* guid);

} // namespace kel::sapi

// The COM task allocator: plain malloc and free, so either side may free.
void* CoTaskMemAlloc(size_t bytes);
void CoTaskMemFree(void* block);
// A task-allocated, null-terminated copy (null when out of memory).
wchar_t* CoTaskMemStrDup(std::wstring_view text);

class IUnknown {
public:
    virtual HRESULT QueryInterface(REFIID iid, void** object) = 0;
    virtual ULONG AddRef() = 0;
    virtual ULONG Release() = 0;

protected:
    ~IUnknown() = default;
};

class IClassFactory : public IUnknown {
public:
    virtual HRESULT CreateInstance(IUnknown* outer, REFIID iid, void** object) = 0;
    virtual HRESULT LockServer(BOOL lock) = 0;

protected:
    ~IClassFactory() = default;
};

// Interface ids of this system's own (no Windows component is involved, so
// the ids need only agree between our engines and our host).
constexpr IID IID_IUnknown {0x7E3A9C21, 0x4B1D, 0x4F0A, {0x9C, 0x2E, 0x11, 0x5D, 0x60, 0x7A, 0x3B, 0x01}};
constexpr IID IID_IClassFactory {0x7E3A9C21, 0x4B1D, 0x4F0A, {0x9C, 0x2E, 0x11, 0x5D, 0x60, 0x7A, 0x3B, 0x02}};

// The four entry points of an in-process server, resolved by the host.
using DllGetClassObjectFn = HRESULT (*)(REFCLSID clsid, REFIID iid, void** object);
using DllCanUnloadNowFn = HRESULT (*)();
using DllRegisterServerFn = HRESULT (*)();
