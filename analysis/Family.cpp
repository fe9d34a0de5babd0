/*
 * Replaces a parameter letter in a plot line by bracketed values and produces the run of values
 * for it. NamePlaces cuts the line into bounds and term or words, and NameFinder walks these
 * pieces as the evaluator would; the pieces carry their original indices, so the hits point into
 * the untouched line. SubstituteParameter then copies that line once and swaps the hits.
 * FamilyValues sends its numbers through FamilyValueText and back, so that a listed value equals
 * the one its member line contains.
 */
#include "analysis/Family.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string_view>

#include "evaluation/NumberText.h"
#include "evaluation/mathVell.h"

namespace {

// A piece of the line as the evaluator gets to see it, each character with its place in the
// line.
struct Mapped {
    std::string text;
    // at[i] is the index in the line of text[i]. Both must keep the same length: whatever edits
    // text has to edit at in the same way, or hits land on the wrong character.
    std::vector<std::size_t> at;
};

Mapped Slice(const std::string& line, std::size_t from, std::size_t to)
{
    Mapped m;
    to = std::min(to, line.size());
    for (std::size_t i = from; i < to; ++i) {
        m.text += line[i];
        m.at.push_back(i);
    }
    return m;
}

Mapped Sub(const Mapped& m, std::size_t from, std::size_t to)
{
    Mapped s;
    s.text = m.text.substr(from, to - from);
    s.at.assign(m.at.begin() + std::ptrdiff_t(from), m.at.begin() + std::ptrdiff_t(to));
    return s;
}

// The plot line reader's rewrite of "sqrt(" and "round(", keeping the places.
void ReplaceAll(Mapped& m, std::string_view from, std::string_view to)
{
    std::size_t at = m.text.find(from);
    while (at != std::string::npos) {
        std::vector<std::size_t> places(to.size());
        // For "round(" at index 4 the four characters of "rou(" get the places 4, 5, 6 and 7. The
        // min matters for a replacement longer than the original, whose surplus characters share
        // the last place.
        for (std::size_t k = 0; k < to.size(); ++k)
            places[k] = m.at[at + std::min(k, from.size() - 1)];
        m.text.replace(at, from.size(), to);
        m.at.erase(m.at.begin() + std::ptrdiff_t(at), m.at.begin() + std::ptrdiff_t(at + from.size()));
        m.at.insert(m.at.begin() + std::ptrdiff_t(at), places.begin(), places.end());
        // The search goes on behind the inserted text, so a replacement is not searched again.
        at = m.text.find(from, at + to.size());
    }
}

// Without the cast, code page bytes above 127 would be negative where char is signed, and would be
// trimmed like blanks.
bool IsTrimmed(char c) { return static_cast<unsigned char>(c) <= 32; }

// The word reader's n-th word (from 1), trimmed, as a range of m.
Mapped Word(const Mapped& m, int n)
{
    std::size_t b = 0, e = m.text.size();
    auto trim = [&] {
        while (b < e && IsTrimmed(m.text[b]))
            ++b;
        while (e > b && IsTrimmed(m.text[e - 1]))
            --e;
    };
    // A run of blanks separates like a single one, because trim follows each cut: in "Kreis 1  t
    // 3" the third word is "t". If the words run out before the n-th, the result is empty and
    // yields no hits.
    for (;;) {
        const std::size_t blank = m.text.find(' ', b);
        if (blank == std::string::npos || blank >= e) {
            if (n > 1)
                return {};
            trim();
            return Sub(m, b, e);
        }
        if (n == 1) {
            e = blank;
            trim();
            return Sub(m, b, e);
        }
        b = blank + 1;
        trim();
        --n;
    }
}

bool IsOneOf(std::string_view s, std::initializer_list<std::string_view> names)
{
    for (std::string_view n : names)
        if (s == n)
            return true;
    return false;
}

// Walks a blank-free term the way the evaluator reads it and notes where it reads the name
// as a value of its own.
class NameFinder {
public:
    // Term and hits are held by reference and must outlive the finder.
    NameFinder(const Mapped& term, char name, std::set<std::size_t>& hits)
        : t_(term), name_(name), hits_(hits)
    {
    }

    // The evaluator gives up on a term nested deeper than kMaxNesting; its count of levels is
    // never below this one's, so a walk this deep is in such a term.
    void Value(std::size_t b, std::size_t e, int depth)
    {
        if (depth > 4 * kMaxNesting)
            return;
        const std::string& s = t_.text;
        // A split's left part is the term again, only shorter: taken in turn, not nested.
        for (bool split = true; split && b < e;) {
            split = false;
            // With a leading minus the split may fall on the first character. "-t" then has the
            // right part "t" and an empty left part, which ends the loop.
            const bool zero = s[b] == '-';
            static constexpr char kOps[] = {'+', '-', '*', '\xB7', '/', ':', '^'};
            // The order of kOps sets the precedence, loosest first, and the scan from the right
            // takes the last operator outside brackets. "2*t^2" splits at * into "2" and "t^2",
            // then the latter at ^ into "t" and "2", where t is the hit.
            for (char op : kOps) {
                int count = 0;
                for (std::size_t i = e; i-- > b;) {
                    const char c = s[i];
                    if (c == ')')
                        ++count;
                    else if (c == '(')
                        --count;
                    else if (c == op && count == 0 && (i > b || zero)) {
                        Value(i + 1, e, depth + 1);
                        e = i;
                        split = true;
                        break;
                    }
                }
                if (split)
                    break;
            }
            if (!split)
                Leaf(b, e, zero, depth);
        }
    }

