#include "tools/prosody-teacher/espeak_teacher.h"

#include <espeak-ng/speak_lib.h>

#include <cstring>
#include <stdexcept>
#include <vector>

namespace ProsodyTeacher {
namespace {

constexpr int kRate = 175; // eSpeak's default words per minute

struct Event {
    espeak_EVENT_TYPE type;
    std::string mnemonic;
    int position = 0;     // ms into the audio
    int textPosition = 0; // characters, from 1
    int length = 0;
};

int OnSynth(short*, int, espeak_EVENT* events) {
    for (espeak_EVENT* e = events; e && e->type != espeakEVENT_LIST_TERMINATED; ++e) {
        auto* list = static_cast<std::vector<Event>*>(e->user_data);
        if (!list) continue;
        Event event {e->type, {}, e->audio_position, e->text_position, e->length};
        if (e->type == espeakEVENT_PHONEME) {
            char name[sizeof e->id.string + 1] = {};
            std::memcpy(name, e->id.string, sizeof e->id.string);
            event.mnemonic = name;
        }
        list->push_back(std::move(event));
    }
    return 0;
}

} // namespace

EspeakTeacher::EspeakTeacher() {
    if (espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 100, nullptr,
                          espeakINITIALIZE_PHONEME_EVENTS | espeakINITIALIZE_DONT_EXIT) <= 0)
        throw std::runtime_error("eSpeak could not start with its own data");
    espeak_SetSynthCallback(OnSynth);
    if (espeak_SetVoiceByName("fa") != EE_OK) throw std::runtime_error("eSpeak has no Persian voice");
    espeak_SetParameter(espeakRATE, kRate, 0);
}

TeacherSentence EspeakTeacher::Speak(const std::string& sentence) {
    std::vector<Event> events;
    if (espeak_Synth(sentence.c_str(), sentence.size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr, &events) !=
        EE_OK)
        throw std::runtime_error("eSpeak refused the sentence \"" + sentence + "\"");

    // A phone lasts until the next phone, pause or end of speech starts.
    TeacherSentence words;
    bool inWord = false;
    for (size_t k = 0; k < events.size(); ++k) {
        const Event& e = events[k];
        if (e.type == espeakEVENT_WORD) {
            inWord = e.length > 0;
            if (inWord) words.push_back({e.textPosition - 1, e.length, {}});
            continue;
        }
        if (e.type != espeakEVENT_PHONEME || !inWord || e.mnemonic.empty() || e.mnemonic[0] == '_') continue;
        int next = -1;
        for (size_t n = k + 1; n < events.size() && next < 0; ++n)
            if (events[n].type == espeakEVENT_PHONEME || events[n].type == espeakEVENT_END ||
                events[n].type == espeakEVENT_MSG_TERMINATED)
                next = events[n].position;
        const int ms = next >= e.position ? next - e.position : 0;
        // eSpeak reports some phonemes in two events, the second a digit
        // ("q" then "1" for q1): one phone.
        auto& phones = words.back().phones;
        if (e.mnemonic.find_first_not_of("0123456789") == std::string::npos && !phones.empty()) {
            phones.back().mnemonic += e.mnemonic;
            phones.back().milliseconds += ms;
        } else {
            phones.push_back({e.mnemonic, ms});
        }
    }
    return words;
}

} // namespace ProsodyTeacher
