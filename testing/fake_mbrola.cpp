// An MBROLA program that fails, for the tests of what the library and the
// engine do then. It runs the real program (KELMORO_FAKE_MBROLA_REAL, else
// /usr/bin/mbrola) with its own arguments, its output and error streams the
// real one's, and passes its input on line by line. After
// KELMORO_FAKE_MBROLA_AFTER lines (default 0) it fails as
// KELMORO_FAKE_MBROLA_FAULT says:
//   die    both it and the real program are killed (SIGKILL);
//   stop   it stops (SIGSTOP): no more input reaches the real program, which
//          speaks what it has and then waits;
//   flood  it writes its error stream without end and without a line break,
//          and passes nothing more on;
//   rate   (at once, with no real program) a WAV header whose sample rate is
//          KELMORO_FAKE_MBROLA_RATE, then nothing.
// With KELMORO_FAKE_MBROLA_ONCE naming a file, only a program that finds no
// such file fails (it makes the file): the program started after it speaks.
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

std::string Environment(const char* name, const char* otherwise = "") {
    const char* value = std::getenv(name);
    return value ? value : otherwise;
}

bool WriteAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        const ssize_t n = write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// Whether this program is the one that fails.
bool Armed() {
    const std::string once = Environment("KELMORO_FAKE_MBROLA_ONCE");
    if (once.empty()) return true;
    const int fd = open(once.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    if (fd < 0) return false;
    close(fd);
    return true;
}

void Header(uint32_t rate) {
    unsigned char h[44] = {'R', 'I', 'F', 'F', 0xFF, 0xFF, 0xFF, 0xFF, 'W', 'A', 'V', 'E',
                           'f', 'm', 't', ' ', 16,   0,    0,    0,    1,   0,   1,   0};
    for (int i = 0; i < 4; ++i) h[24 + i] = static_cast<unsigned char>(rate >> (8 * i));
    const uint32_t bytes = rate * 2;
    for (int i = 0; i < 4; ++i) h[28 + i] = static_cast<unsigned char>(bytes >> (8 * i));
    h[32] = 2;
    h[34] = 16;
    std::memcpy(h + 36, "data", 4);
    std::memset(h + 40, 0xFF, 4);
    WriteAll(1, reinterpret_cast<const char*>(h), sizeof h);
}

} // namespace

int main(int argc, char** argv) {
    const std::string fault = Environment("KELMORO_FAKE_MBROLA_FAULT", "die");
    const long after = std::strtol(Environment("KELMORO_FAKE_MBROLA_AFTER", "0").c_str(), nullptr, 10);
    const bool armed = Armed();
    if (armed && fault == "rate") {
        Header(static_cast<uint32_t>(std::strtoul(Environment("KELMORO_FAKE_MBROLA_RATE", "0").c_str(), nullptr, 10)));
        char block[4096];
        while (read(0, block, sizeof block) > 0) {}
        return 0;
    }

    int input[2];
    if (pipe(input) != 0) return 70;
    const pid_t real = fork();
    if (real < 0) return 71;
    if (real == 0) {
        // It goes when the fake is killed, as the one program it stands for would.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        dup2(input[0], 0);
        close(input[0]);
        close(input[1]);
        std::vector<char*> args {argv, argv + argc};
        const std::string program = Environment("KELMORO_FAKE_MBROLA_REAL", "/usr/bin/mbrola");
        args[0] = const_cast<char*>(program.c_str());
        args.push_back(nullptr);
        execv(program.c_str(), args.data());
        _exit(127);
    }
    close(input[0]);

    long lines = 0;
    char block[4096];
    for (;;) {
        const ssize_t n = read(0, block, sizeof block);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        size_t pass = static_cast<size_t>(n);
        bool failNow = false;
        for (size_t i = 0; armed && i < static_cast<size_t>(n); ++i) {
            if (block[i] != '\n' || ++lines < after) continue;
            pass = i + 1;
            failNow = true;
            break;
        }
        if (armed && after == 0) pass = 0, failNow = true;
        WriteAll(input[1], block, pass);
        if (!failNow) continue;
        if (fault == "stop") {
            raise(SIGSTOP);
        } else if (fault == "flood") {
            const std::string words(65536, 'x');
            while (WriteAll(2, words.data(), words.size())) {}
        } else {
            kill(real, SIGKILL);
            raise(SIGKILL);
        }
    }
    close(input[1]);
    int status = 0;
    waitpid(real, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}