    void Leaf(std::size_t b, std::size_t e, bool zero, int depth)
    {
        const std::string& s = t_.text;
        if (zero)
            return;   // "0-..." without a split is no number
        const std::string_view v(s.data() + b, e - b);
        // A function name is cut off as a prefix and the rest is read as a term, with or without
        // brackets. In "lnt" the t is therefore a hit, while the n is not.
        if (v.size() >= 2 && v[0] == 'l' && (v[1] == 'g' || v[1] == 'n' || v[1] == 'b'))
            return Value(b + 2, e, depth + 1);
        if (v.size() >= 3 &&
            IsOneOf(v.substr(0, 3), {"sin", "cos", "si_", "atn", "asn", "acs", "at_", "as_", "ac_",
                                     "co_", "tan", "ta_", "abs", "exp", "wur", "int", "rou"}))
            return Value(b + 3, e, depth + 1);
        if (v[0] == '(') {
            std::size_t n = v.size();
            // The content reaches to the last closing bracket and anything behind it is ignored:
            // "(t)a" yields the t but no a. Without a closing bracket nothing is read.
            while (n >= 2 && v[n - 1] != ')')
                --n;
            if (n >= 2)
                Value(b + 1, b + n - 1, depth + 1);
            return;
        }
        // Only an operand of exactly one character can be the parameter, which leaves "Pi" and
        // "2e3" alone.
        if (v.size() == 1 && v[0] == name_)
            hits_.insert(t_.at[b]);
    }

private:
    const Mapped& t_;
    char name_;
    std::set<std::size_t>& hits_;
};

void FindInTerm(const Mapped& term, char name, std::set<std::size_t>& hits)
{
    // Dropping the blanks first lets names and operators be matched by position, while the indices
    // survive: in "2 * t" the t is still reported at 4.
    Mapped blankFree;
    for (std::size_t i = 0; i < term.text.size(); ++i)
        if (term.text[i] != ' ') {
            blankFree.text += term.text[i];
            blankFree.at.push_back(term.at[i]);
        }
    NameFinder(blankFree, name, hits).Value(0, blankFree.text.size(), 0);
}

bool IsParameterName(char name)
{
    return name != 'x' && ((name >= 'a' && name <= 'z') || (name >= 'A' && name <= 'Z'));
}

// The places of the line where the evaluator reads the name, in the order the plot line
// reader takes the line apart.
std::set<std::size_t> NamePlaces(const std::string& line, char name)
{
    std::set<std::size_t> hits;
    if (!IsParameterName(name))
        return hits;
    // In "t*x[-t;2]" the bounds are "-t" and "2" and the hits are 0 and 5. A missing "]" lets the
    // bounds run to the end of the line; a missing ";" makes the whole content one bound.
    const std::size_t p = line.find('[');
    std::size_t termEnd = line.size();
    if (p != std::string::npos) {
        termEnd = p;
        std::size_t q = line.find(']');
        if (q == std::string::npos)
            q = line.size();
        std::size_t r = line.find(';');
        if (r == std::string::npos)
            r = q;
        if (r > p + 1)
            FindInTerm(Slice(line, p + 1, r), name, hits);
        if (r < q)
            FindInTerm(Slice(line, r + 1, q), name, hits);
    }
    Mapped term = Slice(line, 0, termEnd);
    // This has to precede the walk: Leaf knows "wur" and "rou" but not the long names, so the t of
    // "sqrt(t)" would be missed.
    ReplaceAll(term, "sqrt(", "wur(");
    ReplaceAll(term, "round(", "rou(");
    int words = 0;
    if (term.text.starts_with("Kreis"))
        words = 4;
    else if (term.text.starts_with("Strecke"))
        words = 5;
    if (words == 0) {
        FindInTerm(term, name, hits);
    } else {
        // Starts at 2 because the first word is the keyword, whose letters are no values.
        for (int n = 2; n <= words; ++n)
            FindInTerm(Word(term, n), name, hits);
    }
    return hits;
}

char TermMark() { return DecimalMark() == ',' ? ',' : '.'; }

} // namespace

