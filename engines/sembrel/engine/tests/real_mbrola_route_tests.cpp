// The MBROLA route over the real MBROLA program, with the shipped analysis:
// an abort leaves nothing behind for the next request, a program that dies
// costs only its run, and the last voice to go ends the programs.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engines/sembrel/engine/tests/speaking_fixture.h"
#include "platform/mbrola/tests/audio_measure.h"
#include "platform/mbrola/tests/process_census.h"
#include "platform/mbrola/tests/real_mbrola.h"

using sembrel_test::InstallFolder;
using sembrel_test::Request;
using sembrel_test::Speaker;
using sembrel_test::Spoken;

namespace {

const std::wstring kSentence = L"کتابدار مهربان به ما گفت که این کتاب‌ها را تا پایان ماه آینده پس "
                               L"بدهیم.";
const std::wstring kParagraph = L"امروز با دوستانم به کتابخانه‌ی شهر رفتیم و چند کتاب تازه درباره‌ی تاریخ ایران "
                                L"گرفتیم. " +
                                kSentence +
                                L" بعد از ظهر هوا کمی سرد شد و باران آرامی روی خیابان‌های قدیمی شهر "
                                L"بارید.";

class RealMbrolaRoute : public testing::Test {
protected:
    void SetUp() override {
        SKIP_WITHOUT_REAL_MBROLA();
        install.emplace("real-mbrola-route", true, sembrel_test::Mbrola::AsInstalled);
    }

    // A voice of the build's own engine folder: the shipped analysis and voices.
    std::unique_ptr<Speaker> Voice(const wchar_t* token = sembrel_test::kDaloToken, const wchar_t* database = L"ir1") {
        auto speaker = std::make_unique<Speaker>(kel::text::Utf8ToWide(KELMORO_RUNTIME_DIR) + L"/", token, database,
                                                 sembrel::HostMode::Other);
        EXPECT_TRUE(speaker->started);
        return speaker;
    }

    size_t Programs() const {
        size_t n = 0;
        for (pid_t child : kel::testing::ChildrenOf(getpid())) {
            std::ifstream comm("/proc/" + std::to_string(child) + "/comm");
            std::string name;
            n += (comm >> name) && name == "mbrola";
        }
        return n;
    }

    std::optional<InstallFolder> install;
};

TEST_F(RealMbrolaRoute, AfterAnAbortTheNextRequestIsWhatAFreshVoiceSpeaks) {
    Spoken fresh = Voice()->SpeakText(kSentence);
    ASSERT_GT(kel::testing::Peak(fresh.samples), 1000);
    ASSERT_EQ(Programs(), 0u) << "the voice took its program with it";

    auto voice = Voice();
    Spoken whole = voice->SpeakText(kParagraph);
    Spoken aborted = voice->SpeakText(kParagraph, Request {0, 100, whole.samples.size()});
    EXPECT_LT(aborted.samples.size(), whole.samples.size() * 3 / 4);
    Spoken next = voice->SpeakText(kSentence);
    EXPECT_EQ(next.samples, fresh.samples);
    ASSERT_EQ(next.events.size(), fresh.events.size());
    for (size_t i = 0; i < next.events.size(); ++i) EXPECT_EQ(next.events[i].audioOffset, fresh.events[i].audioOffset);
}

TEST_F(RealMbrolaRoute, AProgramKilledBetweenRequestsCostsNothingAndTheLastVoiceEndsThePrograms) {
    const size_t descriptors = kel::testing::OpenDescriptors();
    {
        auto dalo = Voice();
        auto feru = Voice(sembrel_test::kFeruToken, L"ir3");
        Spoken first = dalo->SpeakText(kSentence);
        feru->SpeakText(kSentence);
        EXPECT_EQ(Programs(), 2u) << "one per database and output rate";

        for (pid_t child : kel::testing::ChildrenOf(getpid())) {
            kill(child, SIGKILL);
            ASSERT_TRUE(kel::testing::AwaitEnded(child));
        }
        Spoken again = dalo->SpeakText(kSentence);
        EXPECT_NEAR(double(again.samples.size()), double(first.samples.size()), 0.01 * double(first.samples.size()));
        EXPECT_GT(kel::testing::Peak(again.samples), 1000);

        dalo.reset();
        EXPECT_EQ(Programs(), 2u) << "Feru still speaks";
    }
    EXPECT_EQ(Programs(), 0u);
    EXPECT_EQ(kel::testing::ChildrenOf(getpid()).size(), 0u) << "no zombie either";
    EXPECT_EQ(kel::testing::OpenDescriptors(), descriptors);
}

} // namespace
