#pragma once
// What the tests of the runtime's recovery make the co-process do: with
// KELMORO_ESPEAK_TEST_FAULT set to "abort:TEXT", "segv:TEXT" or
// "hang:TEXT", a request whose text holds TEXT ends the co-process with
// that signal, or stops it from answering, as a fault inside eSpeak would.
#include <string>

namespace kel::espeak {

void MaybeFail(const std::wstring& text);

} // namespace kel::espeak