std::string SubstituteParameter(const std::string& line, char name, const std::string& valueText)
{
    const std::set<std::size_t> hits = NamePlaces(line, name);
    if (hits.empty())
        return line;
    // The brackets keep a negative value together as one operand: -2 for t turns "x^3-t*x" into
    // "x^3-(-2)*x".
    std::string value = "(";
    for (char c : valueText)
        if (c != ' ')
            value += c;
    value += ')';
    std::string out;
    out.reserve(line.size() + hits.size() * value.size());
    // Builds a new string because the hits are indices into the old one; replacing in place would
    // shift those still to come.
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (hits.count(i))
            out += value;
        else
            out += line[i];
    }
    return out;
}

bool UsesParameter(const std::string& line, char name) { return !NamePlaces(line, name).empty(); }

std::string FamilyValueText(long double value)
{
    // -0 compares equal to 0 and so loses its sign here; infinities and NaN also give "0".
    if (value == 0 || !std::isfinite(value))
        return "0";
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.14Le", fabsl(value));
    std::string digits;
    for (const char* p = buffer; *p != 'e'; ++p)   // the C library's point may be either
        if (*p >= '0' && *p <= '9')
            digits += *p;
    // Taken from the printed text, so a carry from rounding to 15 digits is already included: a
    // value just below 10 that rounds up prints as 1.0...e+01 and gets exponent 1.
    const int exponent = std::atoi(std::strchr(buffer, 'e') + 1);
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();
    const char mark = TermMark();
    std::string text = value < 0 ? "-" : "";
    if (exponent >= -6 && exponent < 15) {
        // The digits are laid out around the mark by exponent: "5" with -2 becomes 0.05, "12" with
        // 3 is filled up to 1200, and "125" with 1 is cut into 12.5.
        if (exponent < 0) {
            text += '0';
            text += mark;
            text += std::string(std::size_t(-exponent - 1), '0') + digits;
        } else if (std::size_t(exponent) + 1 >= digits.size()) {
            text += digits + std::string(std::size_t(exponent) + 1 - digits.size(), '0');
        } else {
            text += digits.substr(0, std::size_t(exponent) + 1) + mark +
                    digits.substr(std::size_t(exponent) + 1);
        }
    } else {
        text += digits.substr(0, 1);
        if (digits.size() > 1)
            text += mark + digits.substr(1);
        // The power is spelled out as a product, since "2e3" style is not what FamilyValueText
        // hands to a term; 1e15 becomes "1*10^(15)".
        text += "*10^(" + std::to_string(exponent) + ")";
    }
    return text;
}

std::string FamilyLabel(char name, long double value)
{
    return std::string(1, name) + "=" + GeneralNumber(value);
}

std::string FamilyMember(const std::string& line, char name, long double value)
{
    return SubstituteParameter(line, name, FamilyValueText(value));
}

FamilyValueList FamilyValues(long double from, long double to, long double step)
{
    FamilyValueList list;
    if (!std::isfinite(from) || !std::isfinite(to) || !std::isfinite(step)) {
        list.message = "von, bis und Schritt m\xFCssen Zahlen sein.";
        return list;
    }
    // The trip through the text drops digits beyond the 15th, and with them the small error that
    // from + k * step picks up.
    auto add = [&list](long double v) {
        KeepLastError keep;
        list.values.push_back(TermNumber(FamilyValueText(v)));
    };
    // Handled before the division by step below. Equal bounds give one value without a message,
    // whatever the step.
    if (step == 0 || from == to) {
        add(from);
        if (from != to)
            list.message = "Der Schritt ist 0: es gibt nur den ersten Wert.";
        return list;
    }
    // From 5 to 1 with step 1 the product is -4, so the step becomes -1 and the values run 5, 4,
    // 3, 2, 1.
    if ((to - from) * step < 0) {
        step = -step;
        list.message = "Der Schritt hat das falsche Vorzeichen und wird umgekehrt.";
    }
    const long double span = (to - from) / step;   // > 0, perhaps inf
    const long double nearest = roundl(span);
    // From 0 to 1 by 0.1 the quotient may come out just under 10, and floorl alone would lose the
    // end value. From 0 to 1 by 0.3 it is 3.33, off the grid, so the last index is 3 and the last
    // value 0.9.
    const bool endOnGrid = fabsl(span - nearest) <= 1e-9L * std::max(1.0L, span);
    const long double last = endOnGrid ? nearest : floorl(span);   // the index of the last value
    const long double count = last + 1;
    if (count > kMaxFamilyMembers) {
        list.cut = true;
        if (!list.message.empty())
            list.message += ' ';
        list.message += "Mehr als 50 Werte: nur die ersten 50.";
    }
    // The comparison is made in long double before the cast, because a tiny step can make count
    // infinite or too large for an int.
    const int n = count > kMaxFamilyMembers ? kMaxFamilyMembers : int(count);
    // An end on the grid is taken as given, not recomputed with rounding. In a cut list k never
    // reaches last, so bis does not slip in early.
    for (int k = 0; k < n; ++k)
        add(k == last && endOnGrid ? to : from + k * step);
    return list;
}
