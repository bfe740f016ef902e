// The set-up's MBROLA step on apt folders made for the test: which of the
// machine's entries it copies, and the sources and preferences it writes.
// It never runs apt here.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "testing/scratch_dir.h"

namespace {

// What a bash snippet prints after sourcing scripts/mbrola.sh.
std::string Bash(const std::string& snippet) {
    // As ./speak and ./check run it.
    const std::string script = "set -euo pipefail; source '" KELMORO_SOURCE_DIR "/scripts/mbrola.sh'; " + snippet;
    std::string quoted;
    for (char c : script) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    FILE* pipe = popen(("bash -c '" + quoted + "'").c_str(), "r");
    std::string out;
    char buffer[4096];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
    EXPECT_EQ(pclose(pipe), 0) << snippet;
    return out;
}

class MbrolaSetup : public testing::Test {
protected:
    std::string Apt() const { return (dir.Path() / "apt").string(); }

    kel::testing::ScratchDir dir {"mbrola-setup"};
};

TEST_F(MbrolaSetup, CopiesOnlyTheMachinesDebianArchivesForTheRelease) {
    dir.Write("apt/sources.list.d/debian.sources",
              "Types: deb\n# a snapshot\nURIs: http://mirror.example/debian\nSuites: bookworm bookworm-updates\n"
              "Components: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n\n"
              "Types: deb deb-src\nURIs: http://mirror.example/debian-security\nSuites: bookworm-security\n"
              "Components: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n\n"
              "Types: deb\nURIs: http://old.example/debian\nSuites: bookworm\nComponents: main\nEnabled: no\n");
    dir.Write("apt/sources.list.d/other.sources",
              "Types: deb\nURIs: https://repo.example/node\nSuites: nodistro\nComponents: main\n"
              "Signed-By: /usr/share/keyrings/node.gpg\n\n"
              "Types: deb\nURIs: https://repo.example/tools\nSuites: bookworm\nComponents: main\n"
              "Signed-By: /usr/share/keyrings/tools.gpg\n");
    dir.Write("apt/sources.list", "# deb http://commented.example/debian bookworm main\n"
                                  "deb-src http://src.example/debian bookworm main\n"
                                  "deb [arch=amd64 signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] "
                                  "http://one.example/debian bookworm-backports main contrib # note\n"
                                  "deb http://old.example/debian bullseye main\n");
    EXPECT_EQ(Bash("kelmoro_debian_entries bookworm '" + Apt() + "'"),
              "http://mirror.example/debian\tbookworm bookworm-updates\tmain\t"
              "/usr/share/keyrings/debian-archive-keyring.gpg\n"
              "http://mirror.example/debian-security\tbookworm-security\tmain\t"
              "/usr/share/keyrings/debian-archive-keyring.gpg\n"
              "http://one.example/debian\tbookworm-backports\tmain contrib\t"
              "/usr/share/keyrings/debian-archive-keyring.gpg\n");
    EXPECT_EQ(Bash("kelmoro_missing_components \"$(kelmoro_debian_entries bookworm '" + Apt() + "')\""), "non-free\n");
}

TEST_F(MbrolaSetup, WritesTheMissingComponentsPinnedToTheTwoPackages) {
    dir.Write("apt/sources.list.d/debian.sources",
              "Types: deb\nURIs: http://mirror.example/debian\nSuites: bookworm bookworm-updates\nComponents: main\n"
              "Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg\n");
    const std::string files = "kelmoro_mbrola_sources='" + (dir.Path() / "out.sources").string() +
                              "'; kelmoro_mbrola_preferences='" + (dir.Path() / "out.pref").string() + "'; ";
    Bash(files + "e=$(kelmoro_debian_entries bookworm '" + Apt() +
         "'); kelmoro_write_nonfree_sources \"\" \"$e\" \"$(kelmoro_missing_components \"$e\")\"");
    const std::string sources = dir.Read("out.sources");
    EXPECT_NE(sources.find("Types: deb\nURIs: http://mirror.example/debian\nSuites: bookworm bookworm-updates\n"
                           "Components: contrib non-free\n"
                           "Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg\n"),
              std::string::npos)
        << sources;
    const std::string pins = dir.Read("out.pref");
    for (const char* record : {"Package: mbrola\nPin: release o=Debian, c=contrib\nPin-Priority: 500\n",
                               "Package: mbrola-ir1\nPin: release o=Debian, c=non-free\nPin-Priority: 500\n",
                               "Package: *\nPin: release o=Debian, c=contrib\nPin-Priority: -1\n",
                               "Package: *\nPin: release o=Debian, c=non-free\nPin-Priority: -1\n"})
        EXPECT_NE(pins.find(record), std::string::npos) << record << "\n---\n" << pins;

    // Where contrib is there already, only non-free is added, and contrib is
    // not pinned. An entry without Signed-By keeps the system's keys.
    dir.Write("apt/sources.list", "deb http://plain.example/debian bookworm main\n");
    Bash(files + "kelmoro_write_nonfree_sources \"\" \"$(kelmoro_debian_entries bookworm '" + Apt() + "')\" non-free");
    const std::string plain = "URIs: http://plain.example/debian\nSuites: bookworm\nComponents: non-free\n";
    const std::string written = dir.Read("out.sources");
    EXPECT_EQ(written.substr(written.size() - std::min(written.size(), plain.size())), plain) << written;
    EXPECT_EQ(dir.Read("out.pref").find("c=contrib"), std::string::npos) << dir.Read("out.pref");
}

TEST_F(MbrolaSetup, NoNonFreeLeavesTheMachineAlone) {
    // Whatever is installed, the step answers at once and touches nothing.
    const std::string out = Bash("KELMORO_NO_NONFREE=1 kelmoro_mbrola_sources=/nonexistent/x "
                                 "kelmoro_install_mbrola 2>&1; echo done");
    EXPECT_EQ(out.substr(out.size() - 5), "done\n");
    EXPECT_EQ(out.find("installed mbrola"), std::string::npos) << out;
}

} // namespace
