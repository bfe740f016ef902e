#pragma once
// How the view writes the model's texts.
#include <QString>
#include <string>

#include "ormandel/dialog/dialog_template.h"

namespace ormandel {

inline QString ToQt(const std::wstring& text) { return QString::fromStdWString(text); }

// A static control shows '&' as the mark of the next letter's mnemonic.
inline QString WithoutMnemonic(const std::wstring& text) {
    std::wstring out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == L'&' && i + 1 < text.size())
            ++i;
        else if (text[i] == L'&')
            continue;
        out += text[i];
    }
    return QString::fromStdWString(out);
}

// Controls a label names for the screen reader: those without text of their own.
inline bool NamedByLabel(ControlKind kind) {
    return kind == ControlKind::DropList || kind == ControlKind::Edit || kind == ControlKind::RichEdit ||
           kind == ControlKind::Trackbar || kind == ControlKind::Tree;
}

} // namespace ormandel
