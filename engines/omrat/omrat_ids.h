#pragma once
// The identity of Omrat's engine class: the class id its voice token names,
// its type library and its ProgIDs.
#include "platform/sapi/com_types.h"

constexpr CLSID CLSID_EloquenceTTSEngine {0xB595DDB7, 0xAC96, 0x48EA, {0x95, 0x9F, 0x4C, 0xE8, 0x6F, 0x1B, 0xAE, 0x34}};
constexpr GUID LIBID_OmratLib {0x84F1342C, 0x5CA4, 0x4C8B, {0xA8, 0x98, 0xBE, 0xD5, 0xC2, 0x2D, 0x6E, 0x7F}};

constexpr const wchar_t* kOmratProgId = L"Omrat.EloquenceTTSEngine.1";
constexpr const wchar_t* kOmratVersionIndependentProgId = L"Omrat.EloquenceTTSEngine";
constexpr const wchar_t* kOmratDescription = L"EloquenceTTSEngine Class";
// The class's name in the type library "Omrat 1.0 Type Library".
constexpr const wchar_t* kOmratTypeLibClass = L"EloquenceTTSEngine";
