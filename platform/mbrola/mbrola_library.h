#pragma once
// What the library's functions work on: the real MBROLA program when it and
// its database are installed, the formant synthesizer otherwise.
//
// init_MBR's path names one of three things, told apart by the file's first
// word: a voice description (kelmoro-mbrola-voice: what to run, with a
// formant database as fallback), a formant database (kelmoro-formant-voice),
// or a real MBROLA database, run with the program as it stands. The program
// is KELMORO_MBROLA, else the description's, else /usr/bin/mbrola;
// KELMORO_NO_NONFREE=1 keeps to the fallback. Each reason for falling back is
// logged once per process.
//
// One program runs per database and output rate, kept while the process
// runs so that voices taking turns do not start it again; init switches
// between them, close ends them all.
#include <sys/types.h>

#include <list>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/mbrola/mbrola_channel.h"
#include "platform/mbrola/program_channel.h"

namespace kel::mbrola {

class MbrolaLibrary {
public:
    static constexpr size_t kMaxPrograms = 4;
    static constexpr const char* kDefaultProgram = "/usr/bin/mbrola";

    int Init(const char* path, const char* renames, const char* clones);
    int Write(const char* text);
    int Flush();
    int Read(int16_t* out, int wanted);
    void Reset();
    void Close();

    int Frequency();
    void SetFrequency(int hz);
    float VolumeRatio() const { return volume_; }
    void SetVolumeRatio(float ratio);
    bool NoError() const { return noError_; }
    void SetNoError(bool noError);
    int LastError() const;
    std::string LastErrorText() const;
    // "MBROLA 3.3" or the formant synthesizer's name.
    std::string Version();
    // Index 0: the open database ("ir1" for the program's); "" past the end.
    std::string DatabaseInfo(int index) const;

    // The programs running now, for tests.
    std::vector<pid_t> Children() const;

private:
    enum class Active { None, Formant, Program };

    int UseFormant(const std::string& path, const char* renames, const char* clones);
    int UseProgram(const ProgramVoice& voice);
    int Fail(int code, const std::string& text);
    void LogOnce(const std::string& text);

    MbrolaChannel formant_;
    std::list<std::unique_ptr<ProgramChannel>> programs_; // most recently used first
    Active active_ = Active::None;
    std::string fallbackName_;
    float volume_ = 1;
    bool noError_ = false;
    int error_ = 0;
    std::string errorText_;
    std::set<std::string> logged_;
    std::string versionOf_, version_;
};

} // namespace kel::mbrola
