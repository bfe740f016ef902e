// The English words of a request on their way from the caller's text to the
// English synthesizers: SAPI's fragments of Latin, Persian, astral and
// invalid characters are prepared as the engine prepares them (reversed when
// the options ask, normalised to form KC), analysed sentence by sentence as
// for the eSpeak voice, put back on the caller's text, and each sentence's
// English words are handed to the Eloquence synthesizer as the MBROLA route
// hands them. The synthesizer's Eloquence is this target's own and only
// records the texts it is given: each must be its word's text, with the
// letters the voice cannot say folded or left out, and nothing read past the
// word's text (the sanitizer checks that). Then the sentence goes the eSpeak
// route: its text, English words and Persian phonemes, is spoken by the real
// espeak-ng in the runtime's co-process, which must never end.
//
// Input: one byte of options, then the text, UTF-8 (invalid bytes become
// U+FFFD) or (options bit 0) raw 24-bit character values. Bit 1 reverses
// text without Arabic letters as "doreversing" does; bit 2 reads the text as
// SAPI XML (bookmarks then join the English queue), plain text when it is
// not; bits 3 and 4 give the digits option, bits 5 and 6 the punctuation
// mode (a mark read in an English sentence is English text too).
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "dravik/dravik.h"
#include "engines/sembrel/eloquence/eci_synth.h"
#include "engines/sembrel/engine/english_word_item.h"
#include "engines/sembrel/engine/fragment_preparation.h"
#include "engines/sembrel/engine/prepared_fragment.h"
#include "engines/sembrel/espeak/espeak_sentence.h"
#include "fuzz/targets/fuzz_support.h"
#include "platform/eci/eci.h"
#include "platform/espeak/runtime.h"
#include "platform/sapi/engine_site.h"
#include "platform/sapi/fragment_builder.h"
#include "platform/text/latin_fold.h"

namespace {

// What this target's Eloquence was given since it was last cleared.
std::vector<std::string> g_added;
int g_instance = 0;

CTextAnalyzer* g_handle = nullptr;
sembrel::FragmentPreparation* g_preparation = nullptr;
CEciSynth* g_synth = nullptr;
kel::sapi::CEngineSite* g_site = nullptr;

// The bytes Eloquence must receive for a word's text: its Latin-1
// characters without NUL and the controls of the upper half, the other
// letters as their base letters, then a blank.
std::string Expected(const wchar_t* text) {
    std::string out;
    for (; *text; ++text) {
        const auto c = static_cast<uint32_t>(*text);
        if (c <= 0xFF && c != 0 && (c < 0x80 || c >= 0xA0))
            out += static_cast<char>(c);
        else
            out += kel::text::AsciiLetters(*text);
    }
    return out + ' ';
}

int CountSamples(const short*, int count, void* samples) {
    *static_cast<size_t*>(samples) += static_cast<size_t>(count);
    return 0;
}

// The eSpeak route's text of the sentence and its letters to be spelled
// out, spoken by espeak-ng (at its own rate: a faster one costs it more).
void SpeakWithEspeak(TextFragment* first, TextFragment* last) {
    const sembrel::EspeakSentence sentence = sembrel::BuildEspeakSentence(first, last);
    size_t samples = 0;
    kel::espeak::SpeakRequest request;
    request.voice = "persian";
    request.callback = &CountSamples;
    request.context = &samples;
    for (wchar_t letter : sentence.spelled) {
        request.text.assign(1, letter);
        request.form = kel::espeak::TextForm::Character;
        fuzz::Expect(kel::espeak::Runtime::Instance().Speak(request) == kel::espeak::SpeakResult::Completed,
                     "eSpeak did not spell a letter");
    }
    request.text = sentence.text;
    request.form = kel::espeak::TextForm::Phonemes;
    fuzz::Expect(kel::espeak::Runtime::Instance().Speak(request) == kel::espeak::SpeakResult::Completed,
                 "eSpeak did not speak the sentence");
    // The host outlives any end of eSpeak's co-process; each one is still a
    // text that was not cut as eSpeak reads it.
    fuzz::Expect(kel::espeak::Runtime::Instance().CoprocessEnds() == 0, "eSpeak's co-process ended");
}

int32_t OnSentence(CTextAnalyzer* handle, TextFragment* first, TextFragment* last, void*) {
    sembrel::FragmentPreparation::MapWordsToSource(first, last);
    std::vector<EnglishItem> queue;
    std::vector<std::string> expected;
    for (TextFragment* f = first; f; f = f->next) {
        const sembrel::PreparedFragment& p = sembrel::Prepared(f);
        for (const WordNode* w = f->words; w; w = w->next) {
            if (w->languageId != DRAVIK_LANGUAGE_ENGLISH) continue;
            fuzz::Expect(w->text != nullptr, "an English node without text");
            fuzz::Expect(w->length == static_cast<int32_t>(std::wcslen(w->text)),
                         "an English node's length is not its text's after mapping");
            queue.push_back(sembrel::EnglishWordItem(*w, p.state));
            if (p.state.eAction == SPVA_Speak || p.state.eAction == SPVA_SpellOut)
                expected.push_back(Expected(w->text));
        }
        if (f == last) break;
    }
    for (size_t i = 0; i + 1 < queue.size(); ++i) queue[i].next = &queue[i + 1];
    g_added.clear();
    if (!queue.empty()) g_synth->Speak(queue.data());
    fuzz::Expect(g_added == expected, "Eloquence was not given the English words' texts");
    SpeakWithEspeak(first, last);
    ClearWords(handle, &first);
    return 0;
}

} // namespace

