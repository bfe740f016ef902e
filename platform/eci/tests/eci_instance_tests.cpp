// ECI instances: parameters, voices, test switches, bad handles, deletion
// from other threads and instances speaking side by side.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <thread>

#include "platform/eci/tests/eci_client.h"

namespace kel::eci {
namespace {

using testing::EciClient;

std::string ErrorOf(ECIHand hand) {
    char message[ECI_ERROR_MESSAGE_SIZE];
    std::memset(message, 'x', sizeof message);
    eciErrorMessage(hand, message);
    return message;
}

TEST(EciInstance, ParametersKeepTheirValuesAndRefuseWrongOnes) {
    EciClient client;
    ECIHand h = client.hand;
    EXPECT_EQ(eciGetParam(h, ECI_PARAM_LANGUAGE_DIALECT), ECI_DIALECT_AMERICAN_ENGLISH);
    EXPECT_EQ(eciSetParam(h, ECI_PARAM_SYNTH_MODE, 0), 0);
    EXPECT_EQ(eciSetParam(h, ECI_PARAM_DICTIONARY, 1), 0);
    EXPECT_EQ(eciGetParam(h, ECI_PARAM_DICTIONARY), 1);
    EXPECT_EQ(eciSetParam(h, ECI_PARAM_LANGUAGE_DIALECT, ECI_DIALECT_FINNISH), ECI_DIALECT_AMERICAN_ENGLISH);
    EXPECT_EQ(eciSetParam(h, ECI_PARAM_LANGUAGE_DIALECT, 0x60000), -1);
    EXPECT_NE(ErrorOf(h).find("not installed"), std::string::npos);
    EXPECT_EQ(eciGetParam(h, ECI_PARAM_LANGUAGE_DIALECT), ECI_DIALECT_FINNISH);
    EXPECT_EQ(eciSetParam(h, 42, 1), -1);
    EXPECT_EQ(eciGetParam(h, 42), -1);
}

TEST(EciInstance, VoicesCopyFromPresetsAndClampValues) {
    EciClient client;
    ECIHand h = client.hand;
    EXPECT_EQ(eciGetVoiceParam(h, 0, ECI_VOICE_PITCH_BASELINE), 65);
    EXPECT_EQ(eciCopyVoice(h, 2, 0), ECI_TRUE);
    EXPECT_EQ(eciGetVoiceParam(h, 0, ECI_VOICE_PITCH_BASELINE), 81);
    EXPECT_EQ(eciGetVoiceParam(h, 0, ECI_VOICE_GENDER), 1);
    EXPECT_EQ(eciCopyVoice(h, 9, 0), ECI_FALSE);
    EXPECT_EQ(eciCopyVoice(h, -1, 0), ECI_FALSE);

    const struct {
        int parameter, value, stored;
    } cases[] = {
        {ECI_VOICE_PITCH_BASELINE, 115, 100}, {ECI_VOICE_PITCH_BASELINE, 15, 15},
        {ECI_VOICE_SPEED, 254, 250},          {ECI_VOICE_SPEED, -57, 0},
        {ECI_VOICE_VOLUME, 65, 65},
    };
    for (const auto& c : cases) {
        int before = eciGetVoiceParam(h, 0, c.parameter);
        EXPECT_EQ(eciSetVoiceParam(h, 0, c.parameter, c.value), before);
        EXPECT_EQ(eciGetVoiceParam(h, 0, c.parameter), c.stored) << c.parameter << " " << c.value;
    }
    EXPECT_EQ(eciSetVoiceParam(h, 0, 8, 1), -1);
    EXPECT_EQ(eciSetVoiceParam(h, 9, 2, 1), -1);
    EXPECT_EQ(eciGetVoiceParam(h, 0, -1), -1);
    // A preset changed in one instance stays as it was in another.
    EXPECT_EQ(eciSetVoiceParam(h, 1, ECI_VOICE_SPEED, 90), 50);
    EciClient other;
    EXPECT_EQ(eciGetVoiceParam(other.hand, 1, ECI_VOICE_SPEED), 50);
}

TEST(EciInstance, BadHandlesAndArgumentsFailWithoutHarm) {
    int notAnInstance = 0;
    ECIHand bogus = &notAnInstance;
    EXPECT_EQ(eciSetParam(bogus, ECI_PARAM_SAMPLE_RATE, 1), -1);
    EXPECT_EQ(eciAddText(bogus, "a"), ECI_FALSE);
    EXPECT_EQ(eciSynchronize(nullptr), ECI_FALSE);
    EXPECT_EQ(eciDelete(bogus), bogus);
    EXPECT_EQ(ErrorOf(bogus), "Unknown instance.");

    EciClient client;
    EXPECT_EQ(eciAddText(client.hand, nullptr), ECI_FALSE);
    EXPECT_EQ(eciSetOutputBuffer(client.hand, 0, client.buffer), ECI_FALSE);
    EXPECT_EQ(eciSetOutputBuffer(client.hand, 10, nullptr), ECI_FALSE);
    EXPECT_FALSE(ErrorOf(client.hand).empty());

    ECIHand gone = eciNew();
    ASSERT_TRUE(gone);
    EXPECT_EQ(eciDelete(gone), nullptr);
    EXPECT_EQ(eciDelete(gone), gone);
}

TEST(EciInstance, ClearedInputIsNotSpoken) {
    EciClient client;
    eciAddText(client.hand, "This is never heard.");
    eciInsertIndex(client.hand, 1);
    EXPECT_EQ(eciClearInput(client.hand), ECI_TRUE);
    EXPECT_EQ(eciSynthesize(client.hand), ECI_TRUE);
    EXPECT_EQ(eciSynchronize(client.hand), ECI_TRUE);
    EXPECT_TRUE(client.events.empty());
}

TEST(EciTestSwitches, NewCanBeMadeToFail) {
    setenv("KELMORO_ECI_FAIL_NEW", "1", 1);
    EXPECT_EQ(eciNew(), nullptr);
    unsetenv("KELMORO_ECI_FAIL_NEW");
    ECIHand h = eciNew();
    EXPECT_NE(h, nullptr);
    eciDelete(h);
}

TEST(EciTestSwitches, InstalledDialectsCanBeLimited) {
    setenv("KELMORO_ECI_DIALECTS", "0x10000,0x50000", 1);
    EciClient client;
    unsetenv("KELMORO_ECI_DIALECTS");
    EXPECT_EQ(eciSetParam(client.hand, ECI_PARAM_LANGUAGE_DIALECT, ECI_DIALECT_ITALIAN), ECI_DIALECT_AMERICAN_ENGLISH);
    EXPECT_EQ(eciSetParam(client.hand, ECI_PARAM_LANGUAGE_DIALECT, ECI_DIALECT_GERMAN), -1);
    EXPECT_EQ(eciGetParam(client.hand, ECI_PARAM_LANGUAGE_DIALECT), ECI_DIALECT_ITALIAN);
    // Read at creation: an instance made afterwards has every dialect.
    EciClient later;
    EXPECT_EQ(eciSetParam(later.hand, ECI_PARAM_LANGUAGE_DIALECT, ECI_DIALECT_GERMAN), ECI_DIALECT_AMERICAN_ENGLISH);
}

TEST(EciThreads, AnInstanceDeletedFromAnotherThreadMakesNoLaterCallback) {
    std::atomic<bool> started {false}, deleteReturned {false}, calledAfter {false};
    auto* client = new EciClient();
    client->firstBuffer = &started;
    client->watch = &deleteReturned;
    client->calledAfter = &calledAfter;
    ECIHand h = client->hand;
    client->hand = nullptr; // deleted below, not by the client
    std::string longText;
    for (int i = 0; i < 6; ++i) longText += "This sentence is spoken while another thread deletes the instance. ";
    eciAddText(h, longText.c_str());
    eciSynthesize(h);
    std::thread speaker([&] { eciSynchronize(h); });
    while (!started.load()) std::this_thread::yield();
    EXPECT_EQ(eciDelete(h), nullptr);
    deleteReturned = true;
    speaker.join();
    EXPECT_FALSE(calledAfter.load());
    EXPECT_EQ(eciAddText(h, "a"), ECI_FALSE);
    delete client;
}

TEST(EciThreads, InstancesSpeakSideBySide) {
    const std::pair<int, const char*> work[] = {
        {ECI_DIALECT_AMERICAN_ENGLISH, "Two voices speak at the same time on two threads."},
        {ECI_DIALECT_AMERICAN_ENGLISH, "Each has a flite voice of its own."},
        {ECI_DIALECT_ITALIAN, "Buongiorno a tutti."},
        {ECI_DIALECT_GERMAN, "Guten Morgen."},
    };
    size_t alone[4];
    for (int i = 0; i < 4; ++i) {
        EciClient client;
        eciSetParam(client.hand, ECI_PARAM_LANGUAGE_DIALECT, work[i].first);
        ASSERT_TRUE(client.Speak(work[i].second));
        alone[i] = client.samples.size();
    }
    size_t together[4] = {};
    std::vector<std::thread> threads;
    for (int i = 0; i < 4; ++i)
        threads.emplace_back([&, i] {
            EciClient client;
            eciSetParam(client.hand, ECI_PARAM_LANGUAGE_DIALECT, work[i].first);
            for (int round = 0; round < 2; ++round) {
                client.Clear();
                EXPECT_TRUE(client.Speak(work[i].second));
            }
            together[i] = client.samples.size();
        });
    for (std::thread& t : threads) t.join();
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(static_cast<double>(together[i]), static_cast<double>(alone[i]), 0.02 * alone[i]) << i;
}

} // namespace
} // namespace kel::eci
