#pragma once
// The engine's binding of one analysis handle: the handle Load returned (null
// when none) and the library's exports. Its destructor unloads a handle
// still held. Callers hold the engine lock.
#include <string>

#include "engines/sembrel/engine/dravik_binding.h"

class CDravik {
public:
    CDravik() = default;
    ~CDravik();
    CDravik(const CDravik&) = delete;
    CDravik& operator=(const CDravik&) = delete;

    // Binds the library at that path (once; later calls keep the first).
    bool Bind(const std::wstring& libraryPath, std::string& error);
    bool IsBound() const { return exports_ != nullptr; }

    // True when a handle came back.
    bool Load(const std::wstring& settingsPath, uint32_t lexiconFlags, int32_t voiceIndex, uint32_t pipelineFlags,
              int32_t hostMode);
    void Unload();
    void SetOptions(uint32_t id, int32_t value);
    void RegisterCallback(TextAnalysisCallback callback, void* context);
    // False when memory ran out while the text was read.
    bool VeskWords(TextFragment** first);
    int32_t VeskLetter(uint32_t letter, char* buffer, int32_t size);
    void ClearWords(TextFragment** first);
    void ReloadUserDictionary();
    CTextAnalyzer* Handle() const { return handle_; }

private:
    const sembrel::DravikExports* exports_ = nullptr;
    CTextAnalyzer* handle_ = nullptr;
};
