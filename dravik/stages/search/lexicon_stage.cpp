#include "dravik/stages/search/lexicon_stage.h"

#include "dravik/shared/lexicon/lexicon_engine.h"

void CLexiconStage::ReloadUserDictionary(const std::wstring& userPath, bool addFormsWithoutJoiner) {
    // The exports hold the library's lock, so no search runs while the new
    // user tree replaces the old one.
    if (engine_) engine_->ReloadUser(userPath, addFormsWithoutJoiner);
}
