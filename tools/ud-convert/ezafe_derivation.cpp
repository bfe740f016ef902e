#include "tools/ud-convert/ezafe_derivation.h"

#include <string_view>

namespace UdCorpus {

namespace {

constexpr std::string_view kLinkingRelations[] = {"amod",     "nmod",  "nmod:poss", "flat:name",
                                                  "flat:num", "appos", "nummod",    "flat"};
// Titles joined to a name without an ezafe (آقای هاشمی, دکتر مهاجرانی).
constexpr std::string_view kTitles[] = {"آقا",
                                        "آقای",
                                        "خانم",
                                        "دکتر",
                                        "مهندس",
                                        "سید",
                                        "سیده",
                                        "مرحوم",
                                        "شهید",
                                        "حاج",
                                        "حاجی",
                                        "استاد",
                                        "حکیم",
                                        "امام",
                                        "ملا",
                                        "میرزا",
                                        "آیت‌الله",
                                        "حجت‌الاسلام",
                                        "سرکار",
                                        "سردار",
                                        "سرلشکر",
                                        "تیمسار",
                                        "پروفسور",
                                        "علامه"};
// Modifiers that take the ezafe before the phrase they modify (همه‌ی ما,
// به غیرِ خاک).
constexpr std::string_view kEzafeModifiers[] = {"همه", "تمام", "تمامی", "کلیه", "اکثر", "غیر"};
// Heads that make the phrase a noun or adjective phrase; adverbs such as
// بیرون and پس head noun phrases in PerDT ("بیرونِ شهر").
constexpr std::string_view kPhraseHeads[] = {"NOUN", "PROPN", "ADJ", "PRON", "NUM", "ADV"};

template <size_t N>
bool In(std::string_view value, const std::string_view (&list)[N]) {
    for (std::string_view item : list)
        if (value == item) return true;
    return false;
}

bool EndsWith(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

constexpr std::string_view kZwnj = "\u200c";
constexpr std::string_view kYe = "ی";

// The indefinite ی ends the form but not the lemma: کتابی, دانشجویی,
// خانه‌ای. A lone ی after ا or و is the written ezafe itself (کتاب‌های,
// دانشجوی).
bool EndsInIndefiniteYe(const UdWord& w) {
    std::string_view form = w.form;
    while (EndsWith(form, kZwnj)) form.remove_suffix(kZwnj.size());
    if (!EndsWith(form, kYe) || EndsWith(w.lemma, kYe) || form == w.lemma) return false;
    const std::string_view before = form.substr(0, form.size() - kYe.size());
    if (EndsWith(before, "\u200cا")) return true;
    return !EndsWith(before, "ا") && !EndsWith(before, "و");
}

// A closing quotation mark does not break the ezafe before the next phrase
// ("انسجام فکری و نظری" این رشته).
bool IsQuote(const UdWord& w) {
    return w.upos == "PUNCT" &&
           (w.form == "\"" || w.form == "«" || w.form == "»" || w.form == "“" || w.form == "”" || w.form == "'");
}

// بعد, قبل and پیش after a counted noun say "later" and "ago" (چند روز
// بعد, دو سال پیش) and link without an ezafe; after a bare noun they mean
// "next" and "last" and take one (سالِ بعد).
bool IsCountedTimeAdverb(const UdSentence& s, int dependent, int head) {
    const std::string& lemma = s.words[dependent].lemma;
    if (lemma != "بعد" && lemma != "قبل" && lemma != "پیش") return false;
    for (int i = 0; i < head; ++i)
        if (s.words[i].head == head + 1 && (s.words[i].deprel == "nummod" || s.words[i].deprel == "det")) return true;
    return false;
}

bool IsFlat(std::string_view deprel) { return deprel == "flat" || deprel == "flat:name"; }

// Inside a name the parts follow each other without an ezafe: after a title
// (دکتر مهاجرانی) and after a part that is itself the tail of a name
// (هاشمی رفسنجانی); بن and ابن always link with one (حسین بن علی).
bool IsNameJoint(const UdSentence& s, int head) {
    const UdWord& w = s.words[head];
    if (w.lemma == "بن" || w.lemma == "ابن") return false;
    return In(w.lemma, kTitles) || In(w.form, kTitles) || IsFlat(w.deprel);
}

bool IsClitic(const UdSentence& s, int i) {
    const int token = s.words[i].token;
    return token >= 0 && s.tokens[token].first != i;
}

// The first word of each word's phrase (its subtree), by walking every word
// up to the root; a cycle in a malformed tree stops the walk.
std::vector<int> PhraseStarts(const UdSentence& s) {
    const int n = static_cast<int>(s.words.size());
    std::vector<int> first(n);
    for (int i = 0; i < n; ++i) first[i] = i;
    for (int i = 0; i < n; ++i) {
        int at = i;
        for (int steps = 0; steps < n && s.words[at].head > 0; ++steps) {
            at = s.words[at].head - 1;
            if (i < first[at]) first[at] = i;
        }
    }
    return first;
}

} // namespace

std::vector<bool> DeriveEzafe(const UdSentence& s) {
    const int n = static_cast<int>(s.words.size());
    std::vector<bool> ezafe(n, false);
    const std::vector<int> first = PhraseStarts(s);
    for (int d = 0; d < n; ++d) {
        const UdWord& dependent = s.words[d];
        const int h = dependent.head - 1;
        if (h < 0 || h >= d || !In(dependent.deprel, kLinkingRelations) || !In(s.words[h].upos, kPhraseHeads)) continue;
        int start = first[d];
        if (start <= h || IsCountedTimeAdverb(s, d, h)) continue;
        if (IsFlat(dependent.deprel) && IsNameJoint(s, h)) continue;
        const UdWord& opener = s.words[start];
        if (opener.upos == "ADP" || opener.upos == "PUNCT" || IsClitic(s, start)) continue;
        int carrier = start - 1;
        while (carrier > h && IsQuote(s.words[carrier])) --carrier;
        const UdWord& w = s.words[carrier];
        if (IsClitic(s, carrier) || w.upos == "PUNCT" || w.deprel == "compound:lvc" || EndsInIndefiniteYe(w)) continue;
        ezafe[carrier] = true;
    }
    for (int d = 0; d + 1 < n; ++d) {
        const UdWord& m = s.words[d];
        if ((m.deprel == "det" || m.deprel == "advmod") && In(m.lemma, kEzafeModifiers) && m.head - 1 > d &&
            first[m.head - 1] <= d && s.words[d + 1].upos != "ADP" && s.words[d + 1].upos != "PUNCT")
            ezafe[d] = true;
    }
    // The ezafe written with hamza above (رشتهٔ, همهٔ) is in the text itself.
    for (int i = 0; i < n; ++i)
        if (EndsWith(s.words[i].form, "\u0654") && !IsClitic(s, i)) ezafe[i] = true;
    return ezafe;
}

} // namespace UdCorpus
