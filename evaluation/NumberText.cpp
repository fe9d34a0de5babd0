#include "evaluation/NumberText.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "evaluation/mathVell.h"

namespace {

// A non-negative number as significant digits (no trailing zeros) and the power of ten of
// the first one; no digits means 0.
struct Decimal {
  std::string digits;
  int exponent = 0;
};

// |value| with 18 significant digits, rounded to nearest: the pattern writer's first rounding.
Decimal Digits18(long double value) {
  Decimal d;
  const long double magnitude = fabsl(value);
  if (magnitude == 0) return d;
  char text[64];
  std::snprintf(text, sizeof text, "%.17Le", magnitude);   // d.ddddddddddddddddde+XX
  // The point is the C library's, which the toolkit sets from the environment: skip any.
  for (const char* p = text; *p != 'e'; ++p)
    if (*p >= '0' && *p <= '9') d.digits += *p;
  d.exponent = std::atoi(std::strchr(text, 'e') + 1);
  return d;
}

// Rounds half up so that only digits down to 10^lowest remain, and drops trailing zeros.
void RoundHalfUp(Decimal& d, int lowest) {
  const long keep = long(d.exponent) - lowest + 1;
  if (keep < long(d.digits.size())) {
    if (keep < 0) {
      d.digits.clear();
    } else {
      const bool up = d.digits[std::size_t(keep)] >= '5';
      d.digits.resize(std::size_t(keep));
      if (up) {
        std::size_t i = d.digits.size();
        while (i > 0 && d.digits[i - 1] == '9') d.digits[--i] = '0';
        if (i == 0) {
          d.digits.insert(d.digits.begin(), '1');
          ++d.exponent;
        } else {
          ++d.digits[i - 1];
        }
      }
    }
  }
  while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
}

// |value| rounded once, from its exact binary value, to `significant` digits; halves away
// from zero. Printing 40 digits is rounded correctly by the C library, so only a tail that
// prints as exactly half can hide the last bits: then the value is written out in full.
Decimal RoundedDigits(long double value, int significant) {
  Decimal d;
  const long double magnitude = fabsl(value);
  if (magnitude == 0) return d;
  auto digitsOf = [&d](const char* text) {
    d.digits.clear();
    for (const char* p = text; *p != 'e'; ++p)
      if (*p >= '0' && *p <= '9') d.digits += *p;
    d.exponent = std::atoi(std::strchr(text, 'e') + 1);
  };
  char text[96];
  std::snprintf(text, sizeof text, "%.40Le", magnitude);
  digitsOf(text);
  const std::size_t n = std::size_t(significant);
  bool up = d.digits[n] > '5';
  if (d.digits[n] == '5') {
    up = d.digits.find_first_not_of('0', n + 1) != std::string::npos;
    if (!up) {
      // Every long double has at most 16 500 significant decimal digits.
      std::string exact(16600, '\0');
      std::snprintf(exact.data(), exact.size(), "%.16500Le", magnitude);
      digitsOf(exact.c_str());
      up = d.digits[n] >= '5';   // an exact half goes up too
    }
  }
  d.digits.resize(n);
  if (up) {
    std::size_t i = n;
    while (i > 0 && d.digits[i - 1] == '9') d.digits[--i] = '0';
    if (i == 0) {
      d.digits.insert(d.digits.begin(), '1');
      d.digits.pop_back();
      ++d.exponent;
    } else {
      ++d.digits[i - 1];
    }
  }
  while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
  return d;
}

const char* NotFinite(long double value) {
  if (std::isnan(value)) return "NAN";
  if (std::isinf(value)) return value > 0 ? "INF" : "-INF";
  return nullptr;
}

}  // namespace

std::string GeneralNumber(long double value) {
  if (const char* text = NotFinite(value)) return text;
  if (value == 0) return "0";
  const Decimal d = RoundedDigits(value, 15);
  const std::string& digits = d.digits;
  const int e = d.exponent;
  std::string out = value < 0 ? "-" : "";
  if (e < -4 || e > 14) {
    out += digits[0];
    if (digits.size() > 1) {
      out += DecimalMark();
      out.append(digits, 1);
    }
    out += 'E';
    out += std::to_string(e);
    return out;
  }
  if (e < 0) {
    out += '0';
    out += DecimalMark();
    out.append(std::size_t(-e - 1), '0');
    out += digits;
    return out;
  }
  const std::size_t whole = std::size_t(e) + 1;
  if (digits.size() <= whole) {
    out += digits;
    out.append(whole - digits.size(), '0');
  } else {
    out.append(digits, 0, whole);
    out += DecimalMark();
    out.append(digits, whole);
  }
  return out;
}

std::string FormatPattern(long double value, std::string_view pattern) {
  if (const char* text = NotFinite(value)) return text;
  const std::size_t point = pattern.find('.');
  auto isPlace = [](char c) { return c == '#' || c == '0'; };
  int integerPlaces = 0, decimalPlaces = 0;
  for (std::size_t i = 0; i < pattern.size(); ++i)
    if (isPlace(pattern[i])) ++(point != std::string_view::npos && i > point ? decimalPlaces
                                                                              : integerPlaces);
  Decimal d = Digits18(value);
  RoundHalfUp(d, -decimalPlaces);
  std::string integer, decimals;
  if (!d.digits.empty()) {
    if (d.exponent >= 0) {
      integer = d.digits.substr(0, std::size_t(d.exponent) + 1);
      integer.append(std::size_t(d.exponent) + 1 - integer.size(), '0');
    }
    for (int place = 1; place <= int(d.digits.size()) - 1 - d.exponent; ++place) {
      const int index = d.exponent + place;
      decimals += index < 0 ? '0' : d.digits[std::size_t(index)];
    }
  }
  std::string out = value < 0 && !d.digits.empty() ? "-" : "";
  const int surplus = int(integer.size()) - integerPlaces;
  int place = 0;        // integer places passed
  int decimal = 0;      // decimal places passed
  bool afterPoint = false;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    const char c = pattern[i];
    if (i == point) {
      afterPoint = true;
    } else if (!isPlace(c)) {
      out += c;
    } else if (afterPoint) {
      if (decimal < int(decimals.size())) {
        if (decimal == 0) out += DecimalMark();
        out += decimals[std::size_t(decimal)];
      }
      ++decimal;
    } else {
      const int index = place + surplus;
      if (place == 0 && surplus > 0) {
        out.append(integer, 0, std::size_t(surplus) + 1);
      } else if (index >= 0) {
        out += integer[std::size_t(index)];
      } else if (c == '0') {
        out += '0';
      }
      ++place;
    }
  }
  return out;
}

std::string TableNumber(double x) {
    std::string s = FormatPattern(x, "### ### ##0.### ### ### ###");
    if (s.size() < 20)
        s.insert(0, 20 - s.size(), ' ');
    return s;
}

std::string CoordText(double x) {
    std::string s = GeneralNumber(x);
    return s.find("E-") == std::string::npos ? s : "0";
}
