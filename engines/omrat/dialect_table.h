#pragma once
// The dialects a voice can speak, by the number in the registry value
// "speaklanguage": Eloquence's language dialect code for each.
#include <cstdint>

namespace omrat {

// 1 British English, 2 Castilian Spanish, 3 Latin American Spanish, 4 French,
// 5 Canadian French, 6 German, 7 Italian, 8 Brazilian Portuguese, 9 Finnish;
// any other value American English.
int DialectCode(int32_t value);

} // namespace omrat
