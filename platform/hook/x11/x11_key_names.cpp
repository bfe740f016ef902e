#include "platform/hook/x11/x11_key_names.h"

#include "platform/hook/hook_types.h"

namespace kel::hook::x11 {
namespace {

struct NamedKey {
    std::string_view name;
    uint8_t vk;
};

// The keys outside the rows of digits and letters.
constexpr NamedKey kNamedKeys[] = {
    {"TLDE", VK_OEM_3}, {"AE11", VK_OEM_MINUS}, {"AE12", VK_OEM_PLUS},  {"AD11", VK_OEM_4},      {"AD12", VK_OEM_6},
    {"AC10", VK_OEM_1}, {"AC11", VK_OEM_7},     {"AB08", VK_OEM_COMMA}, {"AB09", VK_OEM_PERIOD}, {"AB10", VK_OEM_2},
    {"BKSL", VK_OEM_5}, {"AC12", VK_OEM_5},     {"LSGT", VK_OEM_102},   {"ESC", VK_ESCAPE},      {"BKSP", VK_BACK},
    {"TAB", VK_TAB},    {"RTRN", VK_RETURN},    {"KPEN", VK_RETURN},    {"SPCE", VK_SPACE},      {"CAPS", 0x14},
    {"LFSH", VK_SHIFT}, {"RTSH", VK_SHIFT},     {"LCTL", VK_CONTROL},   {"RCTL", VK_CONTROL},    {"LALT", VK_MENU},
    {"RALT", VK_MENU},  {"LWIN", VK_LWIN},      {"RWIN", VK_RWIN},      {"COMP", 0x5D},          {"MENU", 0x5D},
    {"PRSC", 0x2C},     {"SCLK", 0x91},         {"PAUS", 0x13},         {"INS", VK_INSERT},      {"DELE", 0x2E},
    {"HOME", 0x24},     {"END", 0x23},          {"PGUP", 0x21},         {"PGDN", 0x22},          {"UP", 0x26},
    {"DOWN", 0x28},     {"LEFT", VK_LEFT},      {"RGHT", 0x27},         {"NMLK", 0x90},          {"KPDV", 0x6F},
    {"KPMU", 0x6A},     {"KPSU", VK_SUBTRACT},  {"KPAD", 0x6B},         {"KPDL", 0x6E},
};

} // namespace

uint32_t VirtualKeyOfKeyName(std::string_view name) {
    // The digits row AE01..AE10, the letter rows AD, AC and AB as on a US keyboard.
    static constexpr std::string_view kRows[] = {"1234567890", "QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM"};
    static constexpr std::string_view kRowNames[] = {"AE", "AD", "AC", "AB"};
    if (name.size() == 4 && name[2] >= '0' && name[2] <= '9' && name[3] >= '0' && name[3] <= '9') {
        for (size_t row = 0; row < 4; ++row) {
            if (name.substr(0, 2) == kRowNames[row]) {
                size_t column = static_cast<size_t>((name[2] - '0') * 10 + (name[3] - '0'));
                if (column >= 1 && column <= kRows[row].size()) {
                    return static_cast<uint8_t>(kRows[row][column - 1]);
                }
            }
        }
    }
    if (name.size() == 4 && name.substr(0, 2) == "FK" && name[2] >= '0' && name[2] <= '2' && name[3] >= '0' &&
        name[3] <= '9') {
        int number = (name[2] - '0') * 10 + (name[3] - '0');
        if (number >= 1 && number <= 24) {
            return VK_F1 + static_cast<uint32_t>(number - 1);
        }
    }
    if (name.size() == 3 && name.substr(0, 2) == "KP" && name[2] >= '0' && name[2] <= '9') {
        return VK_NUMPAD0 + static_cast<uint32_t>(name[2] - '0');
    }
    for (const auto& key : kNamedKeys) {
        if (key.name == name) {
            return key.vk;
        }
    }
    return 0;
}

} // namespace kel::hook::x11
