// lexicon-image: builds the lexicon tree of a lexicon file for the given load
// options, as the engine would, and saves it where the engine looks for it
// (beside the lexicon file) or to the file named with -o.
//
//   lexicon-image LEXICON [--flags N] [--variants] [-o IMAGE]
//
// --flags: the lexicon flags (1 the colloquial list, 2 the Arabic list);
// --variants: with the forms written without U+200C (host mode 1).
// Exit status: 0 written, 1 the lexicon cannot be read or the image written,
// 2 the command line is wrong.
#include <cstdio>
#include <exception>
#include <string>

#include "dravik/shared/lexicon/lexicon_file_reader.h"
#include "dravik/shared/lexicon/lexicon_image.h"
#include "dravik/shared/lexicon/lexicon_tree.h"
#include "platform/text/numbers.h"
#include "platform/text/utf.h"

namespace {

int Usage() {
    std::fputs("usage: lexicon-image LEXICON [--flags N] [--variants] [-o IMAGE]\n", stderr);
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    std::string lexicon, output;
    uint32_t flags = 0;
    bool variants = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--flags" && i + 1 < argc) {
            const auto n = kel::text::ToInteger(std::string(argv[++i]));
            if (!n || *n < 0 || *n > 3) return Usage();
            flags = static_cast<uint32_t>(*n);
        } else if (a == "--variants") {
            variants = true;
        } else if (a == "-o" && i + 1 < argc) {
            output = argv[++i];
        } else if (lexicon.empty() && !a.empty() && a[0] != '-') {
            lexicon = a;
        } else {
            return Usage();
        }
    }
    if (lexicon.empty()) return Usage();
    const std::wstring lexiconPath = kel::text::Utf8ToWide(lexicon);
    const std::wstring imagePath = output.empty() ? Tst::CLexiconImage::PathFor(lexiconPath, flags, variants)
                                                  : kel::text::Utf8ToWide(output);
    try {
        CLexiconFileReader file;
        file.Open(lexiconPath);
        const CLexiconTree tree = BuildLexiconTree(file, flags, variants);
        std::string error;
        if (!Tst::CLexiconImage::Write(imagePath, Tst::CLexiconImage::KeyOf(file, flags, variants), tree, error)) {
            std::fprintf(stderr, "lexicon-image: %s\n", error.c_str());
            return 1;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "lexicon-image: %s\n", e.what());
        return 1;
    }
    return 0;
}
