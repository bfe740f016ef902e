#include "tools/ud-convert/tag_table.h"

#include <iterator>
#include <stdexcept>
#include <vector>

namespace UdCorpus {

namespace {

enum class Kind {
    Noun,
    Adjective,
    Comparative,
    Superlative,
    Ordinal,
    Cardinal,
    Preposition,
    Postposition,
    Coordinating,
    Subordinating,
    Adverb,
    Interjection,
    PersonalPronoun,
    DemonstrativePronoun,
    ReflexivePronoun,
    ReciprocalPronoun,
    InterrogativePronoun,
    PronounByType, // Seraji's PRO: the class is in PronType
    DemonstrativeDeterminer,
    IndefiniteDeterminer,
    InterrogativeDeterminer,
    ExclamativeDeterminer,
    DeterminerByWord, // Seraji's DET: one XPOS for every determiner
    Verb,
    Modal,
    Punctuation,
    Foreign,
};

struct Row {
    const char* xpos;
    const char* upos; // nullptr: any
    Kind kind;
};

// PerDT first, then Seraji; the first row that matches wins.
constexpr Row kTable[] = {
    {"N_IANM", nullptr, Kind::Noun},
    {"N_ANM", nullptr, Kind::Noun},
    {"IDEN", nullptr, Kind::Noun},
    {"ADJ_AJP", nullptr, Kind::Adjective},
    {"ADJ_AJCM", nullptr, Kind::Comparative},
    {"ADJ_AJSUP", nullptr, Kind::Superlative},
    {"POSNUM", nullptr, Kind::Ordinal},
    {"PRENUM", "ADJ", Kind::Ordinal}, // اولین, آخرین
    {"PRENUM", nullptr, Kind::Cardinal},
    {"PRENUM_IANM", nullptr, Kind::Cardinal},
    {"PREP", nullptr, Kind::Preposition},
    {"POSTP", nullptr, Kind::Postposition},
    {"PART", "ADP", Kind::Postposition}, // را
    {"PART", "INTJ", Kind::Interjection},
    {"PART", nullptr, Kind::Adverb}, // آیا, مگر
    {"CONJ", nullptr, Kind::Coordinating},
    {"SUBR", nullptr, Kind::Subordinating},
    {"ADV_SADV", nullptr, Kind::Adverb},
    {"PSUS", nullptr, Kind::Interjection},
    {"ADR_PRADR", nullptr, Kind::Interjection},
    {"ADR_POSADR", nullptr, Kind::Interjection},
    {"PR_SEPER", nullptr, Kind::PersonalPronoun},
    {"PR_JOPER", nullptr, Kind::PersonalPronoun},
    {"PR_DEMON", nullptr, Kind::DemonstrativePronoun},
    {"PR_CREFX", nullptr, Kind::ReflexivePronoun},
    {"PR_UCREFX", nullptr, Kind::ReflexivePronoun},
    {"PR_RECPR", nullptr, Kind::ReciprocalPronoun},
    {"PR_INTG", nullptr, Kind::InterrogativePronoun},
    {"PREM_DEMAJ", nullptr, Kind::DemonstrativeDeterminer},
    {"PREM_AMBAJ", nullptr, Kind::IndefiniteDeterminer},
    {"PREM_QUAJ", nullptr, Kind::InterrogativeDeterminer},
    {"PREM_EXAJ", nullptr, Kind::ExclamativeDeterminer},
    {"V_ACT", nullptr, Kind::Verb},
    {"V_PASS", nullptr, Kind::Verb},
    {"AUX", nullptr, Kind::Verb},
    {"AUX_PASS", nullptr, Kind::Verb},
    {"V_MODL", nullptr, Kind::Modal},
    {"PUNC", nullptr, Kind::Punctuation},
    // Seraji.
    {"N_SING", nullptr, Kind::Noun},
    {"N_PL", nullptr, Kind::Noun},
    {"ADJ", nullptr, Kind::Adjective},
    {"ADJ_INO", nullptr, Kind::Adjective}, // participles used as adjectives
    {"ADJ_CMPR", nullptr, Kind::Comparative},
    {"ADJ_SUP", nullptr, Kind::Superlative},
    {"NUM", nullptr, Kind::Cardinal},
    {"P", nullptr, Kind::Preposition},
    {"PREV", nullptr, Kind::Adverb}, // verbal prefixes: باز, فرو
    {"CLITIC", nullptr, Kind::Postposition},
    {"CON", "SCONJ", Kind::Subordinating},
    {"CON", nullptr, Kind::Coordinating},
    {"ADV_COMP", nullptr, Kind::Preposition}, // مانند, مثل: prepositions in the lexicon
    {"ADV_NEG", "DET", Kind::IndefiniteDeterminer},
    {"ADV_I", "DET", Kind::InterrogativeDeterminer},
    {"ADV", nullptr, Kind::Adverb},
    {"ADV_TIME", nullptr, Kind::Adverb},
    {"ADV_LOC", nullptr, Kind::Adverb},
    {"ADV_NEG", nullptr, Kind::Adverb},
    {"ADV_I", nullptr, Kind::Adverb},
    {"DET", nullptr, Kind::DeterminerByWord},
    {"PRO", nullptr, Kind::PronounByType},
    {"V_PA", nullptr, Kind::Verb},
    {"V_PRS", nullptr, Kind::Verb},
    {"V_PP", nullptr, Kind::Verb},
    {"V_SUB", nullptr, Kind::Verb},
    {"V_IMP", nullptr, Kind::Verb},
    {"V_AUX", nullptr, Kind::Verb},
    {"INT", nullptr, Kind::Interjection},
    {"DELM", nullptr, Kind::Punctuation},
    {"FW", nullptr, Kind::Foreign},
};

// Words whose XPOS neither treebank uses above are classed by their UPOS.
struct UposRow {
    const char* upos;
    Kind kind;
};
constexpr UposRow kUposTable[] = {
    {"NOUN", Kind::Noun},           {"PROPN", Kind::Noun},         {"ADJ", Kind::Adjective},
    {"NUM", Kind::Cardinal},        {"ADP", Kind::Preposition},    {"CCONJ", Kind::Coordinating},
    {"SCONJ", Kind::Subordinating}, {"ADV", Kind::Adverb},         {"PART", Kind::Adverb},
    {"INTJ", Kind::Interjection},   {"PRON", Kind::PronounByType}, {"DET", Kind::DeterminerByWord},
    {"VERB", Kind::Verb},           {"AUX", Kind::Verb},           {"PUNCT", Kind::Punctuation},
    {"X", Kind::Foreign},           {"SYM", Kind::Punctuation},
};

Kind KindOf(const UdWord& w) {
    for (const Row& row : kTable)
        if (w.xpos == row.xpos && (!row.upos || w.upos == row.upos)) return row.kind;
    for (const UposRow& row : kUposTable)
        if (w.upos == row.upos) return row.kind;
    throw std::runtime_error("no tag for the word \"" + w.form + "\" (" + w.upos + " " + w.xpos + ")");
}

bool StartsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }
bool EndsWith(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

bool OneOf(std::string_view word, std::initializer_list<std::string_view> list) {
    for (std::string_view item : list)
        if (word == item) return true;
    return false;
}

char NumberLetter(const UdWord& w) { return w.Feature("Number") == "Plur" ? 'p' : 's'; }

// Person and number as the lexicon writes them after a verb's or pronoun's
// class: "3s", "1p". A missing person counts as the third.
std::string PersonNumber(const UdWord& w, char defaultPerson = '3') {
    const std::string person = w.Feature("Person");
    return std::string(1, person.size() == 1 ? person[0] : defaultPerson) + NumberLetter(w);
}

// The lexicon marks a negative form with "--y" after the rest of its tag.
std::string Negated(std::string tag, const UdWord& w) {
    if (w.Feature("Polarity") == "Neg") tag += "--y";
    return tag;
}

constexpr std::string_view kZwnj = "\u200c";

// A past participle stands alone as stem + ه (کرده, نشده); a perfect written
// as one word (کرده‌اند) ends in its personal ending instead.
bool IsBareParticiple(std::string_view form) {
    if (EndsWith(form, kZwnj)) form.remove_suffix(kZwnj.size());
    return EndsWith(form, "ه");
}

std::string VerbTag(const UdWord& w) {
    const std::string pn = PersonNumber(w);
    if (OneOf(w.lemma, {"است", "هست"})) return Negated("Vcip" + pn, w);
    if (w.Feature("Tense") == "Fut") return Negated("Vaif" + pn, w);
    if (w.xpos == "V_MODL" || (w.xpos == "V_AUX" && OneOf(w.lemma, {"بایست", "توان"}))) return Negated("Vo", w);
    const std::string mood = w.Feature("Mood"), tense = w.Feature("Tense"), form = w.Feature("VerbForm");
    if (mood == "Imp") return Negated("Vmm" + PersonNumber(w, '2'), w);
    if ((form == "Part" || tense == "Past") && IsBareParticiple(w.form)) return Negated("Vmps", w);
    if (form == "Part" || tense == "Past") return Negated("Vmis" + pn, w);
    if (mood == "Sub") return Negated("Vmsp" + pn, w);
    if (tense == "Pres") return Negated("Vmip" + pn, w);
    // PerDT leaves the tense of many forms unsaid; the form tells it: the
    // past stem (its lemma) written in it, or the present with می, or the
    // present of داشتن, which takes no می; any other present is subjunctive.
    if (!w.lemma.empty() && w.form.find(w.lemma) != std::string::npos) return Negated("Vmis" + pn, w);
    if (StartsWith(w.form, "می") || StartsWith(w.form, "نمی") || w.lemma == "داشت") return Negated("Vmip" + pn, w);
    return Negated("Vmsp" + pn, w);
}

std::string PersonalPronounTag(const UdWord& w, bool bound) {
    std::string tag = "Pp" + std::string(1, PersonNumber(w)[0]) + "-" + NumberLetter(w);
    return bound ? tag + "---y" : tag;
}

std::string DemonstrativePronounTag(const UdWord& w) { return std::string("Pd--") + NumberLetter(w); }

std::string ReflexiveTag(const UdWord& w) { return OneOf(w.lemma, {"یکدیگر", "همدیگر"}) ? "Py" : "Px"; }

std::string PronounByTypeTag(const UdWord& w, bool bound) {
    const std::string type = w.Feature("PronType");
    if (type == "Prs") return w.Feature("Reflex") == "Yes" ? ReflexiveTag(w) : PersonalPronounTag(w, bound);
    if (type == "Dem") return DemonstrativePronounTag(w);
    if (type == "Int") return "Pq";
    if (type == "Rcp") return "Py";
    if (type == "Rel") return "P-";
    if (OneOf(type, {"Ind", "Tot", "Neg"})) return "Pi";
    return PersonalPronounTag(w, bound);
}

std::string DeterminerByWordTag(const UdWord& w) {
    return OneOf(w.lemma, {"این", "آن", "همین", "همان", "چنین", "چنان", "اینگونه", "آنگونه", "ین", "ان"}) ? "Dd" : "Di";
}

std::string AdjectiveTag(const UdWord& w) { return w.Feature("NumType") == "Ord" ? "Mo" : "Af"; }

std::string TagOf(Kind kind, const UdWord& w, bool bound) {
    switch (kind) {
    case Kind::Noun: return std::string("N") + (w.upos == "PROPN" ? 'p' : 'c') + "-" + NumberLetter(w);
    case Kind::Adjective: return AdjectiveTag(w);
    case Kind::Comparative: return "Afc";
    case Kind::Superlative: return "Afs";
    case Kind::Ordinal: return "Mo";
    case Kind::Cardinal: return "Mc";
    case Kind::Preposition: return "Sp";
    case Kind::Postposition: return "St";
    case Kind::Coordinating: return "Cc";
    case Kind::Subordinating: return "Cs";
    case Kind::Adverb: return "R";
    case Kind::Interjection: return "I";
    case Kind::PersonalPronoun: return PersonalPronounTag(w, bound);
    case Kind::DemonstrativePronoun: return DemonstrativePronounTag(w);
    case Kind::ReflexivePronoun: return ReflexiveTag(w);
    case Kind::ReciprocalPronoun: return "Py";
    case Kind::InterrogativePronoun: return "Pq";
    case Kind::PronounByType: return PronounByTypeTag(w, bound);
    case Kind::DemonstrativeDeterminer: return "Dd";
    case Kind::IndefiniteDeterminer: return "Di";
    case Kind::InterrogativeDeterminer: return "Dq";
    case Kind::ExclamativeDeterminer: return "De";
    case Kind::DeterminerByWord: return DeterminerByWordTag(w);
    case Kind::Verb: return VerbTag(w);
    case Kind::Modal: return Negated("Vo", w);
    case Kind::Punctuation: return PunctuationTag(w.form);
    case Kind::Foreign: return "Nc-s";
    }
    return "Nc-s";
}

// Where the two treebanks class a function word differently from each other
// or from the project's lexicon, the lexicon's class holds, so that the
// tagger learns the classes it chooses among.
struct Convention {
    std::vector<std::string_view> lemmas;
    std::vector<std::string_view> upos; // empty: any
    std::string_view deprel;            // empty: any
    const char* tag;
};

const Convention kConventions[] = {
    // Time adverbs: PerDT's nouns, Seraji's adverbs.
    {{"اکنون", "حالا", "همیشه", "امروز", "دیروز", "فردا", "امشب", "امسال", "گاهی", "اغلب", "همواره", "هنوز", "اینجا",
      "آنجا"},
     {"NOUN", "ADV", "DET"},
     "",
     "R"},
    // Indefinite pronouns: PerDT's nouns.
    {{"کسی", "چیزی", "همه", "هیچکس", "هیچ‌کس", "همگی", "هرکس"}, {"NOUN", "PRON"}, "", "Pi"},
    // Seraji's conjunctions هم and نیز are PerDT's and the lexicon's adverbs.
    {{"هم", "نیز"}, {"SCONJ", "CCONJ"}, "", "R"},
    // "when": PerDT's nouns before که, Seraji's conjunctions.
    {{"وقتی", "هنگامی"}, {"NOUN", "ADV"}, "", "Cs"},
    // Quantities modifying a verb or an adjective are adverbs.
    {{"بیش", "بیشتر", "کمتر", "بسیار", "کمی", "زیاد", "کم"}, {"ADJ"}, "advmod", "R"},
    {{"اول", "نخست", "دوم", "سوم", "چهارم", "پنجم", "ششم", "هفتم", "هشتم", "نهم", "دهم"}, {"ADJ"}, "", "Mo"},
    // Linking adverbs: the lexicon's coordinating conjunctions.
    {{"بلکه", "همچنین", "سپس", "یعنی"}, {}, "", "Cc"},
    {{"چند"}, {"ADJ", "NUM"}, "", "Di"},
    // PerDT's nouns "what", "which" and "what ... that".
    {{"چه", "کدام"}, {"NOUN"}, "", "Pq"},
    {{"آنچه"}, {"NOUN", "PRON"}, "", "P-"},
};

bool Matches(const Convention& c, const UdWord& w) {
    bool lemma = false;
    for (std::string_view l : c.lemmas) lemma = lemma || w.lemma == l || w.form == l;
    if (!lemma) return false;
    bool upos = c.upos.empty();
    for (std::string_view u : c.upos) upos = upos || w.upos == u;
    return upos && (c.deprel.empty() || w.deprel == c.deprel);
}

// The plural آن is the personal pronoun "they" in the lexicon.
bool IsTheyPronoun(const UdWord& w) { return w.upos == "PRON" && OneOf(w.form, {"آنها", "آن‌ها", "آنان"}); }

} // namespace

std::string ProjectTag(const UdWord& word, bool bound) {
    if (!bound) {
        for (const Convention& c : kConventions)
            if (Matches(c, word)) return c.tag;
        if (IsTheyPronoun(word)) return "Pp3-p";
    }
    return TagOf(KindOf(word), word, bound);
}

std::string WithEzafe(const std::string& tag) {
    if (tag.empty()) return {};
    size_t place = 0;
    switch (tag[0]) {
    case 'N':
    case 'M': place = 4; break;
    case 'A':
    case 'P': place = 5; break;
    case 'R': place = 7; break;
    default: return {};
    }
    std::string marked = tag;
    if (marked.size() <= place) marked.resize(place + 1, '-');
    marked[place] = 'g';
    return marked;
}

std::string PunctuationTag(std::string_view text) {
    if (text.find_first_of("?.") != std::string_view::npos || text.find("؟") != std::string_view::npos) return "[S]";
    if (text.find(',') != std::string_view::npos || text.find("،") != std::string_view::npos) return "[C]";
    return "[P]";
}

} // namespace UdCorpus
