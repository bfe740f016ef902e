// The letters and punctuation document: any file is refused with the
// document's text or gives the letter phone map and the punctuation table the
// handle builds from it, every reading switchable by every mode.
#include "dravik/shared/error/error.h"
#include "dravik/shared/resources/letters_wrapper.h"
#include "dravik/shared/settings/settings.h"
#include "fuzz/targets/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::wstring path = fuzz::Wide(fuzz::WriteInput("letters.xml", data, size));
    try {
        Dravik::CLettersWrapper letters(path);
        letters.InitializeDocument();
        const Dravik::LetterPhoneMap phones = Dravik::BuildLetterPhoneMap(letters);
        Dravik::PunctuationTable table = Dravik::BuildPunctuationTable(letters);
        Dravik::CSettings settings;
        for (int32_t mode = -1; mode <= 4; ++mode) {
            settings.punctuationMode = mode;
            settings.punctuationMask1 = settings.punctuationMask2 = settings.punctuationMask3 = 0xA5A5A5A5u;
            table.Switch(settings);
        }
        for (size_t i = 0; i < letters.GetPunctuationCount(); ++i) {
            letters.GetPunctuationName(i);
            letters.GetPunctuationId(i);
        }
        for (const auto& [letter, entry] : phones)
            fuzz::Expect(entry.lines.empty() || entry.lines.back() == '\n',
                         "a letter's phone lines are not whole lines");
        letters.ReleaseLists();
    } catch (const Dravik::CError& e) {
        fuzz::Expect(std::string(e.what()) == Dravik::kCanNotLoadXml, "the document was refused with another text");
    }
    return 0;
}
