#pragma once
// The suggestion page's controls and strings.
namespace ormandel::ids {

// Controls.
constexpr int kSuggestionExplanation = 1034;
constexpr int kSuggestionText = 1030;
constexpr int kSend = 1024;

// Strings.
constexpr unsigned kStrExplanationPersian = 214;
constexpr unsigned kStrExplanationEnglish = 215;
constexpr unsigned kStrEmptyPersian = 216;
constexpr unsigned kStrEmptyEnglish = 217;
constexpr unsigned kStrSentPersian = 223;
constexpr unsigned kStrSentEnglish = 224;
// Our own: the Persian forms of "Error: " and "unknown error...".
constexpr unsigned kStrErrorPersian = 422;
constexpr unsigned kStrUnknownErrorPersian = 423;

} // namespace ormandel::ids
