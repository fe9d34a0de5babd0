// The general number format and the pattern writer.
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstring>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "evaluation/NumberText.h"
#include "evaluation/mathVell.h"

namespace {

class NumberText : public ::testing::Test {
 protected:
  void SetUp() override { SetDecimalMark(','); }
  void TearDown() override { SetDecimalMark(','); }
};

TEST_F(NumberText, GeneralNumber) {
  const std::pair<long double, const char*> cases[] = {
      {1.5L, "1,5"},
      {-1, "-1"},
      {-0.000001L, "-1E-6"},
      {2.5e20L, "2,5E20"},
      {0, "0"},
      {-0.0L, "0"},
      {0.0001L, "0,0001"},
      {0.00009999L, "9,999E-5"},
      {0.00001L, "1E-5"},
      {-0.00000044L, "-4,4E-7"},
      {123.456L, "123,456"},
      {100000000000000L, "100000000000000"},
      {999999999999999L, "999999999999999"},
      {1e15L, "1E15"},
      {-999999999999999.9L, "-1E15"},           // rounded first, then the notation chosen
      {0.000099999999999999999L, "0,0001"},
      {-123456789012344.5L, "-123456789012345"},  // halves away from zero
      {123456789012345.5L, "123456789012346"},
      {1.0L / 3, "0,333333333333333"},
      {2.0L / 3, "0,666666666666667"},
      {-2.0L / 3, "-0,666666666666667"},
      {5.0 / 3, "1,66666666666667"},               // a double, as the secant step keeps it
      {-2.0 / 9, "-0,222222222222222"},
      {0.1L + 0.2L, "0,3"},
      {1.18e4932L, "1,18E4932"},
      {std::numeric_limits<long double>::denorm_min(), "3,64519953188247E-4951"},
      {1234567890123456789.0L, "1,23456789012346E18"},
      {std::numeric_limits<long double>::quiet_NaN(), "NAN"},
      {HUGE_VALL, "INF"},
      {-HUGE_VALL, "-INF"},
  };
  for (auto [value, text] : cases) EXPECT_EQ(GeneralNumber(value), text) << double(value);
  SetDecimalMark('.');
  EXPECT_EQ(GeneralNumber(1.5L), "1.5");
  EXPECT_EQ(GeneralNumber(2.5e-20L), "2.5E-20");
}

// The general number format rounds the value itself, once: 18 digits rounded again at the 15th
// would raise a last digit whose 16th to 18th digits happen to read 5 or more.
TEST_F(NumberText, GeneralNumberRoundsTheValueOnce) {
  const std::pair<long double, const char*> cases[] = {
      {-1.03155341280023499707e-8L, "-1,03155341280023E-8"},
      {1.03155341280023499707e-8L, "1,03155341280023E-8"},
      {0x1p-22L, "2,38418579101563E-7"},        // 2,384185791015625E-7 exactly: the half goes up
      {-0x1p-22L, "-2,38418579101563E-7"},      // and away from zero
      {double(0x1p-22), "2,38418579101563E-7"},
      {0.30000000000000004, "0,3"},             // a double's exact value is 0,3000000000000000444
      {1.0000000000000049L, "1"},               // 16th digit 4, then 9s
      {1.00000000000000500000000001L, "1,00000000000001"},
      {1.0 + 0x1p-50, "1"},                     // 1,00000000000000088817841970012523...
      {0x1p-1074, "4,94065645841247E-324"},     // the smallest double
      {9.9999999999999996e-5L, "0,0001"},       // a carry into the other notation
      {999999999999999.5L, "1E15"},
  };
  for (auto [value, text] : cases) EXPECT_EQ(GeneralNumber(value), text) << double(value);
}

// An exact decimal expansion of a long double, built with integers: m·2^e as the digits of
// m·5^-e (or m·2^e) in base 10^9.
struct ExactDecimal {
  std::string digits;   // significant digits, no leading zeros
  int exponent = 0;     // power of ten of the first digit
};

ExactDecimal Expand(long double value) {
  int e2 = 0;
  const long double fraction = std::frexp(std::fabs(value), &e2);
  std::uint64_t mantissa = std::uint64_t(std::ldexp(fraction, 64));
  e2 -= 64;
  std::vector<std::uint32_t> limbs;   // little-endian, base 10^9
  while (mantissa) {
    limbs.push_back(std::uint32_t(mantissa % 1000000000u));
    mantissa /= 1000000000u;
  }
  auto multiply = [&limbs](std::uint32_t factor) {
    std::uint64_t carry = 0;
    for (std::uint32_t& limb : limbs) {
      const std::uint64_t v = std::uint64_t(limb) * factor + carry;
      limb = std::uint32_t(v % 1000000000u);
      carry = v / 1000000000u;
    }
    while (carry) {
      limbs.push_back(std::uint32_t(carry % 1000000000u));
      carry /= 1000000000u;
    }
  };
  int decimals = 0;   // digits after the point
  for (int k = e2; k < 0; k += std::min(-k, 13)) {
    const int step = std::min(-k, 13);
    std::uint32_t power = 1;
    for (int i = 0; i < step; ++i) power *= 5;
    multiply(power);
    decimals += step;
  }
  for (int k = 0; k < e2; k += std::min(e2 - k, 29)) multiply(1u << std::min(e2 - k, 29));
  std::string text = std::to_string(limbs.back());
  for (std::size_t i = limbs.size() - 1; i-- > 0;) {
    const std::string limb = std::to_string(limbs[i]);
    text += std::string(9 - limb.size(), '0') + limb;
  }
  ExactDecimal d;
  d.exponent = int(text.size()) - 1 - decimals;
  d.digits = text.substr(0, text.find_last_not_of('0') + 1);
  return d;
}

// Rounds to 15 significant digits, halves away from zero, and drops trailing zeros.
ExactDecimal Round15(ExactDecimal d) {
  if (d.digits.size() > 15) {
    const bool up = d.digits[15] >= '5';
    d.digits.resize(15);
    if (up) {
      int i = 14;
      while (i >= 0 && d.digits[std::size_t(i)] == '9') d.digits[std::size_t(i--)] = '0';
      if (i < 0) {
        d.digits = "1";
        ++d.exponent;
      } else {
        ++d.digits[std::size_t(i)];
      }
    }
  }
  d.digits.erase(d.digits.find_last_not_of('0') + 1);
  return d;
}

// Reads a general number text back as its digits and the power of ten of the first one.
ExactDecimal Parse(const std::string& text) {
  ExactDecimal d;
  const std::size_t e = text.find('E');
  const std::string mantissa = text.substr(text[0] == '-', e - (text[0] == '-'));
  const std::size_t mark = mantissa.find(',');
  const std::string whole = mantissa.substr(0, mark);
  std::string all = mark == std::string::npos ? whole : whole + mantissa.substr(mark + 1);
  const std::size_t first = all.find_first_not_of('0');
  d.digits = all.substr(first);
  d.digits.erase(d.digits.find_last_not_of('0') + 1);
  d.exponent = int(whole.size()) - 1 - int(first);
  if (e != std::string::npos) d.exponent += std::stoi(text.substr(e + 1));
  return d;
}

TEST_F(NumberText, GeneralNumberMatchesAnExactExpansion) {
  std::mt19937_64 random(20261216);
  std::uniform_int_distribution<int> narrow(-80, 80), wide(-16000, 16000);
  int checked = 0;
  auto check = [&checked](long double value) {
    if (value == 0 || !std::isfinite(value)) return;
    const ExactDecimal expected = Round15(Expand(value));
    const std::string text = GeneralNumber(value);
    const ExactDecimal got = Parse(text);
    ASSERT_EQ(got.digits, expected.digits) << text;
    ASSERT_EQ(got.exponent, expected.exponent) << text;
    ASSERT_EQ(text[0] == '-', value < 0) << text;
    ++checked;
  };
  for (int i = 0; i < 20000; ++i) {
    // Long doubles with all 64 bits of mantissa, and doubles, as the secant step keeps them.
    const long double mantissa = std::ldexp((long double)(random() | (1ull << 63)), -64);
    check((i & 1 ? -1 : 1) * std::ldexp(mantissa, narrow(random)));
    std::uint64_t bits = random();
    double d;
    std::memcpy(&d, &bits, sizeof d);
    if (std::fabs(d) > 1e-60 && std::fabs(d) < 1e60) check(d);
    // Values whose 16th digit is a 5 followed by few other digits.
    check(std::ldexp((long double)(random() >> 40 | 1), -narrow(random) / 4));
  }
  for (int i = 0; i < 60; ++i)
    check(std::ldexp((long double)(random() | (1ull << 63)), wide(random)));
  EXPECT_GT(checked, 40000);
}

const char kTable[] = "### ### ##0.### ### ### ###";

TEST_F(NumberText, TablePattern) {
  const std::pair<long double, const char*> cases[] = {
      {5, "  5   "},
      {-0.5L, "-  0,5   "},
      {1234567.891L, "1 234 567,891   "},
      {0.0001234L, "  0,000 123 4 "},
      {1, "  1   "},
      {-2, "-  2   "},
      {5.0 / 3, "  1,666 666 666 667"},
      {-2.0 / 9, "-  0,222 222 222 222"},
      {19.0 / 11, "  1,727 272 727 273"},
      {-2.0 / 121, "-  0,016 528 925 62"},
      {-0.00000044, "-  0,000 000 44 "},
      {0, "  0   "},
      {-0.0000000000004L, "  0   "},         // rounds to 0: no sign
      {-0.0000000000005L, "-  0,000 000 000 001"},
      {123456789012.5L, "123456 789 012,5   "},   // surplus digits go to the first place
      {999999999.9999999999999L, "1000 000 000   "},
  };
  for (auto [value, text] : cases) EXPECT_EQ(FormatPattern(value, kTable), text) << double(value);
}

TEST_F(NumberText, ShortPatternsRoundHalfUpAfterEighteenDigits) {
  struct Case {
    long double value;
    const char* pattern;
    const char* text;
  };
  const Case cases[] = {
      {2.5L, "0", "3"},
      {0.5L, "0", "1"},
      {0.4L, "0", "0"},
      {90, "0", "90"},
      {1e20L, "0", "100000000000000000000"},
      {1.25L, "0.#", "1,3"},
      {0.05L, "0.#", "0,1"},
      {0.04L, "0.#", "0"},
      {-0.04L, "0.#", "0"},
      {3, "0.##", "3"},
      {1.005L, "0.##", "1,01"},       // 1,00499999999999999996 is 1,005 with 18 digits
      {0.1234567L, "0.#######", "0,1234567"},
      {0.12345675L, "0.#######", "0,1234568"},
      {3.6666L, "0.###", "3,667"},
      {-0.2222L, "0.###", "-0,222"},
      {-0.0004L, "0.###", "0"},
      {-0.0005L, "0.###", "-0,001"},
      {9.9996L, "0.###", "10"},
      {5.0 / 3, "0.######", "1,666667"},
      {-2.0 / 9, "0.######", "-0,222222"},
      {std::numeric_limits<long double>::quiet_NaN(), "0.#", "NAN"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FormatPattern(c.value, c.pattern), c.text) << double(c.value) << " " << c.pattern;
  SetDecimalMark('.');
  EXPECT_EQ(FormatPattern(1.5L, "0.#"), "1.5");
  EXPECT_EQ(FormatPattern(-0.5L, kTable), "-  0.5   ");
}

// The window toolkit takes the C library's locale from the environment, so in German settings
// the C library writes and reads a decimal comma; the texts must not change with it.
TEST_F(NumberText, TextsDoNotDependOnTheCLibraryLocale) {
  const std::string before = std::setlocale(LC_NUMERIC, nullptr);
  const char* comma = nullptr;
  for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE", "de_DE@euro", "fr_FR.UTF-8",
                           "fr_FR.utf8", "fr_FR"}) {
    if (std::setlocale(LC_NUMERIC, name) && std::strcmp(std::localeconv()->decimal_point, ",") == 0) {
      comma = name;
      break;
    }
  }
  if (!comma) {
    std::setlocale(LC_NUMERIC, before.c_str());
    GTEST_SKIP() << "no locale with a decimal comma is installed";
  }
  EXPECT_EQ(GeneralNumber(1.5L), "1,5");
  EXPECT_EQ(GeneralNumber(-0.000001L), "-1E-6");
  EXPECT_EQ(GeneralNumber(2.5e20L), "2,5E20");
  EXPECT_EQ(FormatPattern(2.5L, "0.#"), "2,5");
  EXPECT_EQ(FormatPattern(1234567.891L, kTable), "1 234 567,891   ");
  LastError.clear();
  EXPECT_EQ(TermValue("ln(0,5-1)", 0), 0);
  EXPECT_EQ(LastError, "Logarithmus von -0,5");
  EXPECT_EQ(TermValue("0,12345678901234567890123", 0), 0.12345678901234567890123L);
  std::setlocale(LC_NUMERIC, before.c_str());
}

}  // namespace
