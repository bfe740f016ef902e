#include "tools/tree-compiler/tree_source.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <optional>
#include <vector>

#include "dravik/stages/prosody/phones/phone_table.h"

namespace prosody_models {
namespace {

// Deeper sources are refused: the parser recurses once per level.
constexpr int kDeepest = 64;

enum class Kind { Name, Number, Phone, Symbol, End };

struct Token {
    Kind kind;
    std::string text;
    int line;
};

class Parser {
public:
    Parser(const std::string& text, std::string name) : name_(std::move(name)) { Tokenize(text); }

    CompiledTree Compile() {
        CompiledTree out;
        Expect(Kind::Name, "features");
        const Token layout = Take();
        out.layout = ModelLayout::Named(layout.text);
        if (layout.kind != Kind::Name || !out.layout) Fail(layout, "the layout is \"duration\" or \"pitch\"");
        layout_ = out.layout;
        out.features = MakeCollection(*layout_);
        out.root = Node(0);
        if (Peek().kind != Kind::End) Fail(Peek(), "\"" + Peek().text + "\" after the tree's last node");
        return out;
    }

private:
    struct Condition {
        FeatureSlot slot;
        std::string op;
        std::vector<CtxCommon::CFeatureValue> values;
    };

    [[noreturn]] void Fail(const Token& at, const std::string& what) const {
        throw TreeSourceError(name_ + ":" + std::to_string(at.line) + ": " + what);
    }
    const Token& Peek() const { return tokens_[at_]; }
    Token Take() {
        Token t = tokens_[at_];
        if (t.kind != Kind::End) ++at_;
        return t;
    }
    bool Accept(Kind kind, const std::string& text) {
        if (Peek().kind != kind || Peek().text != text) return false;
        ++at_;
        return true;
    }
    void Expect(Kind kind, const std::string& text) {
        if (!Accept(kind, text)) Fail(Peek(), "\"" + text + "\" expected, \"" + Peek().text + "\" found");
    }

    void Tokenize(const std::string& text) {
        int line = 1;
        size_t i = 0;
        while (i < text.size()) {
            const char c = text[i];
            if (c == '\n') {
                ++line;
                ++i;
            } else if (std::isspace(static_cast<unsigned char>(c))) {
                ++i;
            } else if (c == '#') {
                while (i < text.size() && text[i] != '\n') ++i;
            } else if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
                size_t j = i;
                while (j < text.size() && (std::isalnum(static_cast<unsigned char>(text[j])) || text[j] == '_')) ++j;
                tokens_.push_back({Kind::Name, text.substr(i, j - i), line});
                i = j;
            } else if (std::isdigit(static_cast<unsigned char>(c)) || c == '-' || c == '+' || c == '.') {
                size_t j = i + 1;
                auto inNumber = [&](size_t k) {
                    const char d = text[k];
                    const bool exponentSign = (d == '-' || d == '+') && (text[k - 1] == 'e' || text[k - 1] == 'E');
                    return std::isalnum(static_cast<unsigned char>(d)) || d == '.' || exponentSign;
                };
                while (j < text.size() && inNumber(j)) ++j;
                tokens_.push_back({Kind::Number, text.substr(i, j - i), line});
                i = j;
            } else if (c == '\'') {
                if (i + 2 >= text.size() || text[i + 2] != '\'')
                    Fail({Kind::Phone, "", line}, "a phone is one code in quotes");
                tokens_.push_back({Kind::Phone, text.substr(i + 1, 1), line});
                i += 3;
            } else {
                const std::string two = text.substr(i, 2);
                if (two == "==" || two == "!=" || two == "<=" || two == ">=") {
                    tokens_.push_back({Kind::Symbol, two, line});
                    i += 2;
                } else if (std::string_view("<>{}[],").find(c) != std::string_view::npos) {
                    tokens_.push_back({Kind::Symbol, std::string(1, c), line});
                    ++i;
                } else {
                    Fail({Kind::Symbol, "", line}, std::string("unexpected character '") + c + "'");
                }
            }
        }
        tokens_.push_back({Kind::End, "end of file", line});
    }

    double Real(const Token& t) const {
        double value = 0.0;
        const char* begin = t.text.data() + (t.text[0] == '+' ? 1 : 0);
        const auto [end, error] = std::from_chars(begin, t.text.data() + t.text.size(), value);
        const bool whole = error == std::errc() && end == t.text.data() + t.text.size();
        if (t.kind != Kind::Number || !whole || !std::isfinite(value)) Fail(t, "\"" + t.text + "\" is not a number");
        return value;
    }

