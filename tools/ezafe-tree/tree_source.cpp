#include "tools/ezafe-tree/tree_source.h"

#include <cmath>
#include <stdexcept>
#include <vector>

#include "dravik/stages/ezafe/ezafe_predictor.h"
#include "dravik/stages/ezafe/ezafe_tags.h"
#include "platform/text/numbers.h"

namespace EzafeTree {

namespace {

struct Line {
    size_t number = 0;
    size_t indent = 0;
    std::vector<std::string> tokens;
};

class Parser {
public:
    Parser(std::string_view text, const std::string& source) : source_(source) { Split(text); }

    std::unique_ptr<Cart::Node> Tree() {
        if (lines_.empty()) throw std::runtime_error(source_ + ": the tree has no nodes");
        auto root = Node(0);
        if (at_ < lines_.size()) Fail(lines_[at_], "a line after the end of the tree");
        return root;
    }

private:
    [[noreturn]] void Fail(const Line& line, const std::string& what) const {
        throw std::runtime_error(source_ + ":" + std::to_string(line.number) + ": " + what);
    }

    void Split(std::string_view text) {
        size_t number = 0;
        size_t at = 0;
        while (at <= text.size()) {
            const size_t end = std::min(text.find('\n', at), text.size());
            std::string line(text.substr(at, end - at));
            at = end + 1;
            ++number;
            if (const size_t hash = line.find('#'); hash != std::string::npos) line.erase(hash);
            while (!line.empty() && (line.back() == ' ' || line.back() == '\r')) line.pop_back();
            if (line.empty()) continue;
            Line parsed;
            parsed.number = number;
            parsed.indent = line.find_first_not_of(' ');
            if (line[parsed.indent] == '\t') Fail(parsed, "indentation is made of blanks, not tabs");
            size_t p = parsed.indent;
            while (p < line.size()) {
                const size_t start = line.find_first_not_of(" \t", p);
                if (start == std::string::npos) break;
                const size_t stop = std::min(line.find_first_of(" \t", start), line.size());
                parsed.tokens.push_back(line.substr(start, stop - start));
                p = stop;
            }
            lines_.push_back(std::move(parsed));
        }
    }

    // The node whose line is next; its indentation must be deeper than minIndent's parent.
    std::unique_ptr<Cart::Node> Node(size_t minIndent) {
        if (at_ >= lines_.size()) Fail(lines_.back(), "a branch is missing after this line");
        const Line& line = lines_[at_++];
        if (line.indent < minIndent) Fail(line, "a branch must be indented under its question");
        auto node = std::make_unique<Cart::Node>();
        const std::vector<std::string>& t = line.tokens;
        if (t[0] == "->") {
            if (t.size() != 2) Fail(line, "a leaf is \"-> <number>\"");
            const std::optional<double> value = kel::text::ToDouble(t[1]);
            if (!value || !std::isfinite(*value)) Fail(line, "a leaf's value is not a number");
            node->value = *value;
            return node;
        }
        if (t[0] != "if" || t.size() != 4) Fail(line, "expected \"if E<k> <op> <value>\" or \"-> <number>\"");
        node->leaf = false;
        node->feature = Feature(line, t[1]);
        node->op = Operator(line, t[2]);
        node->threshold = Value(line, t[3]);
        node->yes = Node(line.indent + 1);
        if (at_ >= lines_.size() || lines_[at_].tokens != std::vector<std::string> {"else"} ||
            lines_[at_].indent != line.indent)
            Fail(line, "the question has no \"else\" at its own indentation");
        ++at_;
        node->no = Node(line.indent + 1);
        return node;
    }

    int32_t Feature(const Line& line, const std::string& name) const {
        const std::optional<int64_t> k = name.size() > 1 && name[0] == 'E' ? kel::text::ToInteger(name.substr(1))
                                                                           : std::nullopt;
        if (!k || *k < 0 || *k >= Dravik::CEzafePredictor::kFeatureCount)
            Fail(line, "no feature \"" + name + "\" (E0 to E36)");
        return static_cast<int32_t>(*k + 1);
    }

    int32_t Operator(const Line& line, const std::string& op) const {
        if (op == ">") return Cart::kGreater;
        if (op == "<") return Cart::kLess;
        if (op == "=") return Cart::kEqual;
        Fail(line, "the operator is \">\", \"<\" or \"=\", not \"" + op + "\"");
    }

    int32_t Value(const Line& line, const std::string& value) const {
        if (value.size() == 1 && std::string("NVAPDRSCMYI").find(value[0]) != std::string::npos)
            return Dravik::EzafeTagCode(value);
        const std::optional<int64_t> v = kel::text::ToInteger(value);
        if (!v || *v < INT32_MIN || *v > INT32_MAX) Fail(line, "the value is not an integer or a category letter");
        return static_cast<int32_t>(*v);
    }

    std::string source_;
    std::vector<Line> lines_;
    size_t at_ = 0;
};

} // namespace

std::unique_ptr<Cart::Node> ParseTreeSource(std::string_view text, const std::string& sourceName) {
    return Parser(text, sourceName).Tree();
}

} // namespace EzafeTree
