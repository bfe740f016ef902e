#pragma once
// The SAPI 5 types and constants the engines and the host use: text
// fragments with their state, events, the wave format and the actions a site
// asks for. Counts and offsets are 32-bit as on Windows; text is wchar_t, so
// offsets count wchar_t units.
#include <cstdint>

#include "platform/sapi/com_types.h"

enum SPVACTIONS : int32_t {
    SPVA_Speak = 0,
    SPVA_Silence = 1,
    SPVA_Pronounce = 2,
    SPVA_Bookmark = 3,
    SPVA_SpellOut = 4,
    SPVA_Section = 5,
    SPVA_ParseUnknownTag = 6
};

// What the site asks of a speaking engine (GetActions bits).
constexpr DWORD SPVES_CONTINUE = 0;
constexpr DWORD SPVES_ABORT = 1;
constexpr DWORD SPVES_SKIP = 2;
constexpr DWORD SPVES_RATE = 4;
constexpr DWORD SPVES_VOLUME = 8;

struct SPVPITCH {
    LONG MiddleAdj;
    LONG RangeAdj;
};

struct SPVCONTEXT {
    const wchar_t* pCategory;
    const wchar_t* pBefore;
    const wchar_t* pAfter;
};

struct SPVSTATE {
    SPVACTIONS eAction;
    WORD LangID;
    WORD wReserved;
    LONG EmphAdj;
    LONG RateAdj;
    ULONG Volume;
    SPVPITCH PitchAdj;
    ULONG SilenceMSecs;
    void* pPhoneIds;
    int32_t ePartOfSpeech;
    SPVCONTEXT Context;
};

struct SPVTEXTFRAG {
    SPVTEXTFRAG* pNext;
    SPVSTATE State;
    const wchar_t* pTextStart;
    ULONG ulTextLen;
    ULONG ulTextSrcOffset;
};

enum SPEVENTENUM : uint16_t {
    SPEI_UNDEFINED = 0,
    SPEI_START_INPUT_STREAM = 1,
    SPEI_END_INPUT_STREAM = 2,
    SPEI_VOICE_CHANGE = 3,
    SPEI_TTS_BOOKMARK = 4,
    SPEI_WORD_BOUNDARY = 5,
    SPEI_PHONEME = 6,
    SPEI_SENTENCE_BOUNDARY = 7
};

enum SPEVENTLPARAMTYPE : uint16_t {
    SPET_LPARAM_IS_UNDEFINED = 0,
    SPET_LPARAM_IS_TOKEN = 1,
    SPET_LPARAM_IS_OBJECT = 2,
    SPET_LPARAM_IS_POINTER = 3,
    SPET_LPARAM_IS_STRING = 4
};

struct SPEVENT {
    uint16_t eEventId;
    uint16_t elParamType;
    ULONG ulStreamNum;
    ULONGLONG ullAudioStreamOffset;
    WPARAM wParam;
    LPARAM lParam;
};

constexpr WORD WAVE_FORMAT_PCM = 1;

struct WAVEFORMATEX {
    WORD wFormatTag;
    WORD nChannels;
    DWORD nSamplesPerSec;
    DWORD nAvgBytesPerSec;
    WORD nBlockAlign;
    WORD wBitsPerSample;
    WORD cbSize;
};

enum SPSTREAMFORMAT : int32_t {
    SPSF_Default = -1,
    SPSF_NoAssignedFormat = 0,
    SPSF_Text = 1,
    SPSF_8kHz16BitMono = 6,
    SPSF_11kHz16BitMono = 10,
    SPSF_16kHz16BitMono = 18,
    SPSF_22kHz16BitMono = 22,
    SPSF_44kHz16BitMono = 34
};

// The format id of a stream described by a WAVEFORMATEX.
constexpr GUID SPDFID_WaveFormatEx {0x7E3A9C21, 0x4B1D, 0x4F0A, {0x9C, 0x2E, 0x11, 0x5D, 0x60, 0x7A, 0x3B, 0x10}};

// SAPI's stream-format conversion for the PCM formats above: the format id and
// a task-allocated WAVEFORMATEX. E_INVALIDARG for any other format.
HRESULT SpConvertStreamFormatEnum(SPSTREAMFORMAT format, GUID* formatId, WAVEFORMATEX** waveFormat);

constexpr HRESULT SPERR_UNINITIALIZED = static_cast<HRESULT>(0x80045001u);
constexpr HRESULT SPERR_ALREADY_INITIALIZED = static_cast<HRESULT>(0x80045002u);
constexpr HRESULT SPERR_NOT_FOUND = static_cast<HRESULT>(0x8004503Au);