    CtxCommon::CFeatureValue Value(bool realFeature) {
        const Token t = Take();
        if (t.kind == Kind::Phone) {
            const int16_t index = nsDSP::PhoneIndexOf(t.text[0]);
            if (index == 0 && t.text[0] != '_') Fail(t, "'" + t.text + "' is no phone code");
            if (realFeature) Fail(t, "a phone is compared with an integer feature");
            return CtxCommon::CFeatureValue::Integer(index);
        }
        const double value = Real(t);
        const bool integer = t.text.find_first_of(".eE") == std::string::npos;
        if (realFeature) return CtxCommon::CFeatureValue::Real(value);
        if (!integer || value != std::trunc(value) || std::fabs(value) > 2147483647.0)
            Fail(t, "an integer feature is compared with the integer " + t.text + " only");
        return CtxCommon::CFeatureValue::Integer(static_cast<int32_t>(value));
    }

    Condition ParseCondition() {
        const Token feature = Take();
        const std::optional<FeatureSlot> slot = feature.kind == Kind::Name ? layout_->Find(feature.text) : std::nullopt;
        if (!slot)
            Fail(feature, "\"" + feature.text + "\" is no feature of the " + std::string(layout_->Name()) + " trees");
        Condition c {*slot, Take().text, {}};
        if (c.op == "in") {
            Expect(Kind::Symbol, "[");
            do c.values.push_back(Value(slot->real));
            while (Accept(Kind::Symbol, ","));
            Expect(Kind::Symbol, "]");
        } else if (c.op == "==" || c.op == "!=" || c.op == "<" || c.op == ">" || c.op == "<=" || c.op == ">=") {
            c.values.push_back(Value(slot->real));
        } else {
            Fail(feature, "a comparison (==, !=, <, >, <=, >=, in) expected after " + feature.text);
        }
        return c;
    }

    std::unique_ptr<CNode> Question(int32_t op, const FeatureSlot& slot, const CtxCommon::CFeatureValue& value,
                                    const CNode& yes, const CNode& no) const {
        const CtxCommon::CFeature asked(slot.slot, value);
        auto node = std::make_unique<CNode>(nullptr, CQuestion(op, &asked));
        node->AddToLeft(&yes);
        node->AddToRight(&no);
        return node;
    }

    std::unique_ptr<CNode> Build(const Condition& c, const CNode& yes, const CNode& no) const {
        const CtxCommon::CFeatureValue& v = c.values.front();
        const int32_t equal = c.slot.real ? kOpEqualReal : kOpEqualInteger;
        if (c.op == "==") return Question(equal, c.slot, v, yes, no);
        if (c.op == "!=") return Question(equal, c.slot, v, no, yes);
        if (c.op == "<") return Question(kOpLess, c.slot, v, yes, no);
        if (c.op == ">") return Question(kOpGreater, c.slot, v, yes, no);
        if (c.op == "<=") return Question(kOpGreater, c.slot, v, no, yes);
        if (c.op == ">=") return Question(kOpLess, c.slot, v, no, yes);
        // in: one equality per value, the last first, each falling through to the next.
        std::unique_ptr<CNode> chain = Question(equal, c.slot, c.values.back(), yes, no);
        for (size_t k = c.values.size() - 1; k-- > 0;) chain = Question(equal, c.slot, c.values[k], yes, *chain);
        return chain;
    }

    std::unique_ptr<CNode> Block(int depth) {
        Expect(Kind::Symbol, "{");
        auto node = Node(depth + 1);
        Expect(Kind::Symbol, "}");
        return node;
    }

    std::unique_ptr<CNode> Node(int depth) {
        if (depth > kDeepest) Fail(Peek(), "the tree is nested deeper than " + std::to_string(kDeepest) + " levels");
        if (!Accept(Kind::Name, "if")) {
            const Token leaf = Take();
            return std::make_unique<CNode>(nullptr, Real(leaf));
        }
        const Condition condition = ParseCondition();
        auto yes = Block(depth);
        Expect(Kind::Name, "else");
        auto no = Peek().kind == Kind::Name && Peek().text == "if" ? Node(depth + 1) : Block(depth);
        return Build(condition, *yes, *no);
    }

    std::string name_;
    std::vector<Token> tokens_;
    size_t at_ = 0;
    const ModelLayout* layout_ = nullptr;
};

} // namespace

std::unique_ptr<CFeatureCollection> MakeCollection(const ModelLayout& layout) {
    auto features = std::make_unique<CFeatureCollection>(layout.SlotCount());
    for (int32_t slot = 1; slot < layout.SlotCount(); ++slot) {
        const CtxCommon::CFeature feature(slot, layout.IsReal(slot) ? CtxCommon::CFeatureValue::Real(0.0)
                                                                    : CtxCommon::CFeatureValue::Integer(0));
        features->AddFeature(&feature);
    }
    return features;
}

CompiledTree CompileTreeSource(const std::string& text, const std::string& name) {
    return Parser(text, name).Compile();
}

} // namespace prosody_models
