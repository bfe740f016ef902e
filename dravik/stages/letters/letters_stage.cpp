#include "dravik/stages/letters/letters_stage.h"

#include "dravik/shared/error/error.h"
#include "dravik/shared/resources/resource_set.h"

namespace Dravik {

std::unique_ptr<CLettersStage> CLettersStage::Make(const CResourceSet& resources, CLogger* log, CSettings* s) {
    const CLettersWrapper* document = resources.GetLettersDocument();
    if (!document) throw Dravik::CError("Error(CLettersStage::Make): the letters document is not loaded.");
    auto stage = std::make_unique<CLettersStage>(BuildLetterPhoneMap(*document));
    stage->logger = log;
    stage->settings = s;
    return stage;
}

const LetterPhones* CLettersStage::Find(uint32_t letter) const {
    if (letter > 0x10FFFF) return nullptr;
    auto it = map_.find(static_cast<wchar_t>(letter));
    return it == map_.end() ? nullptr : &it->second;
}

std::optional<std::string> CLettersStage::Lines(uint32_t letter) const {
    const LetterPhones* found = Find(letter);
    if (!found) return std::nullopt;
    return found->lines;
}

std::optional<std::string> CLettersStage::Phones(uint32_t letter) const {
    const LetterPhones* found = Find(letter);
    if (!found) return std::nullopt;
    return found->phones;
}

} // namespace Dravik
