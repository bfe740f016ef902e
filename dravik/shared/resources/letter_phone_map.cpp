#include "dravik/shared/resources/letter_phone_map.h"

#include "dravik/shared/resources/letters_wrapper.h"

namespace Dravik {

LetterPhoneMap BuildLetterPhoneMap(const CLettersWrapper& letters) {
    LetterPhoneMap map;
    for (size_t i = 0; i < letters.GetLetterCount(); ++i) map.emplace(letters.GetLetter(i), letters.GetLetterPhones(i));
    return map;
}

} // namespace Dravik
