#pragma once
// One plain text run as a single speak fragment through VeskWords, for the
// tools and tests that analyse text without a host: the fragment with its
// word nodes is handed to `look` before the nodes are cleared.
#include <functional>
#include <string>

#include "dravik/dravik.h"

class CTextAnalyzer;

void AnalyseOneText(CTextAnalyzer* handle, const std::wstring& text,
                    const std::function<void(const TextFragment&)>& look = {});
