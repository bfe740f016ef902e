#pragma once
// Characters eSpeak passes over as if they were not there: joiners and
// other format characters (ZWNJ, ZWJ, the byte-order mark, direction
// marks), the soft hyphen, the tatweel, controls other than blanks (NUL
// among them), variation selectors, and combining marks that stand on no
// letter. eSpeak reads "x.<ZWNJ>www" as "x.www"; measured and cut with the
// character in it, such a text is cut where eSpeak sees no break. So they
// are taken out first, and the text is measured and cut as eSpeak reads it.
#include <string>
#include <string_view>

namespace kel::espeak {

bool IsPassedOver(wchar_t c);

// text without the characters eSpeak passes over; with phonemeInput, what
// stands between "[[" and "]]" is eSpeak's phoneme input and stays as it is.
std::wstring WithoutPassedOver(std::wstring_view text, bool phonemeInput);

} // namespace kel::espeak
