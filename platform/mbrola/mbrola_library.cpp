#include "platform/mbrola/mbrola_library.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include <unistd.h>

#include "platform/files/input_file.h"
#include "platform/mbrola/program_version.h"
#include "platform/mbrola/voice_description.h"

namespace kel::mbrola {
namespace {

bool NonFreeSwitchedOff() {
    const char* value = std::getenv("KELMORO_NO_NONFREE");
    return value && std::string(value) == "1";
}

std::string ProgramFor(const std::string& described) {
    const char* chosen = std::getenv("KELMORO_MBROLA");
    if (chosen && *chosen) return chosen;
    return described.empty() ? MbrolaLibrary::kDefaultProgram : described;
}

std::string Folder(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : path.substr(0, slash);
}

std::string BaseName(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace

int MbrolaLibrary::Fail(int code, const std::string& text) {
    error_ = code;
    errorText_ = text;
    return code;
}

void MbrolaLibrary::LogOnce(const std::string& text) {
    if (logged_.insert(text).second) std::fprintf(stderr, "kelmoro: %s\n", text.c_str());
}

int MbrolaLibrary::Init(const char* path, const char* renames, const char* clones) {
    error_ = 0;
    if (!path) {
        active_ = Active::None;
        return Fail(kBadDatabase, "no voice database named");
    }
    const std::string file = path;
    // A real database is the MBROLA program's to read (megabytes of it): only
    // its first word is read here, and a description or a formant database
    // whole, within its bound.
    files::InputFile opened;
    const int fd = files::OpenInputFile(file, UINT64_MAX, opened);
    std::string head;
    if (fd >= 0) {
        head.resize(4096);
        const ssize_t n = ::pread(fd, head.data(), head.size(), 0);
        head.resize(n > 0 ? static_cast<size_t>(n) : 0);
        if (n < 0) opened.problem = std::strerror(errno);
        ::close(fd);
    }
    std::string first;
    std::istringstream(head) >> first;
    if (first.empty()) {
        active_ = Active::None;
        return Fail(kBadDatabase, file + ": " + (opened.problem.empty() ? "it holds nothing" : opened.problem));
    }
    if (first == "kelmoro-formant-voice") return UseFormant(file, renames, clones);

    ProgramVoice voice;
    voice.renames = renames ? renames : "";
    voice.clones = clones ? clones : "";
    std::string fallback;
    if (first == VoiceDescription::kMagic) {
        const files::InputFile text = files::ReadInputFile(file, files::kVoiceFileBound);
        if (!text.Read()) {
            active_ = Active::None;
            return Fail(kBadDatabase, file + ": " + text.problem);
        }
        std::string why;
        std::optional<VoiceDescription> description = VoiceDescription::Parse(text.bytes, Folder(file), why);
        if (!description) {
            active_ = Active::None;
            return Fail(kBadDatabase, file + ": " + why);
        }
        voice.program = ProgramFor(description->program);
        voice.database = description->database;
        voice.pitchRatio = description->pitchRatio;
        voice.outputRate = description->outputRate;
        fallback = description->fallback;
    } else {
        voice.program = ProgramFor("");
        voice.database = file;
    }

    int result = kNoProgram;
    std::string why = "KELMORO_NO_NONFREE=1 switches MBROLA off";
    if (!NonFreeSwitchedOff()) {
        result = UseProgram(voice);
        if (result == 0) return 0;
        why = errorText_;
    }
    if (fallback.empty()) {
        active_ = Active::None;
        return Fail(result, why);
    }
    LogOnce(why + "; the voices speak through the formant fallback");
    return UseFormant(fallback, renames, clones);
}

int MbrolaLibrary::UseFormant(const std::string& path, const char* renames, const char* clones) {
    int result = formant_.Init(path, renames, clones);
    if (result < 0) {
        active_ = Active::None;
        return Fail(result, formant_.LastErrorText());
    }
    formant_.SetVolumeRatio(volume_);
    formant_.SetNoError(noError_);
    active_ = Active::Formant;
    return 0;
}

// Leaves the voice that was active as it was when it fails.
int MbrolaLibrary::UseProgram(const ProgramVoice& voice) {
    for (auto it = programs_.begin(); it != programs_.end(); ++it) {
        if ((*it)->Voice() != voice) continue;
        programs_.splice(programs_.begin(), programs_, it);
        programs_.front()->Reopen();
        break;
    }
    if (programs_.empty() || programs_.front()->Voice() != voice) {
        auto channel = std::make_unique<ProgramChannel>(voice);
        int result = channel->Start();
        if (result < 0) return Fail(result, channel->LastErrorText());
        programs_.push_front(std::move(channel));
        while (programs_.size() > kMaxPrograms) programs_.pop_back();
    }
    programs_.front()->SetVolumeRatio(volume_);
    programs_.front()->SetNoError(noError_);
    active_ = Active::Program;
    return 0;
}

int MbrolaLibrary::Write(const char* text) {
    error_ = 0;
    switch (active_) {
    case Active::Program: return programs_.front()->Write(text);
    case Active::Formant: return formant_.Write(text);
    case Active::None: break;
    }
    return Fail(kNoDatabase, "no voice database is open");
}

int MbrolaLibrary::Flush() {
    error_ = 0;
    switch (active_) {
    case Active::Program: return programs_.front()->Flush();
    case Active::Formant: return formant_.Flush();
    case Active::None: break;
    }
    return 1;
}

int MbrolaLibrary::Read(int16_t* out, int wanted) {
    error_ = 0;
    switch (active_) {
    case Active::Program: return programs_.front()->Read(out, wanted);
    case Active::Formant: return formant_.Read(out, wanted);
    case Active::None: break;
    }
    return Fail(kNoDatabase, "no voice database is open");
}

void MbrolaLibrary::Reset() {
    if (active_ == Active::Program)
        programs_.front()->Reset();
    else
        formant_.Reset();
}

void MbrolaLibrary::Close() {
    programs_.clear();
    formant_.Close();
    active_ = Active::None;
}

int MbrolaLibrary::Frequency() {
    switch (active_) {
    case Active::Program: return programs_.front()->Frequency();
    case Active::Formant: return formant_.Frequency();
    case Active::None: break;
    }
    return kNoDatabase;
}

void MbrolaLibrary::SetFrequency(int hz) {
    error_ = 0;
    if (active_ == Active::Formant) return formant_.SetFrequency(hz);
    if (active_ == Active::None || hz < 4000 || hz > 96000) {
        Fail(kBadArgument, "unusable sample rate");
        return;
    }
    if (hz == programs_.front()->Frequency()) return;
    ProgramVoice voice = programs_.front()->Voice();
    voice.outputRate = hz;
    UseProgram(voice);
}

void MbrolaLibrary::SetVolumeRatio(float ratio) {
    error_ = 0;
    if (!std::isfinite(ratio) || ratio < 0) {
        Fail(kBadArgument, "unusable volume ratio");
        return;
    }
    volume_ = ratio;
    formant_.SetVolumeRatio(ratio);
    if (active_ == Active::Program) programs_.front()->SetVolumeRatio(ratio);
}

void MbrolaLibrary::SetNoError(bool noError) {
    noError_ = noError;
    formant_.SetNoError(noError);
    for (auto& program : programs_) program->SetNoError(noError);
}

int MbrolaLibrary::LastError() const {
    if (error_ != 0) return error_;
    switch (active_) {
    case Active::Program: return programs_.front()->LastError();
    case Active::Formant: return formant_.LastError();
    case Active::None: break;
    }
    return kNoError;
}

std::string MbrolaLibrary::LastErrorText() const {
    if (error_ != 0) return errorText_;
    switch (active_) {
    case Active::Program: return programs_.front()->LastErrorText();
    case Active::Formant: return formant_.LastErrorText();
    case Active::None: break;
    }
    return "";
}

std::string MbrolaLibrary::Version() {
    if (active_ != Active::Program) return "Kelmoro formant stand-in 1.0";
    const std::string& program = programs_.front()->Voice().program;
    if (versionOf_ != program) {
        version_ = ProgramVersion(program);
        versionOf_ = program;
    }
    return version_;
}

std::string MbrolaLibrary::DatabaseInfo(int index) const {
    if (index != 0) return "";
    if (active_ == Active::Program) return BaseName(programs_.front()->Voice().database);
    const VoiceDatabase* db = formant_.Database();
    if (active_ != Active::Formant || !db) return "";
    return db->Name() + ": Kelmoro formant voice, " + std::to_string(db->Rate()) + " Hz";
}

std::vector<pid_t> MbrolaLibrary::Children() const {
    std::vector<pid_t> pids;
    for (const auto& program : programs_)
        if (program->Pid() > 0) pids.push_back(program->Pid());
    return pids;
}

} // namespace kel::mbrola
