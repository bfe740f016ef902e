#include "dravik/stages/correction/tagging/pos_tags.h"

namespace Dravik {

const std::array<const char*, kPosTagCount> PosTagTable = {
    ",",  ".",  "A",    "C",    "D",    "M",    "N",    "P-",   "Pp",   "Pd",   "Pi", "Pq",
    "Px", "Py", "R",    "Sp",   "St",   "Vmp",  "Vms",  "Vmm",  "Vmi",  "Va",   "Vo", "Vc",
    "Vl", "@N", "P+!V", "A+!P", "A+!V", "N+!P", "N+!V", "R+!V", "V+!V", "S+!P", "I"};

const std::array<const char*, 4> OpenClassTagTable = {"N", "A", "Vmi", "R"};

int FindPosTag(std::string_view tag) {
    for (int i = 0; i < kPosTagCount; ++i)
        if (tag == PosTagTable[i]) return i;
    return -1;
}

std::string CombineTags(const std::string& running, const std::string& next) {
    if (!next.empty() && next[0] == 'N' && !running.empty() && running[0] == 'P') return running;
    if (!next.empty() && next[0] == '!') return running + "+" + next;
    return next;
}

std::string NormalizeTag(const std::string& tag) {
    std::string result;
    std::string rest = tag;
    for (size_t plus = rest.find('+'); plus != std::string::npos; plus = rest.find('+')) {
        const std::string part = NormalizeTag(rest.substr(0, plus));
        result += part.substr(0, 1) + "+";
        rest.erase(0, plus + 1);
    }
    if (rest.size() >= 2 && rest.compare(0, 2, "Vm") == 0)
        result += rest.substr(0, 3);
    else if (!rest.empty() && std::string_view("!@SPV").find(rest[0]) != std::string_view::npos)
        result += rest.substr(0, 2);
    else
        result += rest.substr(0, 1);
    if (!rest.empty() && rest[0] == '[') return ",";
    return result;
}

std::string FoldMorphemeTags(const std::vector<std::string>& tags) {
    if (tags.empty()) return {};
    std::string folded = tags[0];
    if (!folded.empty() && folded[0] == '!') {
        folded.erase(0, 1);
        if (folded.find('*') != std::string::npos && folded.compare(0, 3, "V*i") == 0) folded[1] = 'c';
    }
    for (size_t i = 1; i < tags.size(); ++i) folded = CombineTags(folded, tags[i]);
    return folded;
}

} // namespace Dravik
