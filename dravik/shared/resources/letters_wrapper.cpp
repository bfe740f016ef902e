#include "dravik/shared/resources/letters_wrapper.h"

#include <cstdint>
#include <cwctype>

#include "platform/text/numbers.h"
#include "platform/text/utf.h"

namespace Dravik {
namespace {

constexpr size_t kMarkAttributes = 7;

bool IsWholePositive(const std::wstring& text) {
    if (text.empty() || text.size() > 6) return false;
    for (wchar_t c : text)
        if (c < L'0' || c > L'9') return false;
    return kel::text::ParseInteger(text).value > 0;
}

bool IsLetterWellFormed(const kel::xml::XmlNode& letter) {
    if (letter.AttributeValue(0).empty()) return false;
    std::vector<kel::xml::XmlNode> phones = letter.ChildElements();
    if (phones.empty()) return false;
    for (const auto& phone : phones)
        if (phone.Text().empty() || !IsWholePositive(phone.AttributeValue(0))) return false;
    return true;
}

uint32_t ParseHex(std::wstring text) {
    if (text.size() > 2 && text[0] == L'0' && (text[1] == L'x' || text[1] == L'X')) text.erase(0, 2);
    return static_cast<uint32_t>(kel::text::ParseInteger(text, 16).value);
}

std::wstring Lower(std::wstring text) {
    for (wchar_t& c : text) c = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
    return text;
}

} // namespace

void CLettersWrapper::InitializeDocument() {
    kel::xml::XmlNode root = document.DocumentElement();
    if (root.IsNull()) Reject();
    std::vector<kel::xml::XmlNode> lists = root.ChildNodes();
    if (lists.size() < 2 || !lists[0].IsElement() || !lists[1].IsElement()) Reject();
    std::vector<kel::xml::XmlNode> letters = lists[0].ChildElements();
    std::vector<kel::xml::XmlNode> marks = lists[1].ChildElements();
    for (const auto& letter : letters)
        if (!IsLetterWellFormed(letter)) Reject();
    for (const auto& mark : marks)
        if (mark.Text().empty() || mark.AttributeCount() < kMarkAttributes) Reject();
    letterNodes = std::move(letters);
    punctuationNodes = std::move(marks);
}

void CLettersWrapper::ReleaseLists() {
    letterNodes.clear();
    punctuationNodes.clear();
}

wchar_t CLettersWrapper::GetLetter(size_t i) const { return letterNodes.at(i).AttributeValue(0).at(0); }

wchar_t CLettersWrapper::GetPunctuationMark(size_t i) const { return punctuationNodes.at(i).Text().at(0); }

LetterPhones CLettersWrapper::GetLetterPhones(size_t i) const {
    LetterPhones out;
    for (const auto& phone : letterNodes.at(i).ChildElements()) {
        const std::string name = kel::text::WideToUtf8(phone.Text());
        out.phones += name;
        out.lines += name + " " + kel::text::WideToUtf8(phone.AttributeValue(0)) + "\n";
    }
    return out;
}

PunctuationMark CLettersWrapper::GetPunctuation(size_t i) const {
    const kel::xml::XmlNode& mark = punctuationNodes.at(i);
    PunctuationMark out;
    out.englishReading = kel::text::WideToUtf8(mark.AttributeValue(2));
    out.persianReading = kel::text::WideToUtf8(mark.AttributeValue(3));
    out.readByDefault = Lower(mark.AttributeValue(4)) == L"true";
    out.bit = ParseHex(mark.AttributeValue(5));
    const int64_t group = kel::text::ParseInteger(mark.AttributeValue(6)).value;
    out.group = group < INT32_MIN || group > INT32_MAX ? -1 : static_cast<int32_t>(group);
    return out;
}

std::wstring CLettersWrapper::GetPunctuationName(size_t i) const { return punctuationNodes.at(i).AttributeValue(0); }

std::string CLettersWrapper::GetPunctuationId(size_t i) const {
    return kel::text::WideToUtf8(punctuationNodes.at(i).AttributeValue(1));
}

} // namespace Dravik
