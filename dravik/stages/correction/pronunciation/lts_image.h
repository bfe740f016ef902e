#pragma once
// The letter-to-sound model's tables saved as they lie in memory, so that a
// start maps them instead of reading a text of two hundred thousand words:
// the build writes "lts.model.image" beside the model. An image names the
// model file it was made from (its size and a hash of its bytes); one that
// does not match, is damaged or is missing is passed over and the text is
// read as before. The tables are used where the file is mapped, so only the
// pages a prediction reads are ever brought in; every index is checked as a
// look-up uses it (CLtsTable). Like the libraries beside it, an image must be
// replaced by a new file (as the build does, by renaming), never rewritten in
// place while a voice runs.
#include <cstdint>
#include <string>

namespace Dravik {

class CProbabilityLTS;

class CLtsImage {
public:
    // What an image must have been made from.
    struct Key {
        uint64_t modelBytes = 0;
        uint64_t modelHash = 0;
    };
    // False when the model file cannot be read.
    static bool KeyOf(const std::string& modelPath, Key& key);
    static std::string PathFor(const std::string& modelPath) { return modelPath + ".image"; }

    // False, with the reason in error, when the file cannot be written.
    static bool Write(const std::string& path, const Key& key, const CProbabilityLTS& model, std::string& error);
    // True when the image at path matches key and its layout holds together;
    // the model's groups and tables are then filled. Never throws for a bad image.
    static bool Read(const std::string& path, const Key& key, CProbabilityLTS& model);
};

} // namespace Dravik
