#include "dravik/shared/trees/decision_tree.h"

#include <cmath>
#include <deque>
#include <limits>
#include <optional>
#include <string_view>
#include <vector>

#include "dravik/shared/error/error.h"
#include "platform/files/input_file.h"
#include "platform/text/numbers.h"
#include "platform/text/utf.h"

namespace {

const char kCannotOpen[] = "Error(CDecisionTree::LoadTreeFromFile): I can't open the specified file";
const char kFeatureNumber[] = "Error(CDecisionTree::LoadTreeFromFile): Feature Number is incorrect";
const char kNotCorrectTree[] = "Error(CDecisionTree::LoadTreeFromFile): File isn' doesn't contain correct tree";
const char kNotTrueStructure[] =
    "Error(CDecisionTree::LoadTreeFromFile): File doesn't contain a tree with true structure";
const char kOperatorType[] = "Error(CDecisionTree::LoadTreeFromFile): Feature operator doesn't match with its type.";
const char kIncorrectFormat[] = "Error(CDecisionTree::LoadTreeFromFile) : Incorrect file format";

// A node line holds at most this many characters before its line break.
constexpr size_t kMaxNodeLine = 255;

bool IsSeparator(char c) { return c == ' ' || c == '\t' || c == '\r'; }

std::vector<std::string_view> SplitTokens(std::string_view line) {
    std::vector<std::string_view> tokens;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && IsSeparator(line[i])) ++i;
        size_t start = i;
        while (i < line.size() && !IsSeparator(line[i])) ++i;
        if (i > start) tokens.push_back(line.substr(start, i - start));
    }
    return tokens;
}

std::optional<int32_t> ToInt32(std::string_view token) {
    std::optional<int64_t> v = kel::text::ToInteger(token);
    if (!v || *v < std::numeric_limits<int32_t>::min() || *v > std::numeric_limits<int32_t>::max()) return std::nullopt;
    return static_cast<int32_t>(*v);
}

std::optional<double> ToFiniteReal(std::string_view token) {
    std::optional<double> v = kel::text::ToDouble(token);
    if (!v || !std::isfinite(*v)) return std::nullopt;
    return v;
}

// A declared feature index: below 1 is malformed, N or more is out of range.
int32_t FeatureIndex(std::string_view token, int32_t count) {
    std::optional<int64_t> v = kel::text::ToInteger(token);
    if (!v || *v < 1) throw Dravik::CError(kIncorrectFormat);
    if (*v >= count) throw Dravik::CError(kFeatureNumber);
    return static_cast<int32_t>(*v);
}

std::string ReadWholeFile(const std::string& path) {
    kel::files::InputFile file = kel::files::ReadInputFile(path, CDecisionTree::kMaxFileBytes);
    if (file.Read()) return std::move(file.bytes);
    // The text it always had; the file and the reader's reason go with it.
    throw Dravik::CError(kCannotOpen, kel::text::Utf8ToWide(path), path.empty() ? "no file was named" : file.problem);
}

// Line 2 or 3: a marker character, then the indices of one kind of feature.
// A line that holds only its marker declares none.
void ReadFeatureLine(std::string_view line, int32_t type, CFeatureCollection& features) {
    if (line.empty() || IsSeparator(line[0])) throw Dravik::CError(kIncorrectFormat);
    std::string_view rest = line.substr(1);
    if (!rest.empty() && !IsSeparator(rest[0])) throw Dravik::CError(kIncorrectFormat);
    for (std::string_view token : SplitTokens(rest)) {
        const int32_t index = FeatureIndex(token, features.Count());
        CtxCommon::CFeatureValue value = type == CtxCommon::kRealFeature ? CtxCommon::CFeatureValue::Real(0.0)
                                                                         : CtxCommon::CFeatureValue::Integer(0);
        CtxCommon::CFeature feature(index, value);
        features.AddFeature(&feature);
    }
}

} // namespace

// The file's text and the read position. `eof` is set once a read has met
// the end of the text, as with stdio: a last line that ends in a line feed
// leaves it clear.
struct CDecisionTree::Reader {
    std::string_view text;
    size_t pos = 0;
    bool eof = false;

    std::string_view ReadLine() {
        if (pos >= text.size()) {
            eof = true;
            return {};
        }
        size_t lf = text.find('\n', pos);
        std::string_view line;
        if (lf == std::string_view::npos) {
            line = text.substr(pos);
            pos = text.size();
            eof = true;
        } else {
            line = text.substr(pos, lf - pos);
            pos = lf + 1;
        }
        return line;
    }
};

