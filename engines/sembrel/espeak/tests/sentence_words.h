#pragma once
// A sentence's fragments with word nodes built by hand, as the analysis
// leaves them for the eSpeak voice: Persian words with eSpeak phoneme text,
// English words with their text and language 1033.
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <deque>
#include <string>
#include <vector>

#include "dravik/dravik.h"
#include "platform/sapi/sapi_types.h"

namespace espeak_test {

struct Word {
    std::wstring text;
    const char* phones = nullptr; // null: none
    uint16_t language = 1065;
};

class Sentence {
public:
    Sentence() = default;
    Sentence(const Sentence&) = delete;
    Sentence& operator=(const Sentence&) = delete;
    ~Sentence() {
        for (Piece& p : pieces_) {
            while (WordNode* node = p.fragment.words) {
                p.fragment.words = node->next;
                std::free(node->text);
                std::free(node->phones);
                delete node;
            }
        }
    }

    // Adds a fragment with this action, text and words; returns it.
    TextFragment* Add(SPVACTIONS action, std::wstring text, const std::vector<Word>& words = {}) {
        Piece& p = pieces_.emplace_back();
        p.text = std::move(text);
        p.state.eAction = action;
        p.fragment.state = &p.state;
        p.fragment.text = p.text.c_str();
        p.fragment.length = static_cast<int32_t>(p.text.size());
        WordNode** tail = &p.fragment.words;
        for (const Word& w : words) {
            auto* node = new WordNode {};
            node->text = wcsdup(w.text.c_str());
            node->phones = w.phones ? strdup(w.phones) : nullptr;
            node->languageId = w.language;
            node->length = static_cast<int32_t>(w.text.size());
            *tail = node;
            tail = &node->next;
        }
        if (pieces_.size() > 1) {
            TextFragment* before = &pieces_[pieces_.size() - 2].fragment;
            before->next = &p.fragment;
            p.fragment.previous = before;
        }
        return &p.fragment;
    }
    TextFragment* First() { return pieces_.empty() ? nullptr : &pieces_.front().fragment; }

private:
    struct Piece {
        TextFragment fragment {};
        FragmentState state {};
        std::wstring text;
    };
    std::deque<Piece> pieces_; // fragments keep their addresses
};

} // namespace espeak_test
