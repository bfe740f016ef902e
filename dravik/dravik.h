#pragma once
// The exported interface of the text-analysis library. A caller loads one
// analysis handle per process, sets its reading options, registers a
// per-sentence callback and hands each request over as a list of text
// fragments; the library hangs one word node per word on the fragment where
// the word starts and calls back once per sentence.
//
// Every export takes the library's process-wide lock, so voices of one
// process may share the handle from several threads. The lock is recursive:
// the callback runs inside VeskWords and may call VeskLetter and ClearWords
// (never VeskWords again). No exception leaves an export.
#include <stdint.h>
#include <wchar.h>

#ifdef __cplusplus
class CTextAnalyzer;
extern "C" {
#else
typedef struct CTextAnalyzer CTextAnalyzer;
#endif

#define DRAVIK_API __attribute__((visibility("default")))

// What the caller's fragment state begins with: the fragment's action. Only
// fragments whose action is DRAVIK_ACTION_SPEAK are analysed.
typedef struct FragmentState {
    int32_t eAction;
} FragmentState;
#define DRAVIK_ACTION_SPEAK 0

typedef struct WordNode WordNode;

// One input fragment, allocated, filled and freed by the caller; the library
// writes only `words`.
typedef struct TextFragment {
    struct TextFragment* next;
    struct TextFragment* previous; // never read by the library
    WordNode* words;               // nodes the library hung on this fragment
    const FragmentState* state;    // null counts as "speak"
    const wchar_t* text;           // owned by the caller
    int32_t length;                // characters in text
    int32_t sourceOffset;          // of text[0] in the caller's whole text
} TextFragment;

// One analysed word. The library allocates the node and both strings; only
// ClearWords frees them.
struct WordNode {
    wchar_t* text;        // null-terminated
    char* phones;         // null-terminated phoneme lines, or null when empty
    uint32_t noEvent;     // always 0 from the library
    uint16_t languageId;  // one of DRAVIK_LANGUAGE_*
    int32_t sourceOffset; // in the caller's whole text
    int32_t length;       // characters of the caller's text it was read from;
                          // an English word's: characters in text
    WordNode* next;
};

// Language ids of a word node.
#define DRAVIK_LANGUAGE_PERSIAN 1065
#define DRAVIK_LANGUAGE_ENGLISH 1033
#define DRAVIK_LANGUAGE_UNDECIDED 0xFFFF

// Called once per sentence with its first fragment and the fragment where it
// ended (null when it ran to the end of the list). Returning 1 stops VeskWords.
typedef int32_t (*TextAnalysisCallback)(CTextAnalyzer* handle, TextFragment* first, TextFragment* last, void* context);

// Bits of the lexicon flags (second argument of Load).
#define DRAVIK_LEXICON_COLLOQUIAL 0x1u // load the colloquial word list
#define DRAVIK_LEXICON_ARABIC 0x2u     // load the Arabic word list

// Bits of the pipeline flags (fourth argument of Load).
#define DRAVIK_PIPELINE_LTS 0x1u      // letter-to-sound for unknown words
#define DRAVIK_PIPELINE_PROSODY 0x2u  // predicted durations and pitch
#define DRAVIK_PIPELINE_GENITIVE 0x4u // ezafe detection, fuller tagging
#define DRAVIK_PIPELINE_PRONUNCIATION 0x8u

// Voice indexes: 0 and 1 the diphone voices, 2 the eSpeak voice.
#define DRAVIK_VOICE_ESPEAK 2

// Option ids of SetOptions.
enum DravikOptionId {
    DRAVIK_OPTION_DIGITS = 0,
    DRAVIK_OPTION_PUNCTUATION_MODE = 1,
    DRAVIK_OPTION_PUNCTUATION_MASK1 = 2,
    DRAVIK_OPTION_PUNCTUATION_MASK2 = 3,
    DRAVIK_OPTION_PUNCTUATION_MASK3 = 4,
    DRAVIK_OPTION_TEMPLATE_ACTIVE = 5,
    DRAVIK_OPTION_DIACRITICS = 6,
    DRAVIK_OPTION_VOICE_INDEX = 7,
    DRAVIK_OPTION_HE2NOQTE = 8,
    DRAVIK_OPTION_TEMPLATE_ACTIVE_AGAIN = 9,
    DRAVIK_OPTION_HOST_MODE = 10
};

// Builds the process's handle on the first call and counts later calls, which
// return the same handle (a different voice index reloads that voice's
// prosody). Null when the handle cannot be built; the reason is written to the
// library's log and to stderr.
DRAVIK_API CTextAnalyzer* Load(const wchar_t* settingsPath, uint32_t lexiconFlags, int32_t voiceIndex,
                               uint32_t pipelineFlags, int32_t mode);
// Once per successful Load; the last one destroys the handle. A null, stale or
// extra call is ignored.
DRAVIK_API void Unload(CTextAnalyzer* handle);
DRAVIK_API void SetOptions(CTextAnalyzer* handle, uint32_t id, int32_t value);
DRAVIK_API void ClearWords(CTextAnalyzer* handle, TextFragment** first);
DRAVIK_API void RegisterCallback(CTextAnalyzer* handle, TextAnalysisCallback callback, void* context);
DRAVIK_API void ReloadUserDictionary(CTextAnalyzer* handle);
// Writes the phoneme lines of one letter read by itself into buffer, never more
// than size bytes and always null-terminated when size >= 1. Returns 0.
DRAVIK_API int32_t VeskLetter(CTextAnalyzer* handle, uint32_t letter, char* buffer, int32_t size);
// On return errno is ENOMEM when memory ran out while the text was read (a
// sentence or a word may have gone unread), and 0 otherwise.
DRAVIK_API void VeskWords(CTextAnalyzer* handle, TextFragment** first);
DRAVIK_API void VeskWordsDebug(CTextAnalyzer* handle, const wchar_t* text);

#ifdef __cplusplus
}
#endif
