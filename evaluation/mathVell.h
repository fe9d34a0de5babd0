#pragma once
// Formula evaluation: every value is computed afresh from the term's text, in 80-bit extended
// precision. A value that cannot be computed becomes 0 and leaves a message in LastError.
#include <string>
#include <string_view>

extern std::string LastError;                 // the evaluator's last message, code page 1252 bytes
void ReportError(const std::string& message);
long double TermValue(const std::string& term, long double x);
long double TermNumber(const std::string& term);
bool IsBlank(const std::string& text);
long double TermSlope(const std::string& term, long double x);
long double GaussFloor(long double a);
void SetDecimalMark(char mark);               // the user's locale decimal mark; ',' in German settings
char DecimalMark();
