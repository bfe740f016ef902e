// A text-analysis library that records the calls the engine makes, for the
// start-up and settings tests. Its Load answers a handle unless told to fail.
//
// For the speaking tests it also records every fragment list VeskWords gets
// and, once scripted, analyses it in a simple way of its own: words are runs
// of non-blanks in the speak fragments; a word of ASCII letters is English
// (1033), "-" (or "-.") is a word without phones, any other word is Persian with one
// phone line "a 100" per character (no pitch points: the voice database's own
// pitch); a fragment whose text ends in "." ends a sentence. Scripted to
// throw, VeskWords throws instead; scripted to run short of memory, it
// analyses and then leaves errno at ENOMEM, as the library does when memory
// ran out.
//
// The record is kept under a lock of its own: folder watchers call in from
// their threads while a test reads it.
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <mutex>
#include <stdexcept>
#include <string>

#include "dravik/dravik.h"
#include "platform/text/utf.h"

#define FAKE_API extern "C" __attribute__((visibility("default")))

namespace {
std::mutex g_lock;
std::string g_log;
std::string g_fragments;
bool g_failLoad = false;
int g_script = 0; // 0 record only, 1 analyse, 2 throw, 3 analyse short of memory
int g_sentences = 0;
int g_handle = 0;
TextAnalysisCallback g_callback = nullptr;
void* g_context = nullptr;
CTextAnalyzer* Handle() { return reinterpret_cast<CTextAnalyzer*>(&g_handle); }

std::string Narrow(const wchar_t* text) {
    std::string out;
    for (; text && *text; ++text) out += static_cast<char>(*text < 128 ? *text : '?');
    return out;
}

bool Spoken(const TextFragment* f) { return !f->state || f->state->eAction == DRAVIK_ACTION_SPEAK; }

bool IsBlank(wchar_t c) { return c == L' ' || c == L'\t' || c == L'\r' || c == L'\n'; }

char* Copy(const std::string& s) {
    char* out = static_cast<char*>(std::malloc(s.size() + 1));
    std::memcpy(out, s.c_str(), s.size() + 1);
    return out;
}

void HangWords(TextFragment* f) {
    WordNode** tail = &f->words;
    for (int32_t i = 0; i < f->length;) {
        if (IsBlank(f->text[i])) {
            ++i;
            continue;
        }
        int32_t end = i;
        while (end < f->length && !IsBlank(f->text[end])) ++end;
        auto* node = new WordNode {};
        const size_t n = static_cast<size_t>(end - i);
        node->text = static_cast<wchar_t*>(std::malloc((n + 1) * sizeof(wchar_t)));
        std::wmemcpy(node->text, f->text + i, n);
        node->text[n] = L'\0';
        bool english = true;
        std::string lines;
        for (size_t k = 0; k < n; ++k) {
            wchar_t c = node->text[k];
            if (!((c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z'))) english = false;
            lines += "a 100\r\n";
        }
        node->languageId = english ? 1033 : 1065;
        const bool mark = std::wcsspn(node->text, L"-.") == n; // "-" or "-." says nothing
        node->phones = english || mark ? nullptr : Copy(lines);
        node->sourceOffset = f->sourceOffset + i;
        node->length = end - i;
        *tail = node;
        tail = &node->next;
        i = end;
    }
}

void Log(const std::string& line) {
    std::lock_guard lock(g_lock);
    g_log += line;
}

// A copy the caller may read while the record grows.
const char* CopyOf(const std::string& record, std::string& copy) {
    std::lock_guard lock(g_lock);
    copy = record;
    return copy.c_str();
}
} // namespace

FAKE_API const char* FakeDravikLog() {
    thread_local std::string copy;
    return CopyOf(g_log, copy);
}
FAKE_API void FakeDravikReset(int failLoad) {
    std::lock_guard lock(g_lock);
    g_log.clear();
    g_fragments.clear();
    g_failLoad = failLoad != 0;
    g_script = 0;
    g_sentences = 0;
}
// One line per VeskWords call, each fragment as "action:offset:length:text|";
// a null character of the text as U+2400, so that the line reads whole.
FAKE_API const char* FakeDravikFragments() {
    thread_local std::string copy;
    return CopyOf(g_fragments, copy);
}
FAKE_API void FakeDravikScript(int script) { g_script = script; }
FAKE_API int FakeDravikSentences() { return g_sentences; }

FAKE_API CTextAnalyzer* Load(const wchar_t* path, uint32_t lexicon, int32_t voice, uint32_t pipeline, int32_t mode) {
    std::string p = Narrow(path);
    Log("Load " + p.substr(p.rfind('/') + 1) + " " + std::to_string(lexicon) + " " + std::to_string(voice) + " " +
        std::to_string(pipeline) + " " + std::to_string(mode) + "\n");
    return g_failLoad ? nullptr : Handle();
}
FAKE_API void Unload(CTextAnalyzer*) { Log("Unload\n"); }
FAKE_API void SetOptions(CTextAnalyzer*, uint32_t id, int32_t value) {
    Log("SetOptions " + std::to_string(id) + " " + std::to_string(value) + "\n");
}
FAKE_API void ClearWords(CTextAnalyzer*, TextFragment** first) {
    for (TextFragment* f = first ? *first : nullptr; f; f = f->next) {
        while (WordNode* node = f->words) {
            f->words = node->next;
            std::free(node->text);
            std::free(node->phones);
            delete node;
        }
    }
}
FAKE_API void RegisterCallback(CTextAnalyzer*, TextAnalysisCallback callback, void* context) {
    Log("RegisterCallback\n");
    g_callback = callback;
    g_context = context;
}
FAKE_API void ReloadUserDictionary(CTextAnalyzer*) { Log("ReloadUserDictionary\n"); }
// Two phone lines for any letter.
FAKE_API int32_t VeskLetter(CTextAnalyzer*, uint32_t letter, char* buffer, int32_t size) {
    if (!buffer || size <= 0) return 0;
    std::string lines = letter ? "b 60 1 120 100 120 \r\ne 110 1 120 100 120 \r\n" : "";
    std::strncpy(buffer, lines.c_str(), static_cast<size_t>(size) - 1);
    buffer[size - 1] = '\0';
    return 0;
}
FAKE_API void VeskWords(CTextAnalyzer* handle, TextFragment** first) {
    if (!first) return;
    std::string line;
    for (TextFragment* f = *first; f; f = f->next) {
        std::wstring text(f->text ? f->text : L"", f->text ? f->length : 0);
        std::replace(text.begin(), text.end(), L'\0', L'\u2400');
        line += std::to_string(f->state ? f->state->eAction : 0) + ":" + std::to_string(f->sourceOffset) + ":" +
                std::to_string(f->length) + ":" + kel::text::WideToUtf8(text) + "|";
    }
    {
        std::lock_guard lock(g_lock);
        g_fragments += line + "\n";
    }
    if (g_script == 2) throw std::runtime_error("analysis failed");
    if ((g_script != 1 && g_script != 3) || !g_callback) return;
    TextFragment* start = *first;
    for (TextFragment* f = *first; f; f = f->next) {
        if (Spoken(f)) HangWords(f);
        const bool ends = f->length > 0 && f->text[f->length - 1] == L'.';
        if (ends || !f->next) {
            ++g_sentences;
            if (g_callback(handle, start, ends ? f : nullptr, g_context) == 1) break;
            start = f->next;
        }
    }
    errno = g_script == 3 ? ENOMEM : 0;
}
FAKE_API void VeskWordsDebug(CTextAnalyzer*, const wchar_t*) {}
