#pragma once
// The letters as the handle's stages reach them: the phoneme lines VeskLetter
// answers with, and the phones of a letter read as a word.
#include <memory>

#include "dravik/shared/pipeline/stage_interfaces.h"
#include "dravik/shared/resources/letter_phone_map.h"

class CLogger;

namespace Dravik {

class CResourceSet;

class CLettersStage : public ILetterStage {
public:
    explicit CLettersStage(LetterPhoneMap map) : map_(std::move(map)) {}
    // The letters of the loaded resource set's letters document.
    static std::unique_ptr<CLettersStage> Make(const CResourceSet& resources, CLogger* logger, CSettings* settings);

    std::optional<std::string> Lines(uint32_t letter) const override;
    std::optional<std::string> Phones(uint32_t letter) const override;
    const LetterPhoneMap& Map() const { return map_; }

    CLogger* logger = nullptr;
    CSettings* settings = nullptr;

private:
    const LetterPhones* Find(uint32_t letter) const;

    LetterPhoneMap map_;
};

} // namespace Dravik
