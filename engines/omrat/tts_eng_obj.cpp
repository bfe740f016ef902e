#include "engines/omrat/tts_eng_obj.h"

#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <exception>
#include <string>
#include <vector>

#include "engines/omrat/dialect_table.h"
#include "engines/omrat/eci_voice_values.h"
#include "engines/omrat/eloquence_registry.h"
#include "engines/omrat/fragment_text.h"
#include "platform/audio/peak_limiter.h"
#include "platform/sapi/host_modules.h"
#include "platform/sapi/silence.h"
#include "platform/win/message_box.h"
#include "platform/win/thread.h"

namespace {

// Eloquence's error text is fetched after a failure; no one is shown it.
void FetchEciError(ECIHand instance) {
    char message[ECI_ERROR_MESSAGE_SIZE] = {};
    eciErrorMessage(instance, message);
}

} // namespace

namespace omrat {

HRESULT CTTSEngObj::FinalConstruct() {
    sapiVolume_ = 100;
    sapiRate_ = 0;
    sampleTotal_ = 0;
    site_ = nullptr;
    creatingThread_ = 0;
    instance_ = nullptr;
    converter_ = nullptr;
    recreate_ = true;
    return S_OK;
}

void CTTSEngObj::FinalRelease() {
    site_ = nullptr;
    ReleaseEci();
    if (token_) token_->Release();
    token_ = nullptr;
}

void* CTTSEngObj::InterfaceFor(REFIID iid) {
    if (iid == IID_IUnknown || iid == IID_ISpTTSEngine) return static_cast<ISpTTSEngine*>(this);
    if (iid == IID_ISpObjectWithToken) return static_cast<ISpObjectWithToken*>(this);
    return nullptr;
}

HRESULT CTTSEngObj::SetObjectToken(ISpObjectToken* token) {
    HRESULT hr = token ? SpGenericSetObjectToken(token, token_) : E_INVALIDARG;
    try {
        nvdaHost_ = kel::sapi::IsAnyModuleLoaded({L"nvda.exe", L"ttsapp.exe"});
    } catch (const std::exception& e) {
        std::fprintf(stderr, "Omrat: the host program was not recognised: %s\n", e.what());
        nvdaHost_ = false;
    }
    dialect_ = 0;
    rateBase_ = kDefaultRateBase;
    return hr;
}

HRESULT CTTSEngObj::GetObjectToken(ISpObjectToken** token) {
    if (!token) return E_POINTER;
    *token = token_;
    if (!token_) return S_FALSE;
    token_->AddRef();
    return S_OK;
}

HRESULT CTTSEngObj::GetOutputFormat(const GUID*, const WAVEFORMATEX*, GUID* formatId, WAVEFORMATEX** waveFormat) {
    return SpConvertStreamFormatEnum(SPSF_22kHz16BitMono, formatId, waveFormat);
}

HRESULT CTTSEngObj::Speak(DWORD, REFGUID, const WAVEFORMATEX*, const SPVTEXTFRAG* fragments, ISpTTSEngineSite* site) {
    // Readability of the caller's memory cannot be probed here; null pointers are what can be refused.
    if (!site || !fragments) return S_OK;
    try {
        if (GetCurrentThreadId() != creatingThread_) recreate_ = true;
        if (recreate_) {
            CreateEci();
            recreate_ = false;
        }
        if (!instance_) return S_OK;

        sampleTotal_ = 0;
        marks_.clear();
        site_ = site;
        ReadSiteSettings();
        // Nothing an aborted utterance left in the converter may start this one.
        if (converter_) converter_->Restart();
        converterFed_ = false;

        eciClearInput(instance_);
        eciRegisterCallback(instance_, &CTTSEngObj::OnEci, this);
        ReadRegistry();
        if (dialect_ >= 0) SetDialect(dialect_);

        const bool capitalMark = IsCapitalLetterMark(fragments, nvdaHost_);
        for (const SPVTEXTFRAG* fragment = fragments; fragment; fragment = fragment->pNext)
            SpeakFragment(*fragment, capitalMark);

        if (eciSynthesize(instance_) != ECI_TRUE) FetchEciError(instance_);
        if (eciSynchronize(instance_) != ECI_TRUE) FetchEciError(instance_);
        if (!(site_->GetActions() & SPVES_ABORT)) FlushConverter();
    } catch (const std::exception& e) {
        // No exception may reach the host; what was spoken stays spoken.
        std::fprintf(stderr, "Omrat: Speak stopped: %s\n", e.what());
    } catch (...) {
        std::fprintf(stderr, "Omrat: Speak stopped by an unknown failure\n");
    }
    site_ = nullptr;
    return S_OK;
}

void CTTSEngObj::SpeakFragment(const SPVTEXTFRAG& fragment, bool capitalMark) {
    const SPVSTATE& state = fragment.State;
    eciSetVoiceParam(instance_, ECI_ACTIVE_VOICE, ECI_VOICE_VOLUME, EciVolume(state.Volume, sapiVolume_));
    eciSetVoiceParam(instance_, ECI_ACTIVE_VOICE, ECI_VOICE_SPEED,
                     EciSpeed(state.RateAdj, sapiRate_, rateBase_, nvdaHost_));
    eciSetVoiceParam(instance_, ECI_ACTIVE_VOICE, ECI_VOICE_PITCH_BASELINE,
                     EciPitch(state.PitchAdj.MiddleAdj, capitalMark));

    const size_t length = fragment.pTextStart ? fragment.ulTextLen : 0;
    if (state.eAction == SPVA_Speak) {
        eciAddText(instance_, ToLatin1(fragment.pTextStart, length).c_str());
    } else if (state.eAction == SPVA_Bookmark || state.eAction == SPVA_Silence) {
        // Eloquence marks a place with a number: the place's index in this
        // request, so that the reply finds the bookmark's name, or the
        // silence to put there.
        Mark mark;
        if (state.eAction == SPVA_Bookmark) mark.bookmark.assign(length ? fragment.pTextStart : L"", length);
        mark.silence = state.eAction == SPVA_Silence;
        mark.silenceMs = kel::sapi::SilenceMs(state);
        marks_.push_back(std::move(mark));
        eciInsertIndex(instance_, static_cast<int>(marks_.size() - 1));
    }
    // Pronunciation, spell-out, sections and unknown tags: only the voice values.
}

void CTTSEngObj::ReadSiteSettings() {
    USHORT volume = 100;
    LONG rate = 0;
    site_->GetVolume(&volume);
    site_->GetRate(&rate);
    sapiVolume_ = volume;
    sapiRate_ = rate;
}

void CTTSEngObj::ReadRegistry() {
    EloquenceRegistryValues values = ReadEloquenceRegistry();
    if (!values.dialect) return;
    dialect_ = *values.dialect;
    if (values.rateBase) rateBase_ = *values.rateBase;
}

void CTTSEngObj::SetDialect(int32_t value) {
    if (!instance_) return;
    if (eciSetParam(instance_, ECI_PARAM_LANGUAGE_DIALECT, DialectCode(value)) == -1) FetchEciError(instance_);
}

void CTTSEngObj::CreateEci() {
    ReleaseEci();
    creatingThread_ = GetCurrentThreadId();
    instance_ = eciNew();
    if (instance_) {
        eciRegisterCallback(instance_, &CTTSEngObj::OnEci, this);
        eciSetOutputBuffer(instance_, kOutputBufferSamples, outputBuffer_);
        eciSetParam(instance_, ECI_PARAM_SYNTH_MODE, 0);
        eciSetParam(instance_, ECI_PARAM_DICTIONARY, 1);
        eciSetParam(instance_, ECI_PARAM_INPUT_TYPE, 0);
        // The sample rate stays at Eloquence's default, 11,025 Hz: half the output rate.
    } else {
        MessageBoxW(nullptr, L"Can not create eci", nullptr, MB_OK);
    }
    converter_ = kel::audio::Resampler::Make(kEciRate, kOutputRate);
    if (!converter_) MessageBoxW(nullptr, L"SRC error", nullptr, MB_ICONERROR);
}

void CTTSEngObj::ReleaseEci() {
    // Eloquence may delete an instance from any thread; one left behind by a
    // Speak on a new thread would keep its voice and callback for ever.
    if (instance_) eciDelete(instance_);
    instance_ = nullptr;
    // The converter goes too when eciNew had failed, or every retry would leak one.
    converter_.reset();
    converterFed_ = false;
}

int CTTSEngObj::OnEci(ECIHand, int message, long lParam, void* data) {
    auto* self = static_cast<CTTSEngObj*>(data);
    if (!self || !self->site_) return ECI_DATA_ABORT;
    if (self->site_->GetActions() & SPVES_ABORT) return ECI_DATA_ABORT;
    if (message == ECI_MSG_WAVEFORM_BUFFER) {
        self->WriteAudio(self->outputBuffer_, std::clamp<long>(lParam, 0, kOutputBufferSamples));
    } else if (message == ECI_MSG_INDEX_REPLY) {
        // The converter holds back the last few milliseconds; they belong before the mark.
        self->FlushConverter();
        self->ReachMark(lParam);
    }
    return ECI_DATA_PROCESSED;
}

void CTTSEngObj::ReachMark(long index) {
    if (index < 0 || static_cast<size_t>(index) >= marks_.size()) return; // not a mark of this request
    const Mark& mark = marks_[static_cast<size_t>(index)];
    if (mark.silence) {
        const std::vector<short> zeros(kOutputBufferSamples, 0);
        for (uint64_t left = kel::sapi::SilenceFrames(mark.silenceMs, static_cast<uint32_t>(kOutputRate)); left > 0;) {
            const uint64_t n = std::min<uint64_t>(left, zeros.size());
            if (FAILED(site_->Write(zeros.data(), static_cast<ULONG>(n * 2), nullptr))) return;
            sampleTotal_ += n;
            left -= n;
        }
        return;
    }
    const std::wstring& text = mark.bookmark;
    SPEVENT event {};
    event.eEventId = SPEI_TTS_BOOKMARK;
    event.elParamType = SPET_LPARAM_IS_STRING;
    event.ullAudioStreamOffset = sampleTotal_ * 2;
    event.wParam = static_cast<WPARAM>(static_cast<intptr_t>(BookmarkIndex(text.c_str())));
    event.lParam = reinterpret_cast<LPARAM>(text.c_str());
    site_->AddEvents(&event, 1);
}

void CTTSEngObj::WriteAudio(const short* samples, long count) {
    if (!converter_ || count <= 0) return;
    converted_.clear();
    if (!converter_->Process(samples, static_cast<size_t>(count), converted_)) return;
    converterFed_ = true;
    Deliver();
}

void CTTSEngObj::FlushConverter() {
    if (!converter_ || !converterFed_) return;
    converted_.clear();
    converter_->Drain(converted_);
    converterFed_ = false;
    Deliver();
}

void CTTSEngObj::Deliver() {
    if (converted_.empty()) return;
    sampleOutput_.resize(converted_.size());
    kel::audio::FloatToShort(converted_.data(), converted_.size(), sampleOutput_.data());
    if (SUCCEEDED(site_->Write(sampleOutput_.data(), static_cast<ULONG>(sampleOutput_.size() * 2), nullptr)))
        sampleTotal_ += sampleOutput_.size();
}

} // namespace omrat
