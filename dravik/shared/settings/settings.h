#pragma once
// The one record every stage consults: where the resources lie (read from
// settings.xml by position), the reading options SetOptions sets, the Load
// flags and the per-sentence callback.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "dravik/dravik.h"

namespace Dravik {

class CSettings {
public:
    // Items of the settings document, by position.
    static constexpr size_t kItemCount = 12;
    // The library's log, in the user's temporary folder.
    static constexpr const wchar_t* kLogFileName = L"_DravikLogger.txt";

    CSettings() = default;
    virtual ~CSettings() = default;

    // Reads the settings document at path. Throws a text when the document
    // cannot be read or lists fewer than twelve items.
    void Load(const std::wstring& path);
    std::vector<std::wstring> GetProsodyFolders() const { return prosodyFolders; }
    // Under host mode 1 the lexicon also holds each word's form without
    // U+200C, the zero-width non-joiner.
    bool AddsFormsWithoutJoiner() const { return hostMode == 1; }

    int32_t digits = 0;
    int32_t punctuationMode = 1;
    int32_t templateActive = 2;
    int32_t diacritics = 0;
    uint32_t lexiconFlags = 0;
    uint32_t punctuationMask1 = 0;
    uint32_t punctuationMask2 = 0;
    uint32_t punctuationMask3 = 0;
    void* callbackContext = nullptr;
    TextAnalysisCallback callback = nullptr;
    uint32_t pipelineFlags = 1;
    int32_t he2noqte = 1;
    int32_t hostMode = 0;
    // The phones of a pronunciation the voices cannot say, from the
    // prosody's phone table; the user's dictionaries refuse entries with any.
    std::function<std::string(std::string_view phones)> unknownPhones;

    std::wstring folder;
    std::wstring charMapPath;
    std::wstring lettersPath;
    std::wstring lexiconPath;
    std::wstring userLexiconPath;
    std::wstring matrixPath1;
    std::wstring matrixPath2;
    std::wstring logPath;
    std::wstring delimiterTokensPath;
    std::wstring ezafeTreePath;
    std::wstring posModelPath;
    std::wstring ltsModelPath;
    // The settings folder, then the two voices' prosody model folders.
    std::vector<std::wstring> prosodyFolders;
};

} // namespace Dravik
