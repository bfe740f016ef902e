#pragma once
// The Win32 scalar types the platform layers keep in their signatures, so the
// algorithms that call them read as they would on Windows.
#include <cstdint>

using BOOL = int32_t;
using INT = int32_t;
using UINT = uint32_t;
using DWORD = uint32_t;
using LONG = int32_t;
using WORD = uint16_t;
using BYTE = uint8_t;
using WCHAR = wchar_t;
using LPWSTR = wchar_t*;
using LPCWSTR = const wchar_t*;
using HWND = void*;
using HANDLE = void*;
using HMODULE = void*;
using UINT_PTR = uintptr_t;
using WPARAM = uintptr_t;
using LPARAM = intptr_t;
using LRESULT = intptr_t;
using LSTATUS = int32_t;
using FARPROC = void (*)();

#ifndef TRUE
#define TRUE 1
#define FALSE 0
#endif
