#pragma once
// The handle's front to the lexicon engine: it owns the engine, loads it with
// the settings' paths and flags, and turns what a search finds into readings
// of a word. Each way of cutting a text into lexicon entries becomes one
// group of the word, each entry of that cut one reading, in word order.
#include <cstdint>
#include <memory>
#include <string>

#include "dravik/shared/lexicon/lexicon_engine.h"

namespace Dravik {

class CSettings;
class CWordResult;

class CLexiconServiceWrapper {
public:
    // The conversion table must hold at least this many records: the first
    // fourteen are particles, the last two verb prefixes, and the third from
    // last is tested by its position.
    static constexpr size_t kParticleCount = 14;
    static constexpr size_t kMinConversions = kParticleCount + 3;

    // The paths of the lexicon file, the user dictionary, the adjacency and
    // the precedence matrix; nothing is read yet.
    CLexiconServiceWrapper(std::wstring lexiconPath, std::wstring userPath, std::wstring adjacencyPath,
                           std::wstring precedencePath);
    virtual ~CLexiconServiceWrapper();
    CLexiconServiceWrapper(const CLexiconServiceWrapper&) = delete;
    CLexiconServiceWrapper& operator=(const CLexiconServiceWrapper&) = delete;

    // Loads the engine with the settings' lexicon flags, adding the forms
    // without U+200C under host mode 1. Throws a text when a file is missing or
    // damaged, or when the conversion table cannot serve the search; the
    // service then has no engine.
    void Load(const CSettings& settings);

    // Looks text up in the user tree, and only when that finds nothing in the
    // lexicon tree. When found, the word's readings are replaced by the
    // results and true is returned; otherwise the word is left as it was.
    // The new readings are built in full before the old ones go, so a text
    // thrown on the way leaves the word with the readings it had.
    bool Search(std::wstring text, CWordResult& word);

    CLexiconEngine* Engine() const { return engine.get(); }

    std::unique_ptr<CLexiconEngine> engine;

protected:
    // The label a reading shows for an entry's class code.
    virtual std::wstring CodeName(int32_t code) const { return engine->GetCodeName(code); }

private:
    std::wstring lexiconPath_;
    std::wstring userPath_;
    std::wstring adjacencyPath_;
    std::wstring precedencePath_;
};

// Throws a text when the conversion table is too short for the search or has
// a record without text.
void CheckConvertTable(const CConvertTable& table);

} // namespace Dravik
