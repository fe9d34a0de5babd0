#include "analysis/ValueTable.h"

#include "analysis/SpecialPoints.h"
#include "evaluation/Exact.h"
#include "evaluation/NumberText.h"
#include "evaluation/mathVell.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

// A field holds a number when TermNumber reads it without a message and finitely.
bool ReadField(const std::string& text, long double& value)
{
    LastError.clear();
    value = TermNumber(text);
    return LastError.empty() && std::isfinite(value);
}

// A column as wide as a TableNumber text, the label ending where a whole number's last digit stands.
std::string Column(const std::string& label)
{
    const std::size_t end = 17;
    std::string s(end > label.size() ? end - label.size() : 0, ' ');
    s += label;
    s.resize(std::max<std::size_t>(s.size(), 20), ' ');
    return s;
}

// The value rounded once to the 15 significant digits that a table shows: the digits beyond
// them are rounding, not the term's.
long double Shown(long double v)
{
    if (!std::isfinite(v) || v == 0)
        return v;
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.14Le", v);
    return strtold(buffer, nullptr);
}

// Beyond 10^15 the table's twelve decimals would be digits of rounding: the exponent form.
constexpr long double kLargest = 1e15L;

std::string Number(long double v, const char* pattern)
{
    const long double r = Shown(v);
    if (fabsl(r) >= kLargest)
        return GeneralNumber(r);
    return FormatPattern(r, pattern);
}

// A column entry as the window shows it: right-aligned in 20 places, as the secant table.
std::string TableText(long double v)
{
    std::string s = Number(v, "### ### ##0.### ### ### ###");
    if (s.size() < 20)
        s.insert(0, 20 - s.size(), ' ');
    return s;
}

} // namespace

ValueTable MakeValueTable(const std::string& term, const std::string& fromText,
                          const std::string& toText, const std::string& stepText)
{
    KeepLastError keep;
    ValueTable table;
    long double from = 0, to = 0, step = 0;
    if (!ReadField(fromText, from)) {
        table.message = "Fehler: \"von\" ist keine Zahl!";
        return table;
    }
    if (!ReadField(toText, to)) {
        table.message = "Fehler: \"bis\" ist keine Zahl!";
        return table;
    }
    if (!ReadField(stepText, step)) {
        table.message = "Fehler: \"Schritt\" ist keine Zahl!";
        return table;
    }
    if (!(step > 0)) {
        table.message = "Fehler: Der Schritt muss gr\xF6\xDF" "er als 0 sein!";
        return table;
    }
    if (to < from) {
        table.message = "Fehler: \"bis\" ist kleiner als \"von\"!";
        return table;
    }
    // Steps such as 0,1 are not exact: bis counts as reached a hair before it.
    const long double count = floorl((to - from) / step * (1 + 1e-12L) + 1e-9L) + 1;
    long rows = kMaxTableRows;
    if (std::isfinite(count) && count <= kMaxTableRows)
        rows = long(count);
    else
        table.message = "Die Tabelle endet nach 10000 Zeilen. F\xFCr den ganzen Bereich einen "
                        "gr\xF6\xDF" "eren Schritt w\xE4hlen.";
    table.rows.reserve(std::size_t(rows));
    const std::shared_ptr<const term::ParsedTerm> parsed = term::Parse(term);
    for (long i = 0; i < rows; ++i) {
        ValueRow row;
        // Each x from the start, so that rounding does not add up over the rows.
        row.x = from + step * i;
        LastError.clear();
        row.value = TermValue(term, row.x);
        row.valueOk = LastError.empty() && std::isfinite(row.value);
        if (!row.valueOk)
            row.error = LastError.empty() ? std::string("Fehler in ") + term : LastError;
        // The exact derivative; where it does not exist (a corner, a jump, the edge of the
        // domain) the row shows a dash.
        const term::PointJet jet = term::JetAt(*parsed, row.x);
        row.slopeOk = row.valueOk && jet.ok && jet.d1ok;
        row.slope = row.slopeOk ? jet.d1 : 0;
        table.rows.push_back(std::move(row));
    }
    return table;
}

TableRange DefaultTableRange(long double from, long double to)
{
    // Whole steps 1, 2, 5, 10, 20, 50, ...: the first that keeps the table within a screen's
    // worth of rows.
    constexpr long double kRows = 41;
    long double step = 1;
    for (int i = 0; (to - from) / step > kRows - 1 && i < 60; ++i)
        step *= (i % 3 == 1) ? 2.5L : 2;
    const long double a = ceill(from / step) * step, b = floorl(to / step) * step;
    if (b - a >= 2 * step)
        return {GeneralNumber(a), GeneralNumber(b), GeneralNumber(step)};
    // Texts that read back as the numbers at any scale: "1E-5" would be 1 - 5.
    return {CoordinateTerm(Shown(from)), CoordinateTerm(Shown(to)), CoordinateTerm(Shown((to - from) / 16))};
}

std::vector<std::string> TableLines(const ValueTable& table)
{
    // A TableNumber text longer than 20 (large numbers with twelve decimals) widens its whole
    // column, so that the columns stay aligned at their right edge.
    struct Cells { std::string x, value, slope; };
    std::vector<Cells> cells;
    std::size_t wx = 20, wv = 20, ws = 20;
    const std::string dash = Column(kNoValue);
    for (const ValueRow& r : table.rows) {
        Cells c{TableText(r.x), r.valueOk ? TableText(r.value) : dash,
                r.slopeOk && r.valueOk ? TableText(r.slope) : dash};
        wx = std::max(wx, c.x.size());
        wv = std::max(wv, c.value.size());
        ws = std::max(ws, c.slope.size());
        cells.push_back(std::move(c));
    }
    auto right = [](const std::string& s, std::size_t width) {
        return std::string(width - std::min(width, s.size()), ' ') + s;
    };
    std::vector<std::string> lines;
    lines.push_back(right(Column("x"), wx) + "  " + right(Column("f(x)"), wv) + "  " + right(Column("f'(x)"), ws));
    lines.push_back(std::string(wx + wv + ws + 4, '\x97'));
    for (std::size_t i = 0; i < cells.size(); ++i) {
        std::string line = right(cells[i].x, wx) + "  " + right(cells[i].value, wv) + "  " + right(cells[i].slope, ws);
        if (!table.rows[i].error.empty())
            line += "  " + table.rows[i].error;
        lines.push_back(line);
    }
    return lines;
}

namespace {
// The digits the table shows, without its blanks.
std::string Cell(long double v) { return Number(v, "0.############"); }
} // namespace

std::string TableTabText(const ValueTable& table)
{
    std::string text = "x\tf(x)\tf'(x)\n";
    for (const ValueRow& r : table.rows) {
        text += Cell(r.x);
        text += '\t';
        text += r.valueOk ? Cell(r.value) : kNoValue;
        text += '\t';
        text += r.slopeOk && r.valueOk ? Cell(r.slope) : kNoValue;
        if (!r.error.empty()) {
            text += '\t';
            text += r.error;
        }
        text += '\n';
    }
    return text;
}
