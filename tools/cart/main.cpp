// cart: grows a regression tree over integer features from a samples file
// and writes it as a ".mdl" decision tree.
//
//   cart [--min-leaf N] [--max-depth N] [--operators 234] -o TREE.mdl SAMPLES
//
// SAMPLES holds one sample a line: the answer, then the features in slot
// order (see sample_file.h). A leaf holds the mean answer of its samples;
// each node's last token is its sample count. The same samples and options
// always give the same file.
#include <cstdlib>
#include <exception>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>

#include "platform/text/numbers.h"
#include "tools/cart/cart_tree.h"
#include "tools/cart/sample_file.h"

namespace {

int Usage() {
    std::cerr << "usage: cart [--min-leaf N] [--max-depth N] [--operators 234] -o TREE.mdl SAMPLES\n"
                 "  --min-leaf N     samples at least in every leaf (default 5)\n"
                 "  --max-depth N    questions at most on a path (default 8)\n"
                 "  --operators OPS  the question operators allowed: 2 greater, 3 less,\n"
                 "                   4 equal (default 234)\n";
    return 2;
}

std::optional<size_t> Count(const char* text) {
    const std::optional<int64_t> v = kel::text::ToInteger(text);
    if (!v || *v < 0 || *v > 1000000000) return std::nullopt;
    return static_cast<size_t>(*v);
}

} // namespace

int main(int argc, char** argv) {
    Cart::Options options;
    std::string out;
    std::string in;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool hasValue = i + 1 < argc;
        if ((a == "--min-leaf" || a == "--max-depth") && hasValue) {
            const std::optional<size_t> n = Count(argv[++i]);
            if (!n) return Usage();
            (a == "--min-leaf" ? options.minLeaf : options.maxDepth) = *n;
        } else if (a == "--operators" && hasValue) {
            const std::string ops = argv[++i];
            if (ops.empty() || ops.find_first_not_of("234") != std::string::npos) return Usage();
            options.greater = ops.find('2') != std::string::npos;
            options.less = ops.find('3') != std::string::npos;
            options.equal = ops.find('4') != std::string::npos;
        } else if (a == "-o" && hasValue) {
            out = argv[++i];
        } else if (!a.empty() && a[0] != '-' && in.empty()) {
            in = a;
        } else {
            return Usage();
        }
    }
    if (in.empty() || out.empty()) return Usage();

    try {
        std::ifstream file(in, std::ios::binary);
        if (!file) throw std::runtime_error("cannot read " + in);
        const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        const Cart::Samples samples = Cart::ReadSamples(text, in);
        const auto tree = Cart::Train(samples, options);
        Cart::WriteTree(out, *tree, samples.featureCount);
        std::cout << samples.Size() << " samples, " << samples.featureCount << " features: " << Cart::CountNodes(*tree)
                  << " nodes written to " << out << "\n";
    } catch (const std::exception& e) {
        std::cerr << "cart: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
