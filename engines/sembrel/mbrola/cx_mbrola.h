#pragma once
// The engine's binding of the MBROLA library, loaded at run time from the
// engine's folder: its 23 functions bound by name (a library lacking any is
// refused) and the few operations the diphone voices use. One binding serves
// the whole process; it has no lock of its own.
#include <functional>
#include <string>

#include "platform/win/win_types.h"

class CxMbrola {
public:
    using LogSink = std::function<void(const std::string&)>;

    CxMbrola();
    virtual ~CxMbrola();
    CxMbrola(const CxMbrola&) = delete;
    CxMbrola& operator=(const CxMbrola&) = delete;

    // True when the library at libraryPath ("...\mbrola.dll" names
    // libmbrola.so there) was loaded and all 23 functions were found; a
    // library that lacks one is unloaded again. databasePath is not used.
    bool Load(LPCWSTR libraryPath, LPCWSTR databasePath = nullptr);
    bool BindFunctions();
    // Only after a failed binding: flush and close what was found, unload.
    void Unload();
    bool IsLoaded() const { return library_ != nullptr; }

    // Opens a voice database; the next ratio of either kind is then sent
    // whatever its value.
    bool Init(const char* database);
    // 0 for an empty text (nothing sent) and for a text the library took;
    // -1 when it has no room for it now. A text the library can never take
    // (longer than its input queue) is logged and skipped: 0.
    int WriteLine(const char* text);
    // Send ";; F = x" / ";; T = x" lines, only when the value changed.
    void SetPitchRatio(float ratio);
    void SetTimeRatio(float ratio);
    void Flush();
    // Ends a speech in the middle: the library drops what it holds, so the
    // caller's read that follows finds nothing, and the next speech starts as
    // a fresh voice's would.
    void Reset();
    // Ends the open database's synthesis (the MBROLA program, when one runs);
    // the library stays loaded and the next Init opens a database again.
    void Close();
    int Read(short* buffer, int capacity);
    // The library's text for its last error ("" when none).
    std::string LastError();
    int GetFrequency();
    void SetVolumeRatio(float ratio);

    // Where refused lines are reported; stderr when none is set.
    void SetLogSink(LogSink sink) { log_ = std::move(sink); }

private:
    void SendRatio(char kind, float ratio, float& last);
    void Log(const std::string& text);

    float lastPitchRatio_ = 1.0f;
    float lastTimeRatio_ = 1.0f;
    HMODULE library_ = nullptr;
    LogSink log_;

    // The library's functions, null until bound.
    struct Functions {
        int (*init_MBR)(const char*) = nullptr;
        int (*init_rename_MBR)(const char*, const char*, const char*) = nullptr;
        int (*write_MBR)(const char*) = nullptr;
        int (*flush_MBR)() = nullptr;
        int (*read_MBR)(short*, int) = nullptr;
        int (*readtype_MBR)(void*, int, int) = nullptr;
        void (*close_MBR)() = nullptr;
        void (*reset_MBR)() = nullptr;
        int (*lastError_MBR)() = nullptr;
        int (*lastErrorStr_MBR)(char*, int) = nullptr;
        void (*setNoError_MBR)(int) = nullptr;
        int (*getNoError_MBR)() = nullptr;
        void (*setFreq_MBR)(int) = nullptr;
        int (*getFreq_MBR)() = nullptr;
        void (*setVolumeRatio_MBR)(float) = nullptr;
        float (*getVolumeRatio_MBR)() = nullptr;
        int (*getVersion_MBR)(char*, int) = nullptr;
        int (*getDatabaseInfo_MBR)(char*, int, int) = nullptr;
        void (*setParser_MBR)(void*) = nullptr;
        void* (*init_Phone)(const char*, float) = nullptr;
        void (*reset_Phone)(void*) = nullptr;
        void (*close_Phone)(void*) = nullptr;
        void (*appendf0_Phone)(void*, float, float) = nullptr;
    } fn_;
};
