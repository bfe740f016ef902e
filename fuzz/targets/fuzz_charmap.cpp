// The character map: any file loads or is refused with the map's text, the
// look-ups stay inside the table, and the reader loads the shipped map again
// afterwards, answering as a fresh one does.
#include <vector>

#include "dravik/shared/charmap/char_mapper_wrapper.h"
#include "dravik/shared/error/error.h"
#include "fuzz/targets/fuzz_support.h"

namespace {

struct Look {
    uint16_t charClass;
    uint32_t mapped;
    bool operator==(const Look&) const = default;
};

std::vector<Look> LookAll(const Dravik::CCharMapperWrapper& map) {
    std::vector<Look> out;
    for (uint32_t c = 0; c <= 0x10001; c += (c < 0x700 ? 1 : 13)) {
        uint32_t mapped = 0;
        const uint16_t cls = map.Map(c, mapped);
        out.push_back({cls, mapped});
    }
    return out;
}

std::string g_good;
std::vector<Look> g_expected;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    g_good = fuzz::ReadBytes(fuzz::Shipped("charmap.bin"));
    Dravik::CCharMapperWrapper fresh(fuzz::Wide(fuzz::WriteBytes(fuzz::Scratch() / "good" / "charmap.bin", g_good)));
    fresh.InitializeDocument();
    g_expected = LookAll(fresh);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::filesystem::path path = fuzz::WriteInput("charmap.bin", data, size);
    Dravik::CCharMapperWrapper map(fuzz::Wide(path));
    bool refused = false;
    try {
        map.InitializeDocument();
        for (uint32_t c : {0u, 0x20u, 0x41u, 0x627u, 0x6F0u, 0xFFFFu, 0x10000u, 0x10FFFFu, 0xFFFFFFFFu}) {
            uint32_t mapped = 0;
            map.Map(c, mapped);
        }
    } catch (const Dravik::CError&) {
        refused = true;
    }
    if (refused || size % 4 == 0) {
        fuzz::WriteBytes(path, g_good);
        map.InitializeDocument();
        fuzz::Expect(LookAll(map) == g_expected, "the shipped map reads differently after another file");
    }
    return 0;
}
