#include <gtest/gtest.h>

#include "platform/sapi/com_object.h"
#include "platform/sapi/sapi_interfaces.h"

using namespace kel::sapi;

TEST(Guid, RegistryFormRoundTrips) {
    GUID g {0x0123ABCD, 0x45EF, 0x6789, {0xAB, 0xCD, 0xEF, 0x01, 0x23, 0x45, 0x67, 0x89}};
    std::wstring text = GuidToString(g);
    EXPECT_EQ(text, L"{0123ABCD-45EF-6789-ABCD-EF0123456789}");
    GUID back {};
    ASSERT_TRUE(GuidFromString(text, &back));
    EXPECT_EQ(back, g);
    ASSERT_TRUE(GuidFromString(L"0123abcd-45ef-6789-abcd-ef0123456789", &back));
    EXPECT_EQ(back, g);
    for (const wchar_t* bad : {L"", L"{0123ABCD-45EF-6789-ABCD-EF012345678}", L"{0123ABCD+45EF-6789-ABCD-EF0123456789}",
                               L"{0123ABCD-45EF-6789-ABCD-EF012345678G}", L"0123ABCD-45EF-6789-ABCD-EF0123456789}"}) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(bad)));
        EXPECT_FALSE(GuidFromString(bad, &back));
    }
}

namespace {

struct Trace {
    int constructed = 0, released = 0;
    HRESULT constructResult = S_OK;
};
Trace g_trace;

class Traced : public ISpObjectWithToken {
public:
    HRESULT FinalConstruct() {
        ++g_trace.constructed;
        return g_trace.constructResult;
    }
    void FinalRelease() { ++g_trace.released; }
    void* InterfaceFor(REFIID iid) {
        return iid == IID_IUnknown || iid == IID_ISpObjectWithToken ? static_cast<ISpObjectWithToken*>(this) : nullptr;
    }
    HRESULT SetObjectToken(ISpObjectToken*) override { return S_OK; }
    HRESULT GetObjectToken(ISpObjectToken**) override { return S_FALSE; }
};

} // namespace

TEST(ComObject, FinalReleaseRunsOnceWhenTheLastReferenceGoes) {
    g_trace = {};
    long before = ModuleCount::Count();
    ComObject<Traced>* object = nullptr;
    ASSERT_EQ(ComObject<Traced>::Create(&object), S_OK);
    EXPECT_EQ(ModuleCount::Count(), before + 1);
    void* again = nullptr;
    ASSERT_EQ(object->QueryInterface(IID_ISpObjectWithToken, &again), S_OK);
    EXPECT_EQ(object->QueryInterface(IID_ISpTTSEngine, &again), E_NOINTERFACE);
    EXPECT_EQ(again, nullptr);
    EXPECT_EQ(object->Release(), 1u);
    EXPECT_EQ(g_trace.released, 0);
    EXPECT_EQ(object->Release(), 0u);
    EXPECT_EQ(g_trace.released, 1);
    EXPECT_EQ(ModuleCount::Count(), before);
}

TEST(ComObject, FailedFinalConstructLeavesNoObject) {
    g_trace = {};
    g_trace.constructResult = E_OUTOFMEMORY;
    long before = ModuleCount::Count();
    ComObject<Traced>* object = reinterpret_cast<ComObject<Traced>*>(0x1);
    EXPECT_EQ(ComObject<Traced>::Create(&object), E_OUTOFMEMORY);
    EXPECT_EQ(object, nullptr);
    EXPECT_EQ(g_trace.released, 0);
    EXPECT_EQ(ModuleCount::Count(), before);
}

TEST(ClassFactory, RefusesAggregationAndCountsLocks) {
    g_trace = {};
    ComPtr<IClassFactory> factory;
    ASSERT_EQ(ClassFactory<Traced>::Create(IID_IClassFactory, factory.PutVoid()), S_OK);
    void* object = reinterpret_cast<void*>(0x1);
    EXPECT_EQ(factory->CreateInstance(reinterpret_cast<IUnknown*>(factory.Get()), IID_ISpObjectWithToken, &object),
              CLASS_E_NOAGGREGATION);
    EXPECT_EQ(object, nullptr);
    ComPtr<ISpObjectWithToken> created;
    ASSERT_EQ(factory->CreateInstance(nullptr, IID_ISpObjectWithToken, created.PutVoid()), S_OK);
    EXPECT_EQ(factory->CreateInstance(nullptr, IID_ISpTTSEngine, &object), E_NOINTERFACE);
    EXPECT_EQ(g_trace.released, 1) << "an object whose interface was refused is released at once";
    long before = ModuleCount::Count();
    factory->LockServer(TRUE);
    EXPECT_EQ(ModuleCount::Count(), before + 1);
    factory->LockServer(FALSE);
    EXPECT_EQ(ModuleCount::Count(), before);
}

TEST(StreamFormat, TwentyTwoKilohertzMono) {
    GUID id {};
    WAVEFORMATEX* format = nullptr;
    ASSERT_EQ(SpConvertStreamFormatEnum(SPSF_22kHz16BitMono, &id, &format), S_OK);
    EXPECT_EQ(id, SPDFID_WaveFormatEx);
    EXPECT_EQ(format->wFormatTag, WAVE_FORMAT_PCM);
    EXPECT_EQ(format->nChannels, 1);
    EXPECT_EQ(format->nSamplesPerSec, 22050u);
    EXPECT_EQ(format->nAvgBytesPerSec, 44100u);
    EXPECT_EQ(format->nBlockAlign, 2);
    EXPECT_EQ(format->wBitsPerSample, 16);
    CoTaskMemFree(format);
    EXPECT_EQ(SpConvertStreamFormatEnum(SPSF_Text, &id, &format), E_INVALIDARG);
    EXPECT_EQ(format, nullptr);
}
