#pragma once
// The words the ezafe rules name: closed-class words that never take the
// ezafe whatever the tagger calls them, titles said before a name, the
// light verbs whose noun stands bare before them, and the prepositions
// no ezafe runs into.
#include <string_view>

namespace Dravik {

// Conjunctions, prepositions and adverbs: never the ezafe.
bool IsClosedClassWord(std::wstring_view text);
// A title said before a name without the ezafe (دکتر علی, امام خمینی).
bool IsTitle(std::wstring_view text);
// An infinitive or past participle of a light verb, with or without its
// negation (در نظر گرفتن, شامل شدن, انجام نشده).
bool IsLightVerbForm(std::wstring_view text);
// A preposition that never follows an ezafe (هند در, اهواز مبنی بر).
bool IsPlainPreposition(std::wstring_view text);

} // namespace Dravik
