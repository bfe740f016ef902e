#pragma once
// The readable sources of the lexicon and matrix files, all UTF-8 text with
// "#" comment lines and blank lines allowed:
//   records:      word TAB phones TAB tag TAB code TAB probability [TAB second text [TAB third text]]
//                 (the second text defaults to the word)
//   replacements: word TAB replacement
//   matrix:       "size N", then "label CODE TEXT" and "cell ROW COLUMN VALUE" lines
// Each reader throws a text naming the source and the line it could not read.
#include <string>
#include <string_view>

#include "tools/lexicon-compiler/lexicon_writer.h"
#include "tools/lexicon-compiler/matrix_writer.h"

void ReadRecordSource(std::string_view utf8, std::string_view name, LexiconFormat::Section section,
                      CLexiconFileWriter& writer);
void ReadReplacementSource(std::string_view utf8, std::string_view name, CLexiconFileWriter& writer);
CMatrixFileWriter ReadMatrixSource(std::string_view utf8, std::string_view name);
