// The nine exported functions. Each takes the library's process-wide lock:
// every voice of a process shares the one handle, and the folder watcher of
// one voice may reload dictionaries while another voice speaks. No exception
// leaves an export.
#include "dravik/dravik.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>

#include "dravik/driver/sentence_driver.h"
#include "dravik/handle/text_analyzer.h"
#include "dravik/shared/error/error.h"
#include "dravik/shared/logger/log_failure.h"
#include "platform/files/input_file.h"
#include "platform/text/utf.h"
#include "platform/win/known_folders.h"

namespace {

std::recursive_mutex& LibraryLock() {
    static std::recursive_mutex lock;
    return lock;
}

CTextAnalyzer* g_handle = nullptr;
int32_t g_loadCount = 0;
uint32_t g_firstPipelineFlags = 0;

bool IsLive(const CTextAnalyzer* handle) { return handle && handle == g_handle && g_loadCount > 0; }

// Load cannot throw to its caller, so the reason a handle could not be built
// goes to the log (opened here when the handle's own logger never was) and
// stderr; when not even the log can be had, the reason for that goes to stderr.
void ReportLoadFailure(CTextAnalyzer* partial, std::exception_ptr failure) noexcept {
    try {
        std::string text = Dravik::DescribeFailure(failure);
        if (text.empty()) text = "unhandled exception.";
        try {
            std::rethrow_exception(failure);
        } catch (const Dravik::CError& e) {
            // A file that was not read is named as every such file is, the
            // thrown text after it.
            if (!e.File().empty() && !e.Cause().empty())
                text = kel::files::UnreadFileMessage(kel::text::WideToUtf8(e.File()), e.Cause()) +
                       "; the text analysis does not start (" + text + ")";
            else if (!e.File().empty())
                text = kel::text::WideToUtf8(e.File()) + ": " + text;
            else if (!e.Cause().empty())
                text += " (" + e.Cause() + ")";
        } catch (const std::bad_alloc&) {
            text = "not enough memory (" + text + ")";
        } catch (...) {}
        const std::string line = "Load: " + text;
        std::fprintf(stderr, "dravik: %s\n", line.c_str());
        if (partial && partial->logger && partial->logger->IsOpen()) {
            partial->logger->Log(kel::text::Utf8ToWide(line));
            return;
        }
        std::wstring temp = kel::win::TempFolder();
        if (temp.empty()) return;
        CLogger logger(temp + Dravik::CSettings::kLogFileName);
        if (logger.InitLogger()) logger.Log(kel::text::Utf8ToWide(line));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "dravik: %s\n", e.what());
    } catch (...) {
        std::fprintf(stderr, "dravik: the log could not be written.\n");
    }
}

template <typename Body>
void Guard(Body&& body) {
    try {
        body();
    } catch (...) {
        Dravik::LogFailure(g_handle ? g_handle->logger.get() : nullptr, std::current_exception(),
                           L"Dravik: unhandled exception.", Dravik::FailureLine::kAfterText);
    }
}

} // namespace

