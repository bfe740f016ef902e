#pragma once
// The identity of Sembrel's engine class: the class id the voice tokens name,
// its type library and its ProgIDs.
#include "platform/sapi/com_types.h"

constexpr CLSID CLSID_BrovaTTSEngine {0x75DA78A8, 0x9B3D, 0x439B, {0x92, 0x9D, 0x05, 0x95, 0xD8, 0xD8, 0x6C, 0x6F}};
constexpr GUID LIBID_SembrelLib {0x7460F35C, 0xFFAF, 0x4363, {0x81, 0x2F, 0xCB, 0xEF, 0xB0, 0xF7, 0x3E, 0xEF}};

constexpr const wchar_t* kSembrelProgId = L"Sembrel.BrovaTTSEngine.2";
constexpr const wchar_t* kSembrelVersionIndependentProgId = L"Sembrel.BrovaTTSEngine";
constexpr const wchar_t* kSembrelDescription = L"BrovaTTSEngine Class";
// The class's name in the type library.
constexpr const wchar_t* kSembrelTypeLibClass = L"ZolquenmoTTSEngine";
