#pragma once
// What a loaded decision tree holds, and what in it would make a prediction
// fail: the checks a data tool or the model checker runs before a tree ships.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class CDecisionTree;

struct TreeReport {
    int32_t count = 0; // slots in the feature collection, N
    std::vector<int32_t> realFeatures;
    std::vector<int32_t> integerFeatures;
    size_t questions = 0;
    size_t leaves = 0;
    size_t depth = 0; // nodes on the longest path from the root
    // Each entry names a fault that makes some or all predictions throw.
    std::vector<std::string> problems;
};

TreeReport DescribeTree(const CDecisionTree& tree);
