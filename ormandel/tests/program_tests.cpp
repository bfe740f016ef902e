// build/bin/ormandel as a user meets it: started at logon it stays hidden,
// a second start shows the first copy's window and ends, a hotkey pressed on
// an X display switches the reading mode, and the program links no other
// deliverable.
#include <gtest/gtest.h>

#include <elf.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include <X11/Xlib.h>

#include "testing/child_program.h"
#include "testing/scratch_dir.h"
#include "testing/virtual_display.h"

namespace {

using kel::testing::ChildProgram;

std::string VoicesIni() {
    return "[general]\r\nlang_id=409\r\njaws-warning=1\r\nsystemmode=2\r\n"
           "[voice0]\r\ntoken-id=Kelmoro3-Dalo\r\nen-name=Dalo\r\n";
}

TEST(ProgramTest, StartedAtLogonItStaysHiddenUntilASecondStart) {
    kel::testing::ScratchDir dir("ormandel-program");
    dir.Write("user/voices.ini", VoicesIni());
    std::filesystem::create_directories(dir.Path() / "tmp");
    chmod((dir.Path() / "tmp").c_str(), 0700);
    std::map<std::string, std::string> env = {{"KELMORO_USER_DIR", (dir.Path() / "user").string() + "/"},
                                              {"TMPDIR", (dir.Path() / "tmp").string() + "/"},
                                              {"QT_QPA_PLATFORM", "offscreen"},
                                              {"KELMORO_ORMANDEL_TRACE", "1"}};

    ChildProgram first(ORMANDEL_PROGRAM, {"-autostart"}, env);
    ASSERT_TRUE(first.Started());
    ASSERT_TRUE(first.WaitFor("ormandel: window 228 hidden")) << first.Output();
    EXPECT_EQ(first.Output().find("shown"), std::string::npos);

    ChildProgram second(ORMANDEL_PROGRAM, {}, env);
    ASSERT_TRUE(second.Started());
    EXPECT_EQ(second.Exit(), 0);
    EXPECT_TRUE(first.WaitFor("ormandel: window 228 shown")) << first.Output();
    EXPECT_EQ(second.Output().find("ormandel: window"), std::string::npos) << second.Output();
}

// Waits until the file holds the text.
bool FileComesToHold(const std::filesystem::path& path, const std::string& text) {
    for (int i = 0; i < 200; ++i) {
        std::ifstream in(path, std::ios::binary);
        std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (file.find(text) != std::string::npos) return true;
        usleep(50000);
    }
    return false;
}

TEST(ProgramTest, CtrlF11OnTheDisplaySwitchesTheReadingModeAlsoWithNumLockOn) {
    kel::testing::VirtualDisplay display;
    ASSERT_FALSE(display.Name().empty()) << "Xvfb did not start";
    kel::testing::ScratchDir dir("ormandel-hotkey");
    dir.Write("user/voices.ini", VoicesIni());
    std::filesystem::create_directories(dir.Path() / "tmp");
    chmod((dir.Path() / "tmp").c_str(), 0700);
    ChildProgram program(ORMANDEL_PROGRAM, {"-autostart"},
                         {{"KELMORO_USER_DIR", (dir.Path() / "user").string() + "/"},
                          {"TMPDIR", (dir.Path() / "tmp").string() + "/"},
                          {"XDG_CONFIG_HOME", (dir.Path() / "config").string()},
                          {"DISPLAY", display.Name()},
                          {"QT_QPA_PLATFORM", "offscreen"},
                          {"KELMORO_ORMANDEL_TRACE", "1"}});
    ASSERT_TRUE(program.Started());
    ASSERT_TRUE(program.WaitFor("ormandel: window 228 hidden")) << program.Output();
    const std::filesystem::path ini = dir.Path() / "user" / "voices.ini";

    ASSERT_EQ(display.Key("ctrl+F11"), 0);
    EXPECT_TRUE(FileComesToHold(ini, "systemmode=4\r\n"));

    ASSERT_EQ(display.Key("Num_Lock"), 0);
    ASSERT_NE(display.State() & Mod2Mask, 0u) << "Num Lock is not on";
    ASSERT_EQ(display.Key("ctrl+F11"), 0);
    EXPECT_TRUE(FileComesToHold(ini, "systemmode=2\r\n"));
}

// The libraries named by DT_NEEDED in an ELF64 file's dynamic section.
std::vector<std::string> NeededLibraries(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::string> needed;
    if (file.size() < sizeof(Elf64_Ehdr) || file.compare(0, SELFMAG, ELFMAG) != 0 || file[EI_CLASS] != ELFCLASS64)
        return needed;
    Elf64_Ehdr header;
    std::memcpy(&header, file.data(), sizeof header);
    auto section = [&](size_t index) {
        Elf64_Shdr s {};
        size_t at = header.e_shoff + index * header.e_shentsize;
        if (index < header.e_shnum && at + sizeof s <= file.size()) std::memcpy(&s, file.data() + at, sizeof s);
        return s;
    };
    for (size_t i = 0; i < header.e_shnum; ++i) {
        Elf64_Shdr dynamic = section(i);
        if (dynamic.sh_type != SHT_DYNAMIC) continue;
        Elf64_Shdr strings = section(dynamic.sh_link);
        for (size_t at = dynamic.sh_offset; at + sizeof(Elf64_Dyn) <= dynamic.sh_offset + dynamic.sh_size;
             at += sizeof(Elf64_Dyn)) {
            Elf64_Dyn entry;
            std::memcpy(&entry, file.data() + at, sizeof entry);
            if (entry.d_tag == DT_NULL) break;
            if (entry.d_tag == DT_NEEDED && strings.sh_offset + entry.d_un.d_val < file.size())
                needed.emplace_back(file.c_str() + strings.sh_offset + entry.d_un.d_val);
        }
    }
    return needed;
}

TEST(ProgramTest, LinksNoOtherDeliverable) {
    std::vector<std::string> needed = NeededLibraries(ORMANDEL_PROGRAM);
    ASSERT_FALSE(needed.empty());
    bool qt = false;
    for (const std::string& library : needed) {
        qt = qt || library.starts_with("libQt5Widgets");
        for (const char* deliverable : {"libdravik", "libsembrel", "libomrat"})
            EXPECT_FALSE(library.starts_with(deliverable)) << library;
    }
    EXPECT_TRUE(qt); // the reading found the real list
}

} // namespace
