#include "platform/mbrola/mbrola_channel.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/mbrola/phone_line.h"

namespace kel::mbrola {

void MbrolaChannel::SetError(int code, const std::string& text) {
    error_ = code;
    errorText_ = text;
}

int MbrolaChannel::Init(const std::string& database, const char* renames, const char* clones) {
    Close();
    std::string why;
    std::optional<VoiceDatabase> db = VoiceDatabase::Load(database, why);
    if (db && renames && !db->AddRenames(renames, why)) db.reset();
    if (db && clones && !db->AddClones(clones, why)) db.reset();
    if (!db) {
        SetError(kBadDatabase, why);
        return kBadDatabase;
    }
    db_ = std::move(db);
    rate_ = db_->Rate();
    synth_ = std::make_unique<FormantSynth>(*db_, rate_);
    SetError(kNoError, "");
    return 0;
}

void MbrolaChannel::Close() {
    Reset();
    synth_.reset();
    db_.reset();
    timeRatio_ = pitchRatio_ = 1;
}

int MbrolaChannel::Write(const char* text) {
    if (!db_) {
        SetError(kNoDatabase, "no voice database is open");
        return kNoDatabase;
    }
    std::string why;
    const int taken = input_.WriteText(text, why);
    if (taken >= 0) return taken;
    SetError(kLineTooLong, why);
    return kLineTooLong;
}

int MbrolaChannel::Flush() {
    input_.Flush();
    return 1;
}

void MbrolaChannel::Reset() {
    input_.Clear();
    rendered_.clear();
    renderedAt_ = 0;
    if (synth_) synth_->Clear();
}

void MbrolaChannel::SetFrequency(int hz) {
    if (!db_ || hz < 4000 || hz > 96000) {
        SetError(kBadArgument, "unusable sample rate");
        return;
    }
    rate_ = hz;
    Reset();
    synth_ = std::make_unique<FormantSynth>(*db_, rate_);
}

void MbrolaChannel::SetVolumeRatio(float ratio) {
    if (std::isfinite(ratio) && ratio >= 0)
        volume_ = ratio;
    else
        SetError(kBadArgument, "unusable volume ratio");
}

bool MbrolaChannel::StartNextRun() {
    std::optional<std::string> text = input_.TakeFlushedRun();
    if (!text) return false;
    std::vector<RunPhone> phones;
    std::vector<std::pair<double, double>> pitch;
    double elapsedMs = 0;
    size_t at = 0;
    while (at < text->size()) {
        size_t end = text->find('\n', at);
        if (end == std::string::npos) end = text->size();
        PhoneLine line = PhoneLine::Parse(std::string_view(*text).substr(at, end - at));
        at = end + 1;
        switch (line.kind) {
        case PhoneLine::Kind::TimeRatio: timeRatio_ = line.ratio; continue;
        case PhoneLine::Kind::PitchRatio: pitchRatio_ = line.ratio; continue;
        case PhoneLine::Kind::Error: SetError(kBadLine, line.error); continue;
        case PhoneLine::Kind::Phone: break;
        default: continue;
        }
        if (!line.error.empty()) SetError(kBadLine, line.error);
        // Boundaries fall on the rounded running time, so lengths never drift.
        double ms = line.durationMs * timeRatio_;
        RunPhone phone;
        phone.spec = db_->Find(line.name);
        if (!phone.spec && !noError_) SetError(kUnknownPhone, "unknown phone " + line.name);
        phone.start = std::llround(elapsedMs * rate_ / 1000);
        elapsedMs += ms;
        phone.end = std::llround(elapsedMs * rate_ / 1000);
        for (const auto& [position, hz] : line.points)
            pitch.emplace_back(phone.start + position / 100 * static_cast<double>(phone.end - phone.start),
                               hz * pitchRatio_);
        phones.push_back(phone);
    }
    std::stable_sort(pitch.begin(), pitch.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    synth_->StartRun(std::move(phones), std::move(pitch), db_->Pitch() * pitchRatio_);
    return true;
}

int MbrolaChannel::Read(int16_t* out, int wanted) {
    if (!db_) {
        SetError(kNoDatabase, "no voice database is open");
        return kNoDatabase;
    }
    if (!out || wanted <= 0) return 0;
    int produced = 0;
    while (produced < wanted) {
        if (renderedAt_ < rendered_.size()) {
            size_t n = std::min(rendered_.size() - renderedAt_, static_cast<size_t>(wanted - produced));
            for (size_t i = 0; i < n; ++i) {
                double v = std::round(rendered_[renderedAt_ + i] * 32767.0 * volume_);
                out[produced + i] = static_cast<int16_t>(std::clamp(v, -32768.0, 32767.0));
            }
            renderedAt_ += n;
            produced += static_cast<int>(n);
            continue;
        }
        rendered_.clear();
        renderedAt_ = 0;
        if (synth_->HasPhones()) {
            synth_->RenderNext(rendered_);
            continue;
        }
        if (!StartNextRun()) break;
    }
    return produced;
}

} // namespace kel::mbrola
