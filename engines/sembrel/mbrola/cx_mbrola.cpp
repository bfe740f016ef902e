#include "engines/sembrel/mbrola/cx_mbrola.h"

#include <charconv>
#include <cstdio>

#include "platform/win/library.h"

namespace {

template <typename F>
bool Bind(HMODULE library, const char* name, F& target) {
    target = reinterpret_cast<F>(GetProcAddress(library, name));
    return target != nullptr;
}

} // namespace

CxMbrola::CxMbrola() = default;

// The library stays loaded with its last database until the process ends.
CxMbrola::~CxMbrola() = default;

bool CxMbrola::Load(LPCWSTR libraryPath, LPCWSTR) {
    if (!libraryPath || !*libraryPath || library_) return false;
    library_ = LoadLibraryW(libraryPath);
    if (!library_) return false;
    if (!BindFunctions()) {
        Unload();
        return false;
    }
    return true;
}

bool CxMbrola::BindFunctions() {
    // In the library's published order; every one must be there.
    return Bind(library_, "init_MBR", fn_.init_MBR) && Bind(library_, "init_rename_MBR", fn_.init_rename_MBR) &&
           Bind(library_, "write_MBR", fn_.write_MBR) && Bind(library_, "flush_MBR", fn_.flush_MBR) &&
           Bind(library_, "read_MBR", fn_.read_MBR) && Bind(library_, "readtype_MBR", fn_.readtype_MBR) &&
           Bind(library_, "close_MBR", fn_.close_MBR) && Bind(library_, "reset_MBR", fn_.reset_MBR) &&
           Bind(library_, "lastError_MBR", fn_.lastError_MBR) &&
           Bind(library_, "lastErrorStr_MBR", fn_.lastErrorStr_MBR) &&
           Bind(library_, "setNoError_MBR", fn_.setNoError_MBR) &&
           Bind(library_, "getNoError_MBR", fn_.getNoError_MBR) && Bind(library_, "setFreq_MBR", fn_.setFreq_MBR) &&
           Bind(library_, "getFreq_MBR", fn_.getFreq_MBR) &&
           Bind(library_, "setVolumeRatio_MBR", fn_.setVolumeRatio_MBR) &&
           Bind(library_, "getVolumeRatio_MBR", fn_.getVolumeRatio_MBR) &&
           Bind(library_, "getVersion_MBR", fn_.getVersion_MBR) &&
           Bind(library_, "getDatabaseInfo_MBR", fn_.getDatabaseInfo_MBR) &&
           Bind(library_, "setParser_MBR", fn_.setParser_MBR) && Bind(library_, "init_Phone", fn_.init_Phone) &&
           Bind(library_, "reset_Phone", fn_.reset_Phone) && Bind(library_, "close_Phone", fn_.close_Phone) &&
           Bind(library_, "appendf0_Phone", fn_.appendf0_Phone);
}

void CxMbrola::Unload() {
    if (!library_) return;
    if (fn_.flush_MBR) fn_.flush_MBR();
    if (fn_.close_MBR) fn_.close_MBR();
    FreeLibrary(library_);
    library_ = nullptr;
    fn_ = {};
}

bool CxMbrola::Init(const char* database) {
    lastPitchRatio_ = -1.0f;
    lastTimeRatio_ = -1.0f;
    if (!library_ || !database) return false;
    return fn_.init_MBR(database) >= 0;
}

int CxMbrola::WriteLine(const char* text) {
    if (!text || !*text) return 0;
    if (!library_) return -1;
    int taken = fn_.write_MBR(text);
    if (taken > 0) return 0;
    if (taken == 0) return -1;
    char why[256] = "";
    fn_.lastErrorStr_MBR(why, sizeof why);
    Log(std::string("MBROLA cannot take a line, skipped: ") + why);
    return 0;
}

void CxMbrola::SendRatio(char kind, float ratio, float& last) {
    if (ratio == last) return;
    last = ratio;
    // Six decimals as "%f" writes them, without the process locale's decimal mark.
    char number[64];
    auto end = std::to_chars(number, number + sizeof number, static_cast<double>(ratio), std::chars_format::fixed, 6);
    std::string line = std::string(";; ") + kind + " = " + std::string(number, end.ptr) + "\r\n";
    WriteLine(line.c_str());
}

void CxMbrola::SetPitchRatio(float ratio) { SendRatio('F', ratio, lastPitchRatio_); }
void CxMbrola::SetTimeRatio(float ratio) { SendRatio('T', ratio, lastTimeRatio_); }

void CxMbrola::Flush() {
    if (library_) fn_.flush_MBR();
}

// A flush would leave the caller to read, and wait for, the rest of the run
// only to throw it away.
void CxMbrola::Reset() {
    if (library_) fn_.reset_MBR();
}

void CxMbrola::Close() {
    lastPitchRatio_ = -1.0f;
    lastTimeRatio_ = -1.0f;
    if (library_) fn_.close_MBR();
}

int CxMbrola::Read(short* buffer, int capacity) { return library_ ? fn_.read_MBR(buffer, capacity) : -1; }

std::string CxMbrola::LastError() {
    if (!library_) return "";
    char text[512] = "";
    fn_.lastErrorStr_MBR(text, sizeof text);
    return text;
}

int CxMbrola::GetFrequency() { return library_ ? fn_.getFreq_MBR() : 0; }

void CxMbrola::SetVolumeRatio(float ratio) {
    if (library_) fn_.setVolumeRatio_MBR(ratio);
}

void CxMbrola::Log(const std::string& text) {
    if (log_)
        log_(text);
    else
        std::fprintf(stderr, "kelmoro: %s\n", text.c_str());
}
