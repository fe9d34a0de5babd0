#pragma once
// A table of values x | f(x) | f'(x) and its texts. No Qt; texts are code page 1252 bytes.
#include <string>
#include <vector>

inline constexpr int kMaxTableRows = 10000;
// Shown for a value that cannot be computed (an em dash, code page 1252).
inline constexpr char kNoValue[] = "\x97";

struct ValueRow {
    long double x = 0;
    bool valueOk = true;
    long double value = 0;
    bool slopeOk = true;
    long double slope = 0;
    std::string error;   // the evaluator's message when a value cannot be computed
};

struct ValueTable {
    std::vector<ValueRow> rows;
    // Empty, or why the table is missing or shorter than asked.
    std::string message;
};

// Reads «von», «bis» and «Schritt» with TermNumber and computes the rows from von to bis
// (bis included up to rounding). LastError is left as the caller had it.
ValueTable MakeValueTable(const std::string& term, const std::string& fromText,
                          const std::string& toText, const std::string& stepText);

// The fields' start values for a picture from `from` to `to`: its whole numbers with step 1,
// or with the first of 2, 5, 10, 20, 50, ... that gives at most 41 rows; for a picture
// narrower than two units, sixteen steps across it.
struct TableRange {
    std::string from, to, step;
};
TableRange DefaultTableRange(long double from, long double to);

// The table as shown: a header of two lines, then one line per row, columns of TableNumber
// texts two blanks apart (a column with a longer text is as wide as it), a value that cannot
// be computed as a dash and its message last.
std::vector<std::string> TableLines(const ValueTable& table);
// Tab-separated, one line per row ended by '\n', numbers with the table's twelve decimals but
// without its blanks, and the decimal mark of the number texts, so that a spreadsheet reads
// them as numbers.
std::string TableTabText(const ValueTable& table);
