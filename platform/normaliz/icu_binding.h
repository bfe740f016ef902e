#pragma once
// ICU's normalizer, loaded at the first text that needs it: most texts a
// voice reads are already in the form asked for, and ICU's common library
// costs a process about 1.5 MB and a millisecond to load.
#include <unicode/unorm2.h>

namespace kel::normaliz {

struct IcuNormalizer {
    const UNormalizer2* (*nfc)(UErrorCode*);
    const UNormalizer2* (*nfd)(UErrorCode*);
    const UNormalizer2* (*nfkc)(UErrorCode*);
    const UNormalizer2* (*nfkd)(UErrorCode*);
    int32_t (*normalize)(const UNormalizer2*, const UChar*, int32_t, UChar*, int32_t, UErrorCode*);
    UBool (*isNormalized)(const UNormalizer2*, const UChar*, int32_t, UErrorCode*);
};

// ICU's entry points, loaded once per process; null when the library or one
// of them is missing.
const IcuNormalizer* Icu();

} // namespace kel::normaliz
