#pragma once
// Whether a module of a given name is loaded in this process (Windows'
// GetModuleHandleW test, which an engine uses to recognise its host program).
// Here a name matches the file name of the running program or of any shared
// object mapped into the process, ASCII letters compared without regard to
// case. A host that stands in for another program names it in
// $KELMORO_HOST_MODULES (names separated by ';' or ','), which counts as
// loaded too.
#include <initializer_list>

namespace kel::sapi {

bool IsModuleLoaded(const wchar_t* name);
// Whether any of the names is loaded, the process's modules read once.
bool IsAnyModuleLoaded(std::initializer_list<const wchar_t*> names);

} // namespace kel::sapi
