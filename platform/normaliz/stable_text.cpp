#include "platform/normaliz/stable_text.h"

#include <algorithm>
#include <iterator>

namespace kel::normaliz {
namespace {

struct StableRange {
    uint32_t first, last;
    uint8_t combiningClass;
};

// The characters of Persian, Arabic and Latin text that pass form KC's quick
// check with "yes", in order. Left out: the Arabic marks that compose with
// the letter before them (madda and hamza above and below, 0653-0655), the
// high hamza letters (0675-0678) and every character with a compatibility
// decomposition, such as the no-break space and the presentation forms.
constexpr StableRange kStable[] = {
    {0x0000, 0x009F, 0},   {0x00A1, 0x00A7, 0},   {0x00A9, 0x00A9, 0},   {0x00AB, 0x00AE, 0},   {0x00B0, 0x00B1, 0},
    {0x00B6, 0x00B7, 0},   {0x00BB, 0x00BB, 0},   {0x00BF, 0x0131, 0},   {0x0134, 0x013E, 0},   {0x0141, 0x0148, 0},
    {0x014A, 0x017E, 0},   {0x0180, 0x01C3, 0},   {0x01CD, 0x01F0, 0},   {0x01F4, 0x024F, 0},   {0x0600, 0x060F, 0},
    {0x0610, 0x0617, 230}, {0x0618, 0x0618, 30},  {0x0619, 0x0619, 31},  {0x061A, 0x061A, 32},  {0x061B, 0x064A, 0},
    {0x064B, 0x064B, 27},  {0x064C, 0x064C, 28},  {0x064D, 0x064D, 29},  {0x064E, 0x064E, 30},  {0x064F, 0x064F, 31},
    {0x0650, 0x0650, 32},  {0x0651, 0x0651, 33},  {0x0652, 0x0652, 34},  {0x0656, 0x0656, 220}, {0x0657, 0x065B, 230},
    {0x065C, 0x065C, 220}, {0x065D, 0x065E, 230}, {0x065F, 0x065F, 220}, {0x0660, 0x066F, 0},   {0x0670, 0x0670, 35},
    {0x0671, 0x0674, 0},   {0x0679, 0x06D5, 0},   {0x06D6, 0x06DC, 230}, {0x06DD, 0x06DE, 0},   {0x06DF, 0x06E2, 230},
    {0x06E3, 0x06E3, 220}, {0x06E4, 0x06E4, 230}, {0x06E5, 0x06E6, 0},   {0x06E7, 0x06E8, 230}, {0x06E9, 0x06E9, 0},
    {0x06EA, 0x06EA, 220}, {0x06EB, 0x06EC, 230}, {0x06ED, 0x06ED, 220}, {0x06EE, 0x06FF, 0},   {0x0750, 0x077F, 0},
    {0x200B, 0x200F, 0},
};

} // namespace

bool KnownStableInFormKc(uint32_t c, uint8_t& combiningClass) {
    const auto* range = std::upper_bound(std::begin(kStable), std::end(kStable), c,
                                         [](uint32_t value, const StableRange& r) { return value < r.first; });
    if (range == std::begin(kStable)) return false;
    --range;
    if (c > range->last) return false;
    combiningClass = range->combiningClass;
    return true;
}

bool IsStableInFormKc(const wchar_t* text, int32_t length) {
    uint8_t previous = 0;
    for (int32_t i = 0; i < length; ++i) {
        const auto c = static_cast<uint32_t>(text[i]);
        uint8_t combiningClass = 0;
        if (c < 0x80) {
            previous = 0;
            continue;
        }
        if (!KnownStableInFormKc(c, combiningClass)) return false;
        // Marks out of their canonical order are reordered by the form.
        if (combiningClass != 0 && previous > combiningClass) return false;
        previous = combiningClass;
    }
    return true;
}

} // namespace kel::normaliz
