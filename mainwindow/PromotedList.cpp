#include "mainwindow/PromotedList.h"

#include "evaluation/mathVell.h"

#include <algorithm>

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
    std::string head = Trim(term);
    if (!IsBlank(head))
        next.push_back(head);
    for (const std::string& item : list)
        if (std::find(next.begin(), next.end(), item) == next.end())
            next.push_back(Trim(item));
    std::erase_if(next, [](const std::string& n) { return IsBlank(n); });
    return next;
}
