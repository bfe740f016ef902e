#include "engines/sembrel/eloquence/thread_eloquance.h"

#include "platform/sapi/host_modules.h"

CThreadEloquance::CThreadEloquance() = default;

CThreadEloquance::~CThreadEloquance() {
    // The loop ends before the synthesizer it uses goes.
    EndWorker();
    delete synth_.exchange(nullptr);
}

void CThreadEloquance::Start() { StartWorker(); }

void CThreadEloquance::OnMessage(UINT message, WPARAM first, LPARAM second) {
    CEciSynth* synth = synth_;
    switch (message) {
    case kCreate:
        if (!synth) {
            const bool hostFlag = kel::sapi::IsAnyModuleLoaded({L"nvda.exe", L"ttsapp.exe"});
            synth = new CEciSynth(static_cast<int32_t>(first), static_cast<int32_t>(second), hostFlag);
            synth->SetOutputFormat(outputRate_, outputChannels_);
            synth->SetLevel(level_);
            synth_ = synth;
        }
        break;
    case kSpeak:
        if (synth) synth->Speak(reinterpret_cast<const EnglishItem*>(second));
        break;
    case kDestroy:
        if (synth) {
            synth_ = nullptr;
            synth->Close();
            delete synth;
        }
        break;
    case kSetParameter:
        if (!synth) break;
        if (first == kDialect)
            synth->SetDialect(static_cast<int32_t>(second));
        else if (first == kVoice)
            synth->SetVoice(static_cast<int32_t>(second));
        else if (first == kRate)
            synth->SetRate(static_cast<int32_t>(second));
        break;
    default: break;
    }
}

void CThreadEloquance::SetOutputFormat(uint32_t rate, uint32_t channels) {
    outputRate_ = rate;
    outputChannels_ = channels;
    if (CEciSynth* synth = synth_) synth->SetOutputFormat(rate, channels);
}

void CThreadEloquance::SetLevel(float gain) {
    level_ = gain;
    if (CEciSynth* synth = synth_) synth->SetLevel(gain);
}
