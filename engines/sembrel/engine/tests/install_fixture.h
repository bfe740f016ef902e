#pragma once
// An engine folder laid out as installed, per test: the libraries the engine
// loads at run time (copies, so each test has its own), settings.xml and the
// voice folders with their MBROLA databases, with the per-user, temporary,
// log and registry folders inside the scratch folder too. Its diphone voices
// speak through the formant fallback, whose lengths are exact, unless the
// test asks for the MBROLA program as installed.
#include <dlfcn.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "dravik/tests/dravik_fixture.h"

namespace sembrel_test {

enum class Mbrola { Fallback, AsInstalled };

class InstallFolder {
public:
    explicit InstallFolder(const char* name, bool fakeDravik = true, Mbrola mbrola = Mbrola::Fallback) : folder(name) {
        namespace fs = std::filesystem;
        if (mbrola == Mbrola::Fallback)
            setenv("KELMORO_NO_NONFREE", "1", 1);
        else
            unsetenv("KELMORO_NO_NONFREE");
        install = folder.dir.Path() / "install";
        Copy(fakeDravik ? FAKE_DRAVIK_LIBRARY : DRAVIK_LIBRARY, "libdravik.so");
        Copy(NORMALIZ_LIBRARY, "libnormaliz.so");
        Copy(MBROLA_LIBRARY, "libmbrola.so");
        // The voice folders as the build lays them out: the voice table and the MBROLA databases.
        fs::copy(fs::path(KELMORO_RUNTIME_DIR) / "voices", install / "voices",
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        std::string state = (folder.dir.Path() / "state").string();
        setenv("XDG_STATE_HOME", state.c_str(), 1);
        fs::create_directories(folder.dir.Path() / "user");
        if (fakeDravik) {
            fake_ = dlopen((install / "libdravik.so").c_str(), RTLD_NOW | RTLD_LOCAL);
            reinterpret_cast<void (*)(int)>(dlsym(fake_, "FakeDravikReset"))(0);
        }
    }
    ~InstallFolder() {
        if (fake_) dlclose(fake_);
    }

    void Copy(const std::string& from, const std::string& name) const {
        std::filesystem::copy_file(from, install / name, std::filesystem::copy_options::overwrite_existing);
    }
    void Remove(const std::string& name) const { std::filesystem::remove(install / name); }
    std::wstring Folder() const { return kel::text::Utf8ToWide(install.string()) + L"/"; }
    void WriteVoicesIni(const std::string& text) const { folder.dir.Write("user/voices.ini", text); }
    std::string LogFolder() const { return (folder.dir.Path() / "state" / "kelmoro_log").string(); }

    std::string DravikCalls() const { return reinterpret_cast<const char* (*)()>(dlsym(fake_, "FakeDravikLog"))(); }
    void FailDravikLoad() const { reinterpret_cast<void (*)(int)>(dlsym(fake_, "FakeDravikReset"))(1); }
    void LetDravikLoad() const { reinterpret_cast<void (*)(int)>(dlsym(fake_, "FakeDravikReset"))(0); }
    // The fragment lists the analysis was given, one line per request.
    std::string AnalysedFragments() const {
        return reinterpret_cast<const char* (*)()>(dlsym(fake_, "FakeDravikFragments"))();
    }
    // 1: analyse and call back sentence by sentence; 2: throw from VeskWords.
    void ScriptAnalysis(int script) const { reinterpret_cast<void (*)(int)>(dlsym(fake_, "FakeDravikScript"))(script); }
    int SentencesCalledBack() const { return reinterpret_cast<int (*)()>(dlsym(fake_, "FakeDravikSentences"))(); }

    dravik_test::DravikFolder folder;
    std::filesystem::path install;

private:
    void* fake_ = nullptr;
};

} // namespace sembrel_test
