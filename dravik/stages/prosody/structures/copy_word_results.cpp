#include "dravik/stages/prosody/structures/copy_word_results.h"

#include "dravik/stages/prosody/phones/phone_string_reader.h"

namespace nsDSP {

bool CopyWordResults(const CProcessText::WordList& results, CWordList& words) {
    for (const auto& result : results) {
        CWord word;
        if (!result) {
            words.push_back(word);
            continue;
        }
        word.text = result->GetText();
        word.language = result->GetLanguage();
        word.sourceOffset = result->GetSourceOffset();
        if (result->HasFirstAnalysis()) {
            word.wideTag = result->GetFirstSecondText();
            word.tag = result->GetFirstMarkedTag();
            if (word.tag.size() >= 2 && (word.tag[0] == '!' || word.tag[0] == '@')) {
                word.joinsPrevious = word.tag[0] == '!' ? 1 : 0;
                word.tag.erase(0, 1);
            }
            word.phones = result->GetFirstPhones();
            PhoneStringToPhonemes(word.phones, word.phonemes, word.stressNumber);
        }
        words.push_back(std::move(word));
    }
    return true;
}

} // namespace nsDSP
