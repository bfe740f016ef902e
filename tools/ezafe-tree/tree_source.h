#pragma once
// The hand-written ezafe tree's readable source: one node a line, a
// question's yes branch indented under it and its no branch under the
// "else" that follows at the question's own indentation:
//
//   if E5 = N          # the next word is a noun
//       -> 1
//   else
//       -> 0
//
// A question is "if E<k> <op> <value>" with k from 0 to 36 (feature E<k>,
// the tree's slot k + 1), op ">", "<" or "=" (operators 2, 3 and 4), and an
// integer value or a category letter (N V A P D R S C M Y I) standing for
// the tag code of that category. A leaf is "-> <number>". "#" starts a
// comment; indentation is made of blanks.
#include <memory>
#include <string>
#include <string_view>

#include "tools/cart/cart_tree.h"

namespace EzafeTree {

// Throws std::runtime_error naming the source and the line at fault.
std::unique_ptr<Cart::Node> ParseTreeSource(std::string_view text, const std::string& sourceName);

} // namespace EzafeTree
