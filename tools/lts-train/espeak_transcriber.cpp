#include "tools/lts-train/espeak_transcriber.h"

#include <espeak-ng/speak_lib.h>

#include <stdexcept>

namespace LtsTraining {

namespace {

constexpr int kSeparatedNames = '_' << 8; // bits 8 to 23: the separator between phonemes

} // namespace

CEspeakTranscriber::CEspeakTranscriber() {
    if (espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr, 0) < 0)
        throw std::runtime_error("espeak-ng did not start");
    if (espeak_SetVoiceByName("fa") != EE_OK) throw std::runtime_error("espeak-ng has no Persian voice");
}

std::string CEspeakTranscriber::Transcribe(const std::string& utf8Word) {
    std::string names;
    const void* text = utf8Word.c_str();
    while (text != nullptr) {
        const char* clause = espeak_TextToPhonemes(&text, espeakCHARS_UTF8, kSeparatedNames);
        if (clause == nullptr || *clause == '\0') continue;
        if (!names.empty()) names += ' ';
        names += clause;
    }
    return names;
}

std::string CEspeakTranscriber::Version() {
    const char* path = nullptr;
    const char* version = espeak_Info(&path);
    return version ? version : "";
}

} // namespace LtsTraining
