#pragma once
// The samples file the cart program learns from: one sample a line, the
// answer (a real number) and then the integer features in slot order, blank
// separated; "#" starts a comment line; every line has as many features.
#include <string>
#include <string_view>
#include <vector>

#include "tools/cart/cart_tree.h"

namespace Cart {

// Throws std::runtime_error naming the source and line of a line that
// cannot be read.
Samples ReadSamples(std::string_view text, const std::string& sourceName);

// One line of the file, without its line end.
std::string FormatSample(const std::vector<int32_t>& row, double answer);

} // namespace Cart
