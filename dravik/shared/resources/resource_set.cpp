#include "dravik/shared/resources/resource_set.h"

#include <new>

#include "dravik/shared/error/error.h"
#include "dravik/shared/error/file_problem.h"
#include "dravik/shared/logger/logger.h"
#include "dravik/shared/settings/settings.h"
#include "platform/text/utf.h"

namespace Dravik {

ResourcePaths ResourcePaths::From(const CSettings& s) {
    return {s.charMapPath, s.lettersPath, s.lexiconPath,        s.userLexiconPath,
            s.matrixPath1, s.matrixPath2, s.delimiterTokensPath};
}

CResourceSet::CResourceSet(ResourcePaths paths, CLogger* log) : logger(log), paths_(std::move(paths)) {
    charMapper = std::make_unique<CCharMapperWrapper>(paths_.charMap);
    Reading(paths_.letters, [&] { lettersDocument = std::make_unique<CLettersWrapper>(paths_.letters); });
    lexiconService = std::make_unique<CLexiconServiceWrapper>(paths_.lexicon, paths_.userDictionary, paths_.matrix2,
                                                              paths_.matrix1);
    delimiterTokens = std::make_unique<CDelimiterTokensWrapper>(paths_.delimiterTokens);
}

void CResourceSet::LoadCharMapAndLetters() {
    Reading(paths_.charMap, [&] { charMapper->InitializeDocument(); });
    Reading(paths_.letters, [&] { lettersDocument->InitializeDocument(); });
}

void CResourceSet::LoadLexicon() {
    Reading(paths_.lexicon, [&] { lexiconService->Load(settings ? *settings : CSettings()); });
}

void CResourceSet::LoadDelimiterTokens() {
    Reading(paths_.delimiterTokens, [&] { delimiterTokens->Load(); });
}

void CResourceSet::ReleaseDocuments() {
    if (lettersDocument) lettersDocument->ReleaseLists();
    lettersDocument.reset();
    if (delimiterTokens) delimiterTokens->Release();
    delimiterTokens.reset();
}

template <typename Step>
void CResourceSet::Reading(const std::wstring& resource, Step&& step) {
    std::string text, cause;
    std::wstring path = resource;
    try {
        step();
        return;
    } catch (const CError& error) {
        text = error.what();
        // A file read beside this resource (the lexicon's matrices) is the one at fault.
        if (!error.File().empty()) path = error.File();
        cause = error.Cause();
    } catch (const std::bad_alloc&) {
        // The file is not at fault: it is said as it is, not guessed from the file.
        cause = "not enough memory to load it";
        text = "can not load";
    } catch (const std::exception& error) {
        // Not a text of ours (a stream failure): what the file is says more.
        text = std::string("can not load ") + error.what();
    }
    // The thrown text may not say which file or why; the log and the text
    // that leaves Load do, after it.
    if (logger) logger->Log(L"CResourceSet: " + path + L": " + kel::text::Utf8ToWide(text));
    const std::string file = kel::text::WideToUtf8(path);
    // The cause the failed read met, else what the file is now.
    const std::string problem = cause.empty() ? FileProblem(path) : cause;
    // A text that names a file already (one this resource reads beside it) stands.
    if (problem.empty() && text.find('/') != std::string::npos) throw CError(text);
    throw CError(text + " " + file + ": " + (problem.empty() ? "its content is not what was expected" : problem));
}

} // namespace Dravik
