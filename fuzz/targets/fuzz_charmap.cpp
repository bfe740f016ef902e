// The character map: any file loads or is refused, the look-ups stay inside
// the table, and the same table loads the shipped map afterwards exactly as a
// fresh one does.
#include <vector>

#include "dravik/shared/charmap/char_map_table.h"
#include "fuzz/targets/fuzz_support.h"

namespace {

struct Look {
    uint16_t charClass;
    uint32_t mapped;
    bool operator==(const Look&) const = default;
};

std::vector<Look> LookAll(const Dravik::CCharMapTable& table) {
    std::vector<Look> out;
    for (uint32_t c = 0; c <= 0x10001; c += (c < 0x700 ? 1 : 13)) {
        uint32_t mapped = 0;
        const uint16_t cls = table.Lookup(c, mapped);
        out.push_back({cls, mapped});
    }
    return out;
}

std::wstring g_good;
std::vector<Look> g_expected;
Dravik::CCharMapTable* g_table = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    g_good = fuzz::Wide(fuzz::Shipped("charmap.bin"));
    Dravik::CCharMapTable fresh;
    fuzz::Expect(fresh.Load(g_good), "the shipped character map does not load");
    g_expected = LookAll(fresh);
    g_table = new Dravik::CCharMapTable();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::wstring path = fuzz::Wide(fuzz::WriteInput("charmap.bin", data, size));
    if (g_table->Load(path)) {
        for (uint32_t c : {0u, 0x20u, 0x41u, 0x627u, 0x6F0u, 0xFFFFu, 0x10000u, 0x10FFFFu, 0xFFFFFFFFu}) {
            uint32_t mapped = 0;
            g_table->Lookup(c, mapped);
        }
    }
    if (size % 4 == 0) {
        fuzz::Expect(g_table->Load(g_good), "the shipped character map does not load after another file");
        fuzz::Expect(LookAll(*g_table) == g_expected, "the shipped map reads differently after another file");
    }
    return 0;
}
