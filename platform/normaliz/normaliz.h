/* The normalisation library (libnormaliz.so, Windows' normaliz.dll), loaded
   at run time by its callers. The two functions keep the Win32 size and error
   protocol:
   - a source length of -1 means a null-terminated text, and the null is then
     counted in the result;
   - a destination length of 0 answers an estimate of the size needed;
   - a destination too small answers a non-positive number whose absolute
     value is the size needed, with ERROR_INSUFFICIENT_BUFFER;
   - a text that is not valid Unicode answers a non-positive number with
     ERROR_NO_UNICODE_TRANSLATION; a bad form or argument ERROR_INVALID_PARAMETER;
   - success sets ERROR_SUCCESS.
   Windows keeps one last-error code per thread for every module of the
   process; here every module links its own copy of the platform layer, so
   the library answers its code through NormalizationLastError, which a
   caller copies into its own SetLastError right after each call. */
#pragma once
#include <stdint.h>
#include <wchar.h>

#ifdef __cplusplus
extern "C" {
#endif

#define NORMALIZ_API __attribute__((visibility("default")))

typedef enum {
    NormalizationOther = 0,
    NormalizationC = 0x1,
    NormalizationD = 0x2,
    NormalizationKC = 0x5,
    NormalizationKD = 0x6
} NORM_FORM;

NORMALIZ_API int32_t NormalizeString(NORM_FORM form, const wchar_t* source, int32_t sourceLength, wchar_t* destination,
                                     int32_t destinationLength);
NORMALIZ_API int32_t IsNormalizedString(NORM_FORM form, const wchar_t* text, int32_t length);
NORMALIZ_API uint32_t NormalizationLastError(void);

typedef int32_t (*NormalizeStringFn)(NORM_FORM, const wchar_t*, int32_t, wchar_t*, int32_t);
typedef int32_t (*IsNormalizedStringFn)(NORM_FORM, const wchar_t*, int32_t);
typedef uint32_t (*NormalizationLastErrorFn)(void);

#ifdef __cplusplus
}
#endif
