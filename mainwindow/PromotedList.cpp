#include "mainwindow/PromotedList.h"

#include "evaluation/mathVell.h"

#include <algorithm>
#include <string_view>
#include <unordered_set>

namespace {
// Removes every character with a code up to 32 at both ends.
std::string Trim(const std::string& s)
{
    std::size_t b = 0, e = s.size();
    while (b < e && static_cast<unsigned char>(s[b]) <= 32)
        ++b;
    while (e > b && static_cast<unsigned char>(s[e - 1]) <= 32)
        --e;
    return s.substr(b, e - b);
}
} // namespace

std::vector<std::string> PromotedList(const std::string& term, const std::vector<std::string>& list)
{
    std::vector<std::string> next;
    // Reserved, so that the views in `taken` stay valid while `next` grows.
    next.reserve(list.size() + 1);
    std::unordered_set<std::string_view> taken;
    taken.reserve(list.size() + 1);
    std::string head = Trim(term);
    if (!IsBlank(head)) {
        next.push_back(std::move(head));
        taken.insert(next.back());
    }
    // The untrimmed item is looked up, the trimmed one taken.
    for (const std::string& item : list) {
        if (taken.count(item))
            continue;
        next.push_back(Trim(item));
        taken.insert(next.back());
    }
    std::erase_if(next, [](const std::string& n) { return IsBlank(n); });
    return next;
}
