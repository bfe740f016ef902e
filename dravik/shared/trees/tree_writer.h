#pragma once
// Writes decision trees in exactly the form CDecisionTree::LoadTreeFromFile
// reads: the slot count, the real and the integer feature lines, then the
// nodes breadth first with no line feed after the last one. A tree that the
// reader would refuse, or that could not answer every prediction, is refused
// here with a thrown std::string, so a data tool cannot ship one.
#include <functional>
#include <string>

class CDecisionTree;
class CFeatureCollection;
class CNode;

// The last token of a node's line, which the reader skips: a trainer writes
// what the node was learnt from there (its sample count). One token, no blanks.
using NodeTail = std::function<std::string(const CNode&)>;

std::string FormatTreeFile(const CFeatureCollection& features, const CNode* root);
std::string FormatTreeFile(const CFeatureCollection& features, const CNode* root, const NodeTail& tail);
std::string FormatTreeFile(const CDecisionTree& tree);

// Writes through a temporary file beside the target, so an existing tree is
// only replaced by a complete one.
void WriteTreeFile(const std::string& path, const CFeatureCollection& features, const CNode* root);
void WriteTreeFile(const std::string& path, const CFeatureCollection& features, const CNode* root,
                   const NodeTail& tail);
void WriteTreeFile(const std::string& path, const CDecisionTree& tree);
