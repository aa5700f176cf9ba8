/*
 * Both overrides do nothing, leaving the ranges, curve, prefix sums and scratch untouched.
 */
#include "ui/views/NoSmoothingStrategy.h"

void NoSmoothingStrategy::buildBinRanges (int, double, int, std::vector<BinRange>&) {}

void NoSmoothingStrategy::smooth (std::vector<float>&, const std::vector<BinRange>&,
                                  std::vector<float>&, std::vector<float>&) {}
