// The ezafe derivation against 50 treebank sentences whose ezafe was checked
// by hand (fixture/ezafe-check.txt). The derivation must agree with the hand
// check everywhere except on the words the fixture lists, with the reason,
// as its known misses and false marks; a better rule shows up here as a
// listed difference that no longer happens.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tools/ud-convert/conllu_reader.h"
#include "tools/ud-convert/ezafe_derivation.h"

namespace {

std::string ReadFixture(const std::string& name) {
    std::ifstream in(std::string(UD_CONVERT_FIXTURE_DIR) + name, std::ios::binary);
    EXPECT_TRUE(in) << name;
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::set<std::string> Words(const std::string& list) {
    std::set<std::string> words;
    std::istringstream in(list);
    for (std::string w; in >> w;) words.insert(w);
    return words;
}

struct Checked {
    std::string source, sentId;
    std::set<std::string> hand, added, missed;
};

std::vector<Checked> ReadCheck() {
    std::vector<Checked> checked;
    std::istringstream in(ReadFixture("ezafe-check.txt"));
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> f;
        for (size_t start = 0;;) {
            const size_t tab = line.find('\t', start);
            f.push_back(line.substr(start, tab - start));
            if (tab == std::string::npos) break;
            start = tab + 1;
        }
        Checked c {f.at(0), f.at(1), Words(f.at(2)), {}, {}};
        if (f.size() > 3)
            for (const std::string& w : Words(f[3].substr(0, f[3].find('#'))))
                (w[0] == '+' ? c.added : c.missed).insert(w.substr(1));
        checked.push_back(std::move(c));
    }
    return checked;
}

} // namespace

TEST(EzafeCheck, DerivationAgreesWithTheHandCheckOfFiftySentences) {
    const auto sentences = UdCorpus::ReadConllu(ReadFixture("ezafe-check.conllu"), "ezafe-check.conllu");
    const std::vector<Checked> checked = ReadCheck();
    ASSERT_EQ(sentences.size(), 50u);
    ASSERT_EQ(checked.size(), sentences.size());
    size_t handCount = 0, derivedCount = 0, agreed = 0;
    for (size_t k = 0; k < sentences.size(); ++k) {
        const UdCorpus::UdSentence& s = sentences[k];
        const Checked& c = checked[k];
        ASSERT_EQ(s.sentId, c.sentId) << k;
        const std::vector<bool> ezafe = UdCorpus::DeriveEzafe(s);
        std::set<std::string> derived;
        for (size_t i = 0; i < ezafe.size(); ++i)
            if (ezafe[i]) derived.insert(std::to_string(i + 1) + ":" + s.words[i].form);
        std::set<std::string> added, missed;
        for (const std::string& w : derived)
            if (!c.hand.count(w)) added.insert(w);
        for (const std::string& w : c.hand)
            if (!derived.count(w)) missed.insert(w);
        EXPECT_EQ(added, c.added) << c.source << " " << c.sentId << ": marked without an ezafe";
        EXPECT_EQ(missed, c.missed) << c.source << " " << c.sentId << ": ezafe missed";
        handCount += c.hand.size();
        derivedCount += derived.size();
        agreed += derived.size() - added.size();
    }
    // The fixture is a real sample: most of its noun phrases carry ezafe
    // chains, and the known differences stay few.
    EXPECT_GT(handCount, 100u);
    EXPECT_GE(static_cast<double>(agreed) / static_cast<double>(handCount), 0.95);
    EXPECT_GE(static_cast<double>(agreed) / static_cast<double>(derivedCount), 0.95);
}
