#include "tools/ud-convert/written_words.h"

#include "tools/ud-convert/ezafe_derivation.h"
#include "tools/ud-convert/tag_table.h"

namespace UdCorpus {

namespace {

bool StartsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }
bool EndsWith(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

TaggedWord SimpleWord(const UdWord& w, bool ezafe) {
    std::string tag = ProjectTag(w, false);
    if (ezafe) {
        // Categories without a place for the mark (a determiner, a verb)
        // keep their tag.
        if (std::string marked = WithEzafe(tag); !marked.empty()) tag = std::move(marked);
    }
    return {w.form, tag};
}

// A multiword token: its leading and trailing punctuation parts become words
// of their own; the parts between are one word, written as the token writes
// them, tagged host first and each clitic after it with "!".
void AddToken(const UdSentence& s, const MultiwordToken& token, const std::vector<bool>& ezafe,
              std::vector<TaggedWord>& out) {
    int first = token.first, last = token.last;
    std::string_view form = token.form;
    std::vector<TaggedWord> trailing;
    while (first < last && s.words[first].upos == "PUNCT" && StartsWith(form, s.words[first].form)) {
        out.push_back(SimpleWord(s.words[first], false));
        form.remove_prefix(s.words[first].form.size());
        ++first;
    }
    while (last > first && s.words[last].upos == "PUNCT" && EndsWith(form, s.words[last].form)) {
        trailing.insert(trailing.begin(), SimpleWord(s.words[last], false));
        form.remove_suffix(s.words[last].form.size());
        --last;
    }
    if (first == last) {
        TaggedWord word = SimpleWord(s.words[first], ezafe[first]);
        word.text = std::string(form);
        out.push_back(std::move(word));
    } else {
        TaggedWord word {std::string(form), ProjectTag(s.words[first], false)};
        for (int i = first + 1; i <= last; ++i) word.tag += "+!" + ProjectTag(s.words[i], true);
        out.push_back(std::move(word));
    }
    out.insert(out.end(), trailing.begin(), trailing.end());
}

} // namespace

TaggedSentence ToTaggedSentence(const UdSentence& s, std::string_view source) {
    TaggedSentence tagged {std::string(source), s.sentId, {}};
    const std::vector<bool> ezafe = DeriveEzafe(s);
    for (size_t i = 0; i < s.words.size(); ++i) {
        const UdWord& w = s.words[i];
        if (w.token < 0) {
            tagged.words.push_back(SimpleWord(w, ezafe[i]));
            continue;
        }
        const MultiwordToken& token = s.tokens[w.token];
        AddToken(s, token, ezafe, tagged.words);
        i = static_cast<size_t>(token.last);
    }
    return tagged;
}

} // namespace UdCorpus
