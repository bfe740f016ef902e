#pragma once
// Message boxes never wait for a click here: a speech engine runs inside a host
// program, often with no one to answer a dialog. Each message is written to
// stderr and handed to the installed sink (tests record them), and the box
// answers as if its default button were pressed.
#include <functional>
#include <string>

#include "platform/win/win_types.h"

constexpr UINT MB_OK = 0x0;
constexpr UINT MB_OKCANCEL = 0x1;
constexpr UINT MB_YESNO = 0x4;
constexpr UINT MB_ICONERROR = 0x10;
constexpr UINT MB_ICONWARNING = 0x30;
constexpr UINT MB_ICONINFORMATION = 0x40;
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

int MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type);

namespace kel::win {

struct ShownMessage {
    std::wstring text;
    std::wstring caption;
    UINT type = 0;
};

using MessageSink = std::function<void(const ShownMessage&)>;

// Replaces the sink and returns the previous one; an empty sink keeps only stderr.
MessageSink SetMessageSink(MessageSink sink);

} // namespace kel::win