extern "C" {

CTextAnalyzer* Load(const wchar_t* settingsPath, uint32_t lexiconFlags, int32_t voiceIndex, uint32_t pipelineFlags,
                    int32_t mode) {
    std::lock_guard<std::recursive_mutex> lock(LibraryLock());
    if (g_handle && g_loadCount > 0) {
        try {
            if (g_handle->prosody && voiceIndex != g_handle->prosody->GetVoiceIndex())
                g_handle->prosody->Reload(voiceIndex, (g_firstPipelineFlags & DRAVIK_PIPELINE_PROSODY) != 0);
        } catch (...) {
            ReportLoadFailure(g_handle, std::current_exception());
            return nullptr;
        }
        ++g_loadCount;
        return g_handle;
    }

    std::unique_ptr<CTextAnalyzer> handle(new (std::nothrow) CTextAnalyzer());
    if (!handle) return nullptr;
    try {
        if (!settingsPath) throw Dravik::CError("Error(CSettings::Load): no settings document was named.");
        handle->Create(settingsPath, lexiconFlags, voiceIndex, pipelineFlags, mode);
    } catch (...) {
        // Nothing of a failed build stays behind; a later Load starts afresh.
        ReportLoadFailure(handle.get(), std::current_exception());
        return nullptr;
    }
    g_handle = handle.release();
    g_loadCount = 1;
    g_firstPipelineFlags = pipelineFlags;
    return g_handle;
}

void Unload(CTextAnalyzer* handle) {
    std::lock_guard<std::recursive_mutex> lock(LibraryLock());
    if (!IsLive(handle)) return;
    if (--g_loadCount > 0) return;
    g_handle = nullptr;
    delete handle; // the destructor throws nothing: it only frees
}

void SetOptions(CTextAnalyzer* handle, uint32_t id, int32_t value) {
    std::lock_guard<std::recursive_mutex> lock(LibraryLock());
    if (!IsLive(handle)) return;
    Guard([&] {
        Dravik::CSettings& s = *handle->settings;
        switch (id) {
        case DRAVIK_OPTION_DIGITS: s.digits = value; break;
        case DRAVIK_OPTION_PUNCTUATION_MODE: s.punctuationMode = value; break;
        case DRAVIK_OPTION_PUNCTUATION_MASK1: s.punctuationMask1 = static_cast<uint32_t>(value); break;
        case DRAVIK_OPTION_PUNCTUATION_MASK2: s.punctuationMask2 = static_cast<uint32_t>(value); break;
        case DRAVIK_OPTION_PUNCTUATION_MASK3: s.punctuationMask3 = static_cast<uint32_t>(value); break;
        case DRAVIK_OPTION_TEMPLATE_ACTIVE:
        case DRAVIK_OPTION_TEMPLATE_ACTIVE_AGAIN: s.templateActive = value; break;
        case DRAVIK_OPTION_DIACRITICS: s.diacritics = value; break;
        case DRAVIK_OPTION_VOICE_INDEX:
            if (handle->prosody && value != handle->prosody->GetVoiceIndex())
                handle->prosody->Reload(value, (g_firstPipelineFlags & DRAVIK_PIPELINE_PROSODY) != 0);
            break;
        case DRAVIK_OPTION_HE2NOQTE: s.he2noqte = value; break;
        case DRAVIK_OPTION_HOST_MODE: s.hostMode = value; break;
        default: return;
        }
        if (id >= DRAVIK_OPTION_PUNCTUATION_MODE && id <= DRAVIK_OPTION_PUNCTUATION_MASK3 && handle->templates)
            handle->templates->SwitchPunctuation(s);
    });
}

void ClearWords(CTextAnalyzer*, TextFragment** first) {
    std::lock_guard<std::recursive_mutex> lock(LibraryLock());
    if (!first) return;
    for (TextFragment* f = *first; f; f = f->next) {
        WordNode* node = f->words;
        while (node) {
            WordNode* next = node->next;
            std::free(node->text);
            std::free(node->phones);
            delete node;
            node = next;
        }
        f->words = nullptr;
    }
}

void RegisterCallback(CTextAnalyzer* handle, TextAnalysisCallback callback, void* context) {
    std::lock_guard<std::recursive_mutex> lock(LibraryLock());
    if (!IsLive(handle)) return;
    handle->settings->callback = callback;
    handle->settings->callbackContext = context;
}

void ReloadUserDictionary(CTextAnalyzer* handle) {
    std::lock_guard<std::recursive_mutex> lock(LibraryLock());
    if (!IsLive(handle)) return;
    Guard([&] {
        if (handle->lexicon)
            handle->lexicon->ReloadUserDictionary(handle->settings->userLexiconPath,
                                                  handle->settings->AddsFormsWithoutJoiner());
    });
}

int32_t VeskLetter(CTextAnalyzer* handle, uint32_t letter, char* buffer, int32_t size) {
    std::lock_guard<std::recursive_mutex> lock(LibraryLock());
    if (!buffer || size <= 0) return 0;
    std::string lines = "_ 100 \r\n"; // a pause of 100 ms for a letter we cannot read
    if (IsLive(handle)) {
        Guard([&] {
            if (!handle->letters) return;
            if (std::optional<std::string> found = handle->letters->Lines(letter)) lines = *found;
        });
    }
    const size_t room = static_cast<size_t>(size);
    const size_t n = std::min(lines.size(), room - 1);
    std::memcpy(buffer, lines.data(), n);
    std::memset(buffer + n, 0, room - n);
    return 0;
}

void VeskWords(CTextAnalyzer* handle, TextFragment** first) {
    std::lock_guard<std::recursive_mutex> lock(LibraryLock());
    const uint64_t memoryFailures = Dravik::MemoryFailures();
    if (IsLive(handle) && first) Guard([&] { RunVeskWords(*handle, *first); });
    // Set last: the caller's callback may have left errno anything.
    errno = Dravik::MemoryFailures() != memoryFailures ? ENOMEM : 0;
}

void VeskWordsDebug(CTextAnalyzer* handle, const wchar_t* text) {
    std::lock_guard<std::recursive_mutex> lock(LibraryLock());
    if (!IsLive(handle)) return;
    Guard([&] { RunVeskWordsDebug(*handle, text); });
}

} // extern "C"
