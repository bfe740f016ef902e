#include "ormandel/dialog/atoms.h"

#include <map>

namespace ormandel {
namespace {

constexpr ATOM kFirstAtom = 0xC000;

struct Entry {
    std::wstring name;
    int uses = 0;
};

std::map<ATOM, Entry>& Table() {
    static std::map<ATOM, Entry> table;
    return table;
}

} // namespace

ATOM GlobalAddAtomW(const std::wstring& name) {
    std::map<ATOM, Entry>& table = Table();
    for (auto& [atom, entry] : table)
        if (entry.name == name) {
            ++entry.uses;
            return atom;
        }
    ATOM atom = kFirstAtom;
    for (auto& [used, entry] : table) {
        if (used != atom) break;
        if (atom == 0xFFFF) return 0;
        ++atom;
    }
    table[atom] = {name, 1};
    return atom;
}

ATOM GlobalDeleteAtom(ATOM atom) {
    std::map<ATOM, Entry>& table = Table();
    auto found = table.find(atom);
    if (found != table.end() && --found->second.uses <= 0) table.erase(found);
    return 0;
}

UINT RegisterWindowMessageW(const std::wstring& name) {
    // A registered message is never given back.
    static std::map<std::wstring, UINT> messages;
    auto found = messages.find(name);
    if (found != messages.end()) return found->second;
    UINT message = GlobalAddAtomW(L"message " + name);
    messages[name] = message;
    return message;
}

} // namespace ormandel
