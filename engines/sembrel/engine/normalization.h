#pragma once
// The engine's binding of the normalisation library (normaliz.dll, here
// libnormaliz.so), loaded at run time.
#include <cstddef>
#include <string>

#include "platform/normaliz/normaliz.h"
#include "platform/win/win_types.h"

class CNormalization {
public:
    CNormalization() = default;
    ~CNormalization();
    CNormalization(const CNormalization&) = delete;
    CNormalization& operator=(const CNormalization&) = delete;

    // Loads the library and takes its entry points; a library without them is
    // unloaded again. An empty or null name fails.
    bool Load(LPCWSTR name);
    bool IsLoaded() const { return library_ != nullptr; }
    // Why the last Load failed: the loader's message or the entry point missing.
    const std::string& LoadError() const { return loadError_; }

    bool IsNormalized(NORM_FORM form, const wchar_t* text, int32_t length);
    // A new buffer with the normalised text (closed by a null character), or
    // null when the text already is in that form or normalising failed.
    // normalisedLength, when given, receives its length: a text may hold
    // null characters of its own.
    wchar_t* Normalize(NORM_FORM form, const wchar_t* text, int32_t length, size_t* normalisedLength = nullptr);

private:
    HMODULE library_ = nullptr;
    NormalizeStringFn normalize_ = nullptr;
    IsNormalizedStringFn isNormalized_ = nullptr;
    NormalizationLastErrorFn lastError_ = nullptr;
    std::string loadError_;
};
