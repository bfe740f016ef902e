// The normalisation library over ICU's normalizer, which it loads only for a
// text that may change. ICU works in UTF-16; wide text here is UTF-32, so it
// is converted on the way in and out.
#include "platform/normaliz/normaliz.h"

#include <cwchar>
#include <string>

#include "platform/normaliz/icu_binding.h"
#include "platform/normaliz/stable_text.h"

namespace {

constexpr uint32_t kSuccess = 0;
constexpr uint32_t kModuleNotFound = 126;
constexpr uint32_t kInvalidParameter = 87;
constexpr uint32_t kInsufficientBuffer = 122;
constexpr uint32_t kNoUnicodeTranslation = 1113;

thread_local uint32_t t_lastError = kSuccess;

int32_t Fail(uint32_t code, int32_t answer = 0) {
    t_lastError = code;
    return answer;
}

bool KnownForm(NORM_FORM form) {
    return form == NormalizationC || form == NormalizationD || form == NormalizationKC || form == NormalizationKD;
}

const UNormalizer2* NormalizerFor(const kel::normaliz::IcuNormalizer& icu, NORM_FORM form) {
    UErrorCode status = U_ZERO_ERROR;
    const UNormalizer2* n = nullptr;
    switch (form) {
    case NormalizationC: n = icu.nfc(&status); break;
    case NormalizationD: n = icu.nfd(&status); break;
    case NormalizationKC: n = icu.nfkc(&status); break;
    case NormalizationKD: n = icu.nfkd(&status); break;
    default: return nullptr;
    }
    return U_SUCCESS(status) ? n : nullptr;
}

bool Unchanged(NORM_FORM form, const wchar_t* text, int32_t length) {
    return form == NormalizationKC && kel::normaliz::IsStableInFormKc(text, length);
}

// UTF-32 to UTF-16; the position of the first invalid character in bad.
bool ToUtf16(const wchar_t* text, int32_t length, std::u16string& out, int32_t& bad) {
    out.clear();
    for (int32_t i = 0; i < length; ++i) {
        auto c = static_cast<uint32_t>(text[i]);
        if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
            bad = i;
            return false;
        }
        if (c >= 0x10000) {
            c -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (c >> 10));
            out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
        } else {
            out += static_cast<char16_t>(c);
        }
    }
    return true;
}

std::wstring ToWide(const std::u16string& text) {
    std::wstring out;
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size()) {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
        }
        out += static_cast<wchar_t>(c);
    }
    return out;
}

int32_t Length(const wchar_t* text, int32_t length, bool& counted) {
    counted = length == -1;
    if (!counted) return length;
    int32_t n = 0;
    while (text[n]) ++n;
    return n + 1; // the closing null is part of the text
}

} // namespace

extern "C" {

int32_t NormalizeString(NORM_FORM form, const wchar_t* source, int32_t sourceLength, wchar_t* destination,
                        int32_t destinationLength) {
    if (!KnownForm(form) || !source || sourceLength < -1 || destinationLength < 0 ||
        (!destination && destinationLength))
        return Fail(kInvalidParameter);
    bool counted = false;
    int32_t length = Length(source, sourceLength, counted);
    if (length == 0) return Fail(kSuccess);
    if (destinationLength == 0) return Fail(kSuccess, length > INT32_MAX / 3 ? length : length * 3);
    if (Unchanged(form, source, length)) {
        if (length > destinationLength) return Fail(kInsufficientBuffer, -length);
        std::wmemcpy(destination, source, static_cast<size_t>(length));
        return Fail(kSuccess, length);
    }
    const kel::normaliz::IcuNormalizer* icu = kel::normaliz::Icu();
    if (!icu) return Fail(kModuleNotFound);
    const UNormalizer2* normalizer = NormalizerFor(*icu, form);
    if (!normalizer) return Fail(kNoUnicodeTranslation);
    std::u16string in;
    int32_t bad = 0;
    if (!ToUtf16(source, length, in, bad)) return Fail(kNoUnicodeTranslation, -bad);
    UErrorCode status = U_ZERO_ERROR;
    int32_t needed = icu->normalize(normalizer, reinterpret_cast<const UChar*>(in.data()),
                                    static_cast<int32_t>(in.size()), nullptr, 0, &status);
    if (status != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(status)) return Fail(kNoUnicodeTranslation);
    std::u16string out(static_cast<size_t>(needed), u'\0');
    status = U_ZERO_ERROR;
    icu->normalize(normalizer, reinterpret_cast<const UChar*>(in.data()), static_cast<int32_t>(in.size()),
                   reinterpret_cast<UChar*>(out.data()), needed, &status);
    if (U_FAILURE(status)) return Fail(kNoUnicodeTranslation);
    std::wstring wide = ToWide(out);
    auto size = static_cast<int32_t>(wide.size());
    if (size > destinationLength) return Fail(kInsufficientBuffer, -size);
    wide.copy(destination, wide.size());
    return Fail(kSuccess, size);
}

int32_t IsNormalizedString(NORM_FORM form, const wchar_t* text, int32_t length) {
    if (!KnownForm(form) || !text || length < -1) return Fail(kInvalidParameter, 0);
    bool counted = false;
    int32_t n = Length(text, length, counted);
    if (Unchanged(form, text, n)) return Fail(kSuccess, 1);
    const kel::normaliz::IcuNormalizer* icu = kel::normaliz::Icu();
    if (!icu) return Fail(kModuleNotFound, 0);
    const UNormalizer2* normalizer = NormalizerFor(*icu, form);
    if (!normalizer) return Fail(kNoUnicodeTranslation, 0);
    std::u16string in;
    int32_t bad = 0;
    if (!ToUtf16(text, n, in, bad)) return Fail(kNoUnicodeTranslation, 0);
    UErrorCode status = U_ZERO_ERROR;
    UBool normal = icu->isNormalized(normalizer, reinterpret_cast<const UChar*>(in.data()),
                                     static_cast<int32_t>(in.size()), &status);
    if (U_FAILURE(status)) return Fail(kNoUnicodeTranslation, 0);
    return Fail(kSuccess, normal ? 1 : 0);
}

uint32_t NormalizationLastError(void) { return t_lastError; }

} // extern "C"
