// Load time and resident memory of a lexicon of generated entries, or of the
// shipped lexicon with its matrices.
//   bench-lexicon-load [entries]          (default 300000)
//   bench-lexicon-load --shipped FOLDER   (lexicon.dat, adjacency.mat, precedence.mat)
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include <sys/resource.h>
#include <unistd.h>

#include "dravik/shared/lexicon/lexicon_engine.h"
#include "platform/text/utf.h"
#include "tools/lexicon-compiler/lexicon_writer.h"
#include "tools/lexicon-compiler/matrix_writer.h"

namespace {

// Resident and peak resident memory of this process in kB.
long StatusKb(const char* field) {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(field, 0) == 0) return std::atol(line.c_str() + std::string(field).size());
    return -1;
}

// CPU time of this process in ms, user and system together: steadier than the
// wall clock on a busy machine.
double CpuMs() {
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    auto ms = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3;
    };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

void Write(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

} // namespace

int main(int argc, char** argv) {
    const bool shipped = argc > 2 && std::string(argv[1]) == "--shipped";
    const long count = shipped ? 0 : argc > 1 ? std::atol(argv[1]) : 300000;
    const std::wstring letters = L"ابپتثجچحخدذرزژسشصضطظعغفقکگلمنوهی";
    const char* tags[] = {"Nc-s", "Nc-p", "Vmis", "Af", "R", "!Nc-p", "!i", "A*"};
    std::mt19937 random(42);

    CLexiconFileWriter writer;
    std::wstring sample;
    for (long i = 0; i < count; ++i) {
        CLexiconEntry e;
        size_t length = 3 + random() % 8;
        for (size_t k = 0; k < length; ++k) e.word += letters[random() % letters.size()];
        if (random() % 10 == 0) e.word.insert(e.word.size() / 2, 1, 0x200C);
        e.secondText = e.word;
        e.phones = "keta:bxa:ne";
        e.tag = tags[random() % 8];
        e.code = static_cast<int32_t>(1 + random() % 100);
        e.probability = -static_cast<float>(random() % 1000) / 100.0f;
        writer.AddRecord(LexiconFormat::kMainSection, e);
        if (i == count / 2) sample = e.word;
    }
    std::string xml = "<r><a/><b>";
    for (int i = 0; i < 18; ++i) xml += "<c convert=\"x\" pronunciation=\"x\" ana=\"x\">p</c>";
    writer.SetXmlPart(xml + "</b><c/></r>");

    CMatrixFileWriter matrix(106);
    for (int32_t r = 0; r < 106; ++r)
        for (int32_t c = 0; c < 106; ++c)
            if ((r + c) % 3 != 0) matrix.AddCell(r, c, 1);

    std::filesystem::path dir = std::filesystem::temp_directory_path() / ("bench-lexicon-" + std::to_string(getpid()));
    std::string adjacency = "matrix.mat", precedence = "matrix.mat";
    if (shipped) {
        dir = argv[2];
        adjacency = "adjacency.mat";
        precedence = "precedence.mat";
        sample = L"کتاب";
    } else {
        std::filesystem::create_directories(dir);
        Write(dir / "lexicon.dat", writer.Build());
        Write(dir / "matrix.mat", matrix.Build());
    }
    writer = CLexiconFileWriter();
    std::error_code error;
    const double fileMb = static_cast<double>(std::filesystem::file_size(dir / "lexicon.dat", error)) / 1e6;
    auto wide = [&](const std::string& name) { return kel::text::Utf8ToWide((dir / name).string()); };

    const long before = StatusKb("VmRSS:");
    const double cpuStart = CpuMs();
    auto start = std::chrono::steady_clock::now();
    CLexiconEngine engine;
    engine.Load(wide("lexicon.dat"), wide("none.dict"), wide(adjacency), wide(precedence), 0, true);
    auto loaded = std::chrono::steady_clock::now();
    const double cpuLoaded = CpuMs();
    const long after = StatusKb("VmRSS:");

    // Searches of a stored word and of a long run of short keys.
    CSegmentationList found;
    engine.SearchLexicon(sample, found);
    auto searchStart = std::chrono::steady_clock::now();
    CSegmentationList run;
    engine.SearchLexicon(std::wstring(40, letters[0]) + std::wstring(20, letters[5]), run);
    auto searched = std::chrono::steady_clock::now();

    using ms = std::chrono::duration<double, std::milli>;
    if (shipped)
        std::printf("lexicon              %s\n", dir.c_str());
    else
        std::printf("entries              %ld\n", count);
    std::printf("lexicon file         %.1f MB\n", fileMb);
    std::printf("tree nodes           %zu (user tree %zu)\n", engine.LexiconTree().NodeCount(),
                engine.UserTree().NodeCount());
    std::printf("load time            %.1f ms (CPU %.1f ms)\n", ms(loaded - start).count(), cpuLoaded - cpuStart);
    std::printf("resident before      %.1f MB\n", before / 1024.0);
    std::printf("resident after load  %.1f MB (+%.1f MB)\n", after / 1024.0, (after - before) / 1024.0);
    std::printf("peak resident        %.1f MB\n", StatusKb("VmHWM:") / 1024.0);
    std::printf("sample word found    %s\n", found.Count() > 0 ? "yes" : "no");
    std::printf("60-letter run search %.2f ms, %d segmentations\n", ms(searched - searchStart).count(), run.Count());
    if (!shipped) std::filesystem::remove_all(dir);
    return found.Count() > 0 ? 0 : 1;
}
