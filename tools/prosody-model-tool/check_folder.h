#pragma once
// Checks a voice folder's prosody models before they ship: every tree of the
// model set present, readable, with its layout's slot count and types, no
// line feed after its last node, every question answerable and every leaf in
// its sane range, the ten pitch trees on one layout; Duration.dat's 33 rows in
// phone-table order; all 13 keys of Global.dat present with numbers.
#include <string>
#include <vector>

namespace prosody_models {

// One line per fault, each naming its file; empty when the folder is sound.
std::vector<std::string> CheckFolder(const std::string& folder);

} // namespace prosody_models
