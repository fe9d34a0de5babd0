#pragma once
// A family of curves: a plot line with a parameter letter, its members for a run of values,
// and the texts that name them. No Qt; texts are code page 1252 bytes.
#include <string>
#include <vector>

inline constexpr int kMaxFamilyMembers = 50;

// The plot line with every place where the evaluator reads the parameter `name` as a value
// replaced by "(" + valueText + ")": in a term line's term and interval bounds, and in the
// words of a "Kreis" or "Strecke" line. A letter that belongs to a function name ("tan",
// "abs", "exp"), to "Pi" or to a number ("2e3") is not the parameter; names are
// case-sensitive. Blanks in valueText are dropped (they would split a "Kreis" word); it must
// not hold "[", ";" or "]". A name that is not a letter, and "x", change nothing.
std::string SubstituteParameter(const std::string& line, char name, const std::string& valueText);
// Whether SubstituteParameter would change the line.
bool UsesParameter(const std::string& line, char name);

struct FamilyValueList {
    // von, von + Schritt, ..., bis; each exactly the value that FamilyValueText reads back as.
    std::vector<long double> values;
    bool cut = false;      // more than kMaxFamilyMembers values: only the first ones are kept
    std::string message;   // why the list is cut, shorter or turned; empty when nothing to say
};

// von + k*Schritt for k = 0, 1, ... while the value does not pass bis (bis itself when it lies
// on that grid up to rounding). A step of the wrong sign is turned, a step of 0 gives von
// alone, values that are not numbers give nothing; the message says so.
FamilyValueList FamilyValues(long double from, long double to, long double step);

// The value as a term: 15 significant digits at most, trailing zeros dropped, the locale's
// decimal mark ("," or "."); "2.5*10^(-7)" style outside 1e-6 .. 1e15. "-0" is "0".
std::string FamilyValueText(long double value);
// The member's label at its curve: «t=2», «t=-0,5» (locale's decimal mark).
std::string FamilyLabel(char name, long double value);
// SubstituteParameter(line, name, FamilyValueText(value)): «x^3-(2)*x».
std::string FamilyMember(const std::string& line, char name, long double value);
