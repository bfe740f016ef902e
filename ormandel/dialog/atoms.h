#pragma once
// The atom table of the program, as Windows' global atom table and its
// registered window messages: a name gets a number from 0xC000 up, the same
// number for every request of that name while it is in use.
#include <string>

#include "platform/win/win_types.h"

namespace ormandel {

using ATOM = WORD;

// Adds the name (or counts one more use of it); 0 when the table is full.
ATOM GlobalAddAtomW(const std::wstring& name);
// One use less; the atom goes with its last use. Answers 0.
ATOM GlobalDeleteAtom(ATOM atom);
// The name's message number, the same for the whole run of the program.
UINT RegisterWindowMessageW(const std::wstring& name);

} // namespace ormandel
