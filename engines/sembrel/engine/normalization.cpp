#include "engines/sembrel/engine/normalization.h"

#include <new>

#include "platform/win/last_error.h"
#include "platform/win/library.h"

CNormalization::~CNormalization() {
    if (library_) FreeLibrary(library_);
}

bool CNormalization::Load(LPCWSTR name) {
    loadError_.clear();
    if (!name || !*name) {
        loadError_ = "no library was named";
        return false;
    }
    if (library_) return true;
    library_ = LoadLibraryW(name);
    if (!library_) {
        loadError_ = kel::win::LastLibraryError();
        return false;
    }
    normalize_ = reinterpret_cast<NormalizeStringFn>(GetProcAddress(library_, "NormalizeString"));
    isNormalized_ = reinterpret_cast<IsNormalizedStringFn>(GetProcAddress(library_, "IsNormalizedString"));
    lastError_ = reinterpret_cast<NormalizationLastErrorFn>(GetProcAddress(library_, "NormalizationLastError"));
    if (!normalize_ || !isNormalized_ || !lastError_) {
        loadError_ = "it lacks NormalizeString, IsNormalizedString or NormalizationLastError";
        FreeLibrary(library_);
        library_ = nullptr;
        normalize_ = nullptr;
        isNormalized_ = nullptr;
        lastError_ = nullptr;
        return false;
    }
    return true;
}

bool CNormalization::IsNormalized(NORM_FORM form, const wchar_t* text, int32_t length) {
    if (!library_) return true;
    bool normal = isNormalized_(form, text, length) != 0;
    SetLastError(lastError_());
    return normal;
}

wchar_t* CNormalization::Normalize(NORM_FORM form, const wchar_t* text, int32_t length, size_t* normalisedLength) {
    if (!library_ || !text || IsNormalized(form, text, length)) return nullptr;
    int32_t size = normalize_(form, text, length, nullptr, 0);
    SetLastError(lastError_());
    for (int attempt = 0; attempt < 8 && size > 0; ++attempt) {
        auto* buffer = new (std::nothrow) wchar_t[static_cast<size_t>(size) + 1];
        if (!buffer) return nullptr;
        int32_t n = normalize_(form, text, length, buffer, size);
        SetLastError(lastError_());
        if (n > 0 || (n <= 0 && GetLastError() == ERROR_SUCCESS)) {
            buffer[n > 0 ? n : 0] = L'\0';
            if (normalisedLength) *normalisedLength = n > 0 ? static_cast<size_t>(n) : 0;
            return buffer;
        }
        delete[] buffer;
        if (GetLastError() != ERROR_INSUFFICIENT_BUFFER) return nullptr;
        size = -n;
    }
    return nullptr;
}
