#pragma once
// The records WM_NOTIFY carries (its lParam points to one), as the common
// controls send them.
#include "ormandel/dialog/tree_items.h"
#include "platform/win/win_types.h"

namespace ormandel {

class Window;

struct NMHDR {
    Window* hwndFrom = nullptr;
    UINT_PTR idFrom = 0;
    UINT code = 0;
};

struct TVITEMW {
    HTREEITEM hItem = TVI_ROOT;
    LPARAM lParam = 0;
};

// TVN_SELCHANGED.
struct NMTREEVIEWW {
    NMHDR hdr;
    UINT action = 0;
    TVITEMW itemOld;
    TVITEMW itemNew;
};

// TVN_KEYDOWN.
struct NMTVKEYDOWN {
    NMHDR hdr;
    WORD wVKey = 0;
    UINT flags = 0;
};

// Tree hit-test flags.
constexpr UINT TVHT_NOWHERE = 0x0001;
constexpr UINT TVHT_ONITEMLABEL = 0x0004;
constexpr UINT TVHT_ONITEMSTATEICON = 0x0040;

} // namespace ormandel
