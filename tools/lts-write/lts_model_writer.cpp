#include "tools/lts-write/lts_model_writer.h"

#include <charconv>
#include <stdexcept>

#include "dravik/stages/correction/pronunciation/lts_model_format.h"

namespace {

void CheckUnit(const std::string& unit) {
    if (unit.empty()) throw std::runtime_error("a unit of the model is empty");
    for (unsigned char c : unit)
        if (c <= ' ' || c >= 0x7F || LtsModelFormat::IsUnstorable(c))
            throw std::runtime_error("the unit \"" + unit + "\" holds a character the model cannot store");
}

void Append(std::string& text, const std::string& unit) {
    CheckUnit(unit);
    text += unit;
    text += ' ';
}

void Append(std::string& text, float number) {
    text += FormatFloat(number);
    text += ' ';
}

void EndLine(std::string& text) {
    if (!text.empty() && text.back() == ' ') text.pop_back();
    text += '\n';
}

} // namespace

std::string FormatFloat(float value) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

std::string BuildModelText(const LtsModelSource& model) {
    if (model.groups.size() < static_cast<size_t>(LtsModelFormat::kMinimumGroups))
        throw std::runtime_error("the model has " + std::to_string(model.groups.size()) + " letter groups; it needs " +
                                 std::to_string(LtsModelFormat::kMinimumGroups));
    std::string text = std::to_string(model.groups.size()) + "\n";
    for (const auto& group : model.groups) {
        text += std::to_string(group.size()) + ' ';
        for (const auto& member : group) {
            Append(text, member.unit);
            Append(text, member.weight);
        }
        EndLine(text);
    }
    text += std::to_string(model.unigrams.size()) + ' ' + std::to_string(model.bigrams.size()) + ' ' +
            std::to_string(model.trigrams.size()) + '\n';
    for (const auto& u : model.unigrams) {
        Append(text, u.unit);
        Append(text, u.logProb);
        Append(text, u.backOff);
        EndLine(text);
    }
    for (const auto& b : model.bigrams) {
        Append(text, b.first);
        Append(text, b.second);
        Append(text, b.logProb);
        Append(text, b.backOff);
        EndLine(text);
    }
    for (const auto& t : model.trigrams) {
        Append(text, t.first);
        Append(text, t.second);
        Append(text, t.third);
        Append(text, t.logProb);
        EndLine(text);
    }
    return text;
}

std::string ScrambleModelText(std::string_view text) {
    std::string stored(text);
    for (size_t i = 0; i < stored.size(); ++i) {
        const auto c = static_cast<unsigned char>(stored[i]);
        if (LtsModelFormat::IsUnstorable(c))
            throw std::runtime_error("byte " + std::to_string(i) + " of the model text (" + std::to_string(c) +
                                     ") cannot be stored");
        stored[i] = static_cast<char>(LtsModelFormat::Scramble(c));
    }
    return stored;
}
