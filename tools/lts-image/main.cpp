// lts-image: reads a letter-to-sound model file as the engine would and saves
// its tables where the engine looks for them (beside the model, ".image") or
// to the file named with -o.
//
//   lts-image lts.model [-o IMAGE]
//
// Exit status: 0 written, 1 the model cannot be read or the image written,
// 2 the command line is wrong.
#include <cstdio>
#include <exception>
#include <string>

#include "dravik/stages/correction/pronunciation/lts_image.h"
#include "dravik/stages/correction/pronunciation/probability_lts.h"

int main(int argc, char** argv) {
    std::string model, output;
    bool wrong = false;
    for (int i = 1; i < argc && !wrong; ++i) {
        const std::string a = argv[i];
        if (a == "-o" && i + 1 < argc)
            output = argv[++i];
        else if (model.empty() && !a.empty() && a[0] != '-')
            model = a;
        else
            wrong = true;
    }
    if (wrong || model.empty()) {
        std::fputs("usage: lts-image lts.model [-o IMAGE]\n", stderr);
        return 2;
    }
    try {
        Dravik::CProbabilityLTS lts;
        lts.LoadModelText(model);
        Dravik::CLtsImage::Key key;
        std::string error = "cannot read " + model;
        if (!Dravik::CLtsImage::KeyOf(model, key) ||
            !Dravik::CLtsImage::Write(output.empty() ? Dravik::CLtsImage::PathFor(model) : output, key, lts, error)) {
            std::fprintf(stderr, "lts-image: %s\n", error.c_str());
            return 1;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "lts-image: %s\n", e.what());
        return 1;
    }
    return 0;
}
