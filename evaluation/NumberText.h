#pragma once
// Numbers written for the user, with the decimal mark of SetDecimalMark.
#include <string>
#include <string_view>

// The general number format: the exact value rounded once to 15 significant digits (halves
// away from zero), fixed notation from 1E-4 to below 1E15 (and for 0), otherwise exponent
// notation such as "2,5E20" or "-1E-6".
std::string GeneralNumber(long double value);

// A number written with a pattern of digit places: "0", "0.#" ... "0.#######", "0.###",
// "0.######" and the table pattern "### ### ##0.### ### ### ###".
std::string FormatPattern(long double value, std::string_view pattern);

// The table form of a number: pattern "### ### ##0.### ### ### ###", blanks in front up to 20.
std::string TableNumber(double x);
// The general number format, but "0" for anything written in negative exponent form.
std::string CoordText(double x);
