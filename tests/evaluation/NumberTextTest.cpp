// The general number format and the pattern writer.
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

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
