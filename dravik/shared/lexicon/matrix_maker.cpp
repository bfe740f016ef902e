#include "dravik/shared/lexicon/matrix_maker.h"

#include "dravik/shared/error/error.h"
#include "dravik/shared/lexicon/lexicon_format.h"
#include "platform/files/input_file.h"
#include "platform/text/utf.h"

namespace {

[[noreturn]] void Fail(const std::wstring& path, const std::string& why) {
    throw Dravik::CError("Error(CMatrixMaker::Read):" + why + " " + kel::text::WideToUtf8(path));
}

} // namespace

void CMatrixMaker::Read(const std::wstring& path) {
    using namespace LexiconFormat;
    kel::files::InputFile file = kel::files::ReadInputFile(kel::text::WideToUtf8(path), kel::files::kDataFileBound);
    if (!file.Read()) Fail(path, "can not open the matrix file (" + file.problem + ")");
    const std::string bytes = std::move(file.bytes);

    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const size_t n = bytes.size();
    size_t pos = 0;
    if (n < 8) Fail(path, "the matrix file is shorter than its size fields:");
    size = GetInt32(p);
    int32_t count = GetInt32(p + 4);
    pos = 8;
    if (size < 0 || size > kMaxSize) Fail(path, "the matrix size is out of range in");
    if (count < 0) Fail(path, "the label count is negative in");

    labels.clear();
    cells.clear();
    for (int32_t i = 0; i < count; ++i) {
        std::u16string units;
        for (;;) {
            if (pos + 2 > n) Fail(path, "a label runs past the end of the matrix file");
            if (p[pos] == kEndMark) break;
            units.push_back(static_cast<char16_t>(DecodeWide(static_cast<uint16_t>(p[pos] | (p[pos + 1] << 8)))));
            pos += 2;
        }
        pos += 2;
        if (pos + 4 > n) Fail(path, "a label has no class code in");
        labels.push_back({GetInt32(p + pos), kel::text::Utf16ToWide(units)});
        pos += 4;
    }
    if ((n - pos) % 12 != 0) Fail(path, "the matrix file ends inside a cell:");
    for (; pos < n; pos += 12) cells.push_back({GetInt32(p + pos), GetInt32(p + pos + 4), GetInt32(p + pos + 8)});
}
