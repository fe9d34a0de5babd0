#pragma once
// The plot list as a history of drawn terms.
#include <string>
#include <vector>

// The list that promoting `term` makes of `list`: the trimmed term first (unless blank), then
// the other lines in their order, trimmed, each only once and none blank. An item counts as
// taken when it equals, untrimmed, a line already in the result.
std::vector<std::string> PromotedList(const std::string& term, const std::vector<std::string>& list);
