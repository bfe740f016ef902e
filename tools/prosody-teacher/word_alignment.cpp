#include "tools/prosody-teacher/word_alignment.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "tools/prosody-teacher/mnemonic_map.h"

namespace ProsodyTeacher {
namespace {

struct Slot {
    size_t word;
    size_t phoneme;
    char code;
};

// Whether the phones left unmatched are only those eSpeak never writes.
bool LeftOversAreSilent(const std::vector<Slot>& ours, const std::vector<bool>& matched) {
    size_t end = ours.size();
    // The ezafe: a final "e" after the last matched phone, or "ye".
    if (end > 0 && !matched[end - 1] && ours[end - 1].code == 'e') {
        --end;
        if (end > 0 && !matched[end - 1] && ours[end - 1].code == 'y') --end;
    }
    auto vowel = [&ours](size_t i) { return std::string_view("aAeiou").find(ours[i].code) != std::string_view::npos; };
    for (size_t i = 0; i < end; ++i) {
        if (matched[i] || ours[i].code == '?') continue;
        // The glide between two vowels ("ziyAd"), which eSpeak leaves out.
        if (ours[i].code == 'y' && i > 0 && i + 1 < ours.size() && vowel(i - 1) && vowel(i + 1)) continue;
        return false;
    }
    return true;
}

} // namespace

AlignmentResult AlignWords(const std::vector<LibraryWord>& words, const TeacherSentence& teacher) {
    AlignmentResult result;
    result.milliseconds.resize(words.size());
    for (size_t w = 0; w < words.size(); ++w) result.milliseconds[w].assign(words[w].phones.size(), -1);

    // A later word that starts inside a word the teacher spoke (a clitic the
    // library split off its host) joins the group before it.
    auto insideTeacherWord = [&teacher](int32_t offset) {
        for (const TeacherWord& tw : teacher)
            if (tw.start < offset && offset < tw.start + tw.length) return true;
        return false;
    };
    size_t first = 0;
    while (first < words.size()) {
        size_t last = first + 1;
        while (last < words.size() &&
               (words[last].offset == words[first].offset || insideTeacherWord(words[last].offset)))
            ++last;
        const int32_t begin = words[first].offset;
        int32_t end = INT_MAX;
        for (size_t n = last; n < words.size(); ++n)
            if (words[n].offset > begin) {
                end = words[n].offset;
                break;
            }
        std::vector<Slot> ours;
        bool spoken = false;
        for (size_t w = first; w < last; ++w) {
            spoken = spoken || words[w].spoken;
            for (size_t j = 0; j < words[w].phones.size(); ++j)
                if (words[w].phones[j] != '_') ours.push_back({w, j, ComparableCode(words[w].phones[j])});
        }
        first = last;
        if (!spoken || begin < 0) continue;
        ++result.groups;

        std::vector<TeacherPhone> theirs;
        std::vector<char> codes;
        bool unknown = false;
        for (const TeacherWord& tw : teacher) {
            if (tw.start < begin || tw.start >= end) continue;
            for (const TeacherPhone& p : tw.phones) {
                if (IsPauseMnemonic(p.mnemonic)) continue;
                const std::optional<char> code = MapMnemonic(p.mnemonic);
                if (!code) unknown = true;
                theirs.push_back(p);
                codes.push_back(code ? *code : '\0');
            }
        }
        if (theirs.empty()) {
            ++result.failures["no teacher word"];
            continue;
        }
        if (unknown) {
            ++result.failures["unknown mnemonic"];
            continue;
        }
        std::vector<bool> matched(ours.size(), false);
        std::vector<size_t> at(theirs.size());
        size_t i = 0;
        for (size_t t = 0; t < theirs.size(); ++t) {
            while (i < ours.size() && ours[i].code != codes[t]) ++i;
            if (i == ours.size()) break;
            matched[i] = true;
            at[t] = i++;
        }
        const bool allMatched = static_cast<size_t>(std::count(matched.begin(), matched.end(), true)) == theirs.size();
        if (!allMatched || !LeftOversAreSilent(ours, matched)) {
            ++result.failures["phones differ"];
            continue;
        }
        ++result.alignedGroups;
        for (size_t t = 0; t < theirs.size(); ++t)
            result.milliseconds[ours[at[t]].word][ours[at[t]].phoneme] = theirs[t].milliseconds;
    }
    return result;
}

} // namespace ProsodyTeacher