CDecisionTree::CDecisionTree() = default;
CDecisionTree::~CDecisionTree() = default;
CDecisionTree::CDecisionTree(CDecisionTree&&) noexcept = default;
CDecisionTree& CDecisionTree::operator=(CDecisionTree&&) noexcept = default;

void CDecisionTree::LoadTreeFromFile(const std::string& path) {
    const std::string text = ReadWholeFile(path);
    Reader reader {text};

    std::optional<int64_t> count = kel::text::ToInteger(reader.ReadLine());
    // Every slot must be declared in the file, so N cannot exceed its size.
    if (reader.eof || !count || *count < 1 || *count - 1 > int64_t(text.size())) throw Dravik::CError(kIncorrectFormat);
    auto features = std::make_unique<CFeatureCollection>(static_cast<int32_t>(*count));

    std::string_view realLine = reader.ReadLine();
    if (reader.eof) throw Dravik::CError(kIncorrectFormat);
    ReadFeatureLine(realLine, CtxCommon::kRealFeature, *features);
    ReadFeatureLine(reader.ReadLine(), CtxCommon::kIntegerFeature, *features);

    std::unique_ptr<CNode> root;
    if (!reader.eof) {
        root = ReadNextNode(&reader, *features, nullptr);
        if (!root->IsLeaf()) {
            std::deque<CNode*> questions {root.get()};
            while (!reader.eof) {
                if (questions.empty()) throw Dravik::CError(kNotCorrectTree);
                CNode* node = questions.front();
                questions.pop_front();
                CNode* yes = node->AddToLeft(ReadNextNode(&reader, *features, node).get());
                if (!yes->IsLeaf()) questions.push_back(yes);
                if (reader.eof) throw Dravik::CError(kNotTrueStructure);
                CNode* no = node->AddToRight(ReadNextNode(&reader, *features, node).get());
                if (!no->IsLeaf()) questions.push_back(no);
            }
        }
    }
    root_ = std::move(root);
    features_ = std::move(features);
}

std::unique_ptr<CNode> CDecisionTree::ReadNextNode(Reader* reader, const CFeatureCollection& features,
                                                   CNode* parent) const {
    if (!reader) throw Dravik::CError("Error(CDecisionTree::ReadNextNode) :I assumed that the input file is open.");
    if (reader->eof)
        throw Dravik::CError(
            "Error(CDecisionTree::ReadNextNode) :We are at the end of file so we can't read any node.");

    std::string_view line = reader->ReadLine();
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.size() > kMaxNodeLine) throw Dravik::CError(kIncorrectFormat);
    const std::vector<std::string_view> tokens = SplitTokens(line);

    if (tokens.size() == 4) {
        const int32_t index = FeatureIndex(tokens[0], features.Count());
        const CtxCommon::CFeature* declared = features[index];
        if (!declared) throw Dravik::CError(kFeatureNumber);
        std::optional<int32_t> op = ToInt32(tokens[1]);
        if (!op) throw Dravik::CError(kIncorrectFormat);
        if ((*op == kOpEqualReal && declared->Type() == CtxCommon::kIntegerFeature) ||
            (*op == kOpEqualInteger && declared->Type() == CtxCommon::kRealFeature))
            throw Dravik::CError(kOperatorType);

        const std::string_view threshold = tokens[2];
        CtxCommon::CFeatureValue value;
        if (threshold.find_first_of(".e") != std::string_view::npos) {
            std::optional<double> real = ToFiniteReal(threshold);
            if (!real) throw Dravik::CError(kIncorrectFormat);
            value = CtxCommon::CFeatureValue::Real(*real);
        } else {
            std::optional<int32_t> integer = ToInt32(threshold);
            if (!integer) throw Dravik::CError(kIncorrectFormat);
            value = CtxCommon::CFeatureValue::Integer(*integer);
        }
        const CtxCommon::CFeature asked(index, value);
        return std::make_unique<CNode>(parent, CQuestion(*op, &asked));
    }
    if (tokens.size() == 2) {
        std::optional<double> value = ToFiniteReal(tokens[0]);
        if (!value) throw Dravik::CError(kIncorrectFormat);
        return std::make_unique<CNode>(parent, *value);
    }
    throw Dravik::CError(kIncorrectFormat);
}

double CDecisionTree::Predict(const CFeatureCollection* collection) const {
    if (!collection) throw Dravik::CError("Error(CDecisionTree::Predict):Feature collection shouldn't be empty !!!");
    const CNode* node = root_.get();
    while (node) {
        if (node->IsLeaf()) return node->Value();
        node = node->CheckQuery(*collection) ? node->Yes() : node->No();
    }
    throw Dravik::CError("Error(CDecisionTree::Predict):The leaves of decision tree can't be empty.");
}
