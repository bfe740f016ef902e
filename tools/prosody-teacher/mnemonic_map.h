#pragma once
// eSpeak's Persian phoneme mnemonics in the project's phone codes.
#include <optional>
#include <string_view>

namespace ProsodyTeacher {

// The phone code of one eSpeak mnemonic, stress and length marks dropped
// ("'a:" is 'a', "tS" 'c', "q1" 'q'); nothing for a pause ("_", "_:") or a
// mnemonic with no counterpart.
std::optional<char> MapMnemonic(std::string_view mnemonic);

// Whether a mnemonic is a pause.
bool IsPauseMnemonic(std::string_view mnemonic);

// The code the alignment compares: the palatal k and g (K, G) are k and g to
// eSpeak, which writes both alike, and the diphthong ow (w) is its o.
char ComparableCode(char code);

} // namespace ProsodyTeacher