// This target's Eloquence: an instance that takes every call and keeps the texts.
extern "C" {
ECIHand eciNew(void) { return &g_instance; }
ECIHand eciDelete(ECIHand) { return nullptr; }
int eciSetParam(ECIHand, int, int) { return 0; }
int eciGetParam(ECIHand, int) { return 0; }
int eciCopyVoice(ECIHand, int, int) { return ECI_TRUE; }
int eciSetVoiceParam(ECIHand, int, int, int) { return 0; }
int eciGetVoiceParam(ECIHand, int, int) { return 50; }
void eciRegisterCallback(ECIHand, ECICallback, void*) {}
int eciSetOutputBuffer(ECIHand, int, short*) { return ECI_TRUE; }
int eciAddText(ECIHand, const char* text) {
    g_added.emplace_back(text);
    return ECI_TRUE;
}
int eciInsertIndex(ECIHand, int) { return ECI_TRUE; }
int eciSynthesize(ECIHand) { return ECI_TRUE; }
int eciSynchronize(ECIHand) { return ECI_TRUE; }
int eciClearInput(ECIHand) { return ECI_TRUE; }
void eciErrorMessage(ECIHand, void* buffer) { static_cast<char*>(buffer)[0] = '\0'; }
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const std::wstring settings = fuzz::Wide(fuzz::Shipped("settings.xml"));
    g_handle = Load(settings.c_str(), 0, DRAVIK_VOICE_ESPEAK, DRAVIK_PIPELINE_LTS | DRAVIK_PIPELINE_PROSODY, 0);
    if (!g_handle) fuzz::Broken("the library did not load");
    RegisterCallback(g_handle, &OnSentence, nullptr);
    // The library's loader thread ends a moment after its load returns; run
    // beside the first inputs, its last steps would count as their coverage,
    // and two runs from one seed would take different paths.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    g_preparation = new sembrel::FragmentPreparation;
    if (std::string why; !g_preparation->LoadNormalization(fuzz::Wide(fuzz::Shipped("libnormaliz.so")), why))
        fuzz::Broken(("the normalisation library did not load: " + why).c_str());
    if (kel::espeak::InitialiseResult started = kel::espeak::Runtime::Instance().EnsureInitialised(); !started.ok)
        fuzz::Broken(("eSpeak did not start: " + kel::text::WideToUtf8(started.error)).c_str());
    g_site = new kel::sapi::CEngineSite;
    g_synth = new CEciSynth(0, 0, false);
    g_synth->SetSite(g_site);
    std::atexit([] {
        delete g_synth;
        delete g_site;
        delete g_preparation;
        Unload(g_handle);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const uint8_t options = data[0];
    const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    std::wstring text;
    if (options & 1) {
        for (size_t i = 0; i + 3 <= bytes.size(); i += 3)
            text.push_back(static_cast<wchar_t>(static_cast<uint8_t>(bytes[i]) |
                                                static_cast<uint8_t>(bytes[i + 1]) << 8 |
                                                static_cast<uint32_t>(static_cast<uint8_t>(bytes[i + 2])) << 16));
    } else {
        text = kel::text::Utf8ToWide(bytes);
    }
    SetOptions(g_handle, DRAVIK_OPTION_DIGITS, (options >> 3) & 3);
    SetOptions(g_handle, DRAVIK_OPTION_PUNCTUATION_MODE, (options >> 5) & 3);

    std::unique_ptr<kel::sapi::FragmentList> fragments;
    if (options & 4) {
        std::wstring error;
        fragments = kel::sapi::BuildXmlFragments(text, error);
    }
    if (!fragments) fragments = kel::sapi::BuildTextFragments(text);
    const SPVTEXTFRAG* first = fragments->First();
    if (!first) return 0;
    const sembrel::RequestScan scan = sembrel::FragmentPreparation::Scan(first);
    if (scan.speakable == 0) return 0;
    TextFragment* head = g_preparation->Prepare(first, scan, (options & 2) != 0, sembrel::HostMode::Other);
    if (!head) fuzz::Broken("fragment preparation failed");
    TextFragment* list = head;
    VeskWords(g_handle, &list);
    list = head;
    ClearWords(g_handle, &list);
    sembrel::FragmentPreparation::Free(head);
    return 0;
}
