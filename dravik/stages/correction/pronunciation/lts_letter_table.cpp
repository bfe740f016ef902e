#include "dravik/stages/correction/pronunciation/lts_letter_table.h"

namespace Dravik {

const std::array<LtsLetterRow, kLtsLetterRowCount> LtsLetterTable = {{
    {0x00A0, 0, -1},
    {0x0020, 0, -1},
    {0x200C, 0, -1},
    {0x0621, 2030, -1},
    {0x0622, 1020, -1},
    {0x0623, 2030, -1},
    {0x0624, 2030, -1},
    {0x0625, 2030, -1},
    {0x0626, 2030, -1},
    {0x0627, 1010, 1},
    {0x0628, 3111, 2},
    {0x062A, 3161, 3},
    {0x062B, 3271, 4},
    {0x062C, 3222, 5},
    {0x062D, 3322, 6},
    {0x062E, 3212, 7},
    {0x062F, 3133, 8},
    {0x0630, 3283, 9},
    {0x0631, 3514, 10},
    {0x0632, 3284, 11},
    {0x0633, 3275, 12},
    {0x0634, 3255, 13},
    {0x0635, 3276, 14},
    {0x0636, 3286, 15},
    {0x0637, 3167, 16},
    {0x0638, 3287, 17},
    {0x0639, 3318, 18},
    {0x063A, 3178, 19},
    {0x0641, 3269, 20},
    {0x0642, 3179, 21},
    {0x0643, 3140, 22},
    {0x0644, 3520, 23},
    {0x0645, 3410, 24},
    {0x0646, 3420, 25},
    {0x0647, 3320, 26},
    {0x0648, 2010, 27},
    {0x0649, 2020, 28},
    {0x064A, 2020, 28},
    {0x067E, 3121, 29},
    {0x0686, 3242, 30},
    {0x0698, 3234, 31},
    {0x06A9, 3140, 22},
    {0x06AF, 3150, 32},
    {0x06CC, 2020, 28},
    {0x064E, -1, -1},
    {0x064F, -1, -1},
    {0x0650, -1, -1},
    {0x0652, -1, -1},
    {0x064B, -2, -1},
    {0x064C, -2, -1},
    {0x064D, -2, -1},
    {0x0651, -3, -1},
    // Teh marbuta is classed with heh but takes the units of hah's group.
    {0x0629, 3320, 6},
}};

char LtsMarkPhone(int row) {
    if (row < 0 || row >= static_cast<int>(kLtsLetterRowCount)) return 0;
    switch (LtsLetterTable[static_cast<size_t>(row)].character) {
    case 0x064E:
    case 0x064B: return 'a';
    case 0x064F:
    case 0x064C: return 'o';
    case 0x0650:
    case 0x064D: return 'e';
    case 0x0652: return ' ';
    default: return 0;
    }
}

} // namespace Dravik
