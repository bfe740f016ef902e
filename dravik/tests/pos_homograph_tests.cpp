// Homographs inside real sentences, through VeskWords with the shipped data:
// with pipeline bit 2 the tagger's search gives each the reading its
// context asks for; keeping each word's most probable reading cannot.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "dravik/dravik.h"
#include "dravik/driver/one_text.h"
#include "dravik/handle/text_analyzer.h"
#include "dravik/shared/pipeline/process_text.h"
#include "dravik/tests/dravik_fixture.h"
#include "platform/text/utf.h"

namespace {

// Stands in for the prosody: records each word's chosen tag and phones.
class CRecordReadings : public IProsodyStage {
public:
    explicit CRecordReadings(std::vector<std::string>* words) : words_(words) {}
    void Process(CProcessText& sentence, int32_t) override {
        for (const auto& w : sentence.words)
            words_->push_back(kel::text::WideToUtf8(w->GetText()) + "|" + w->GetFirstMarkedTag() + "|" +
                              w->GetFirstPhones());
    }
    int32_t GetVoiceIndex() const override { return 0; }
    void Reload(int32_t, bool) override {}

private:
    std::vector<std::string>* words_;
};

std::filesystem::path RuntimeFolder() {
    char exe[4096];
    const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (n <= 0) return {};
    return std::filesystem::path(std::string(exe, static_cast<size_t>(n))).parent_path().parent_path() / "lib";
}

// The reading "word|tag|phones" the analysis gives word in text.
std::string ReadingIn(const std::wstring& text, const std::string& word, uint32_t pipelineFlags) {
    const std::wstring settings = kel::text::Utf8ToWide((RuntimeFolder() / "settings.xml").string());
    CTextAnalyzer* handle = Load(settings.c_str(), 0, 0, pipelineFlags, 0);
    if (!handle) return "no handle";
    std::vector<std::string> words;
    handle->prosody = std::make_unique<CRecordReadings>(&words);
    AnalyseOneText(handle, text);
    Unload(handle);
    for (const std::string& w : words)
        if (w.rfind(word + "|", 0) == 0) return w;
    return "not found";
}

struct Homograph {
    const wchar_t* sentence;
    const char* word;
    const char* reading; // tag and phones the context asks for, the ezafe included
};

const Homograph kPairs[][2] = {
    // The verb کشت is košt (killed); kešt (sowed) is the noun's reading.
    {{L"شکارچی گرگ را کشت و به خانه رفت.", "کشت", "Vmis3s|kos:t"},
     {L"کشت گندم در پاییز آغاز می‌شود.", "کشت", "Nc-sg|ces:te"}},
    {{L"پیرزن دیروز مرد و همه گریه کردند.", "مرد", "Vmis3s|mord"}, {L"مرد جوان به خانه آمد.", "مرد", "Nc-sg|marde"}},
};

} // namespace

TEST(PosHomographs, TheSearchReadsEachAsItsContextAsks) {
    dravik_test::DravikFolder folder {"homographs"}; // for its temporary and user folders
    for (const auto& pair : kPairs) {
        int wrongWithoutSearch = 0;
        for (const Homograph& h : pair) {
            const std::string expected = std::string(h.word) + "|" + h.reading;
            EXPECT_EQ(ReadingIn(h.sentence, h.word, DRAVIK_PIPELINE_GENITIVE), expected)
                << kel::text::WideToUtf8(h.sentence);
            wrongWithoutSearch += ReadingIn(h.sentence, h.word, 0) != expected;
        }
        EXPECT_GE(wrongWithoutSearch, 1) << pair[0].word << ": the pair does not need the search";
    }
}

// A word the lexicon also splits into rarer parts (a compound's parts, a
// prefix) of a tag the context favours is still read as its likelier whole.
TEST(PosHomographs, TheSearchKeepsTheLikelierReadingOfATag) {
    dravik_test::DravikFolder folder {"likelier-readings"};
    const struct {
        const wchar_t* sentence;
        const char* word;
        const char* phones;
    } cases[] = {
        {L"دوستان من دیروز به خانه آمدند.", "دوستان", "dusta:ne"}, // the ezafe before من,
        {L"کشورهای همسایه با ما همکاری می‌کنند.", "کشورهای", "ces:varha:ye"},
        {L"فیلم جدیدی دیدیم.", "جدیدی", "j:adidi"},
        {L"او بارها از آن سخن گفته است.", "بارها", "ba:rha:"},
        {L"او حرمت انسان را بالاتر دانست.", "بالاتر", "ba:la:tar"}, // not بال + اتر
        {L"شفقت او را دیدیم.", "شفقت", "s:afaqate"},                // a compound part read whole
    };
    for (const auto& c : cases) {
        const std::string reading = ReadingIn(c.sentence, c.word, DRAVIK_PIPELINE_GENITIVE);
        EXPECT_EQ(reading.substr(reading.rfind('|') + 1), c.phones) << kel::text::WideToUtf8(c.sentence);
    }
}
