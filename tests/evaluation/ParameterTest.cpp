// A parameter letter bound as a symbol: the same values as the number written in, only while
// bound, only on the thread that bound it.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <thread>

#include "evaluation/Exact.h"
#include "evaluation/mathVell.h"

namespace {

using namespace term;

// The term with every lone letter `name` replaced by "(value)".
std::string WrittenIn(const std::string& term, char name, const std::string& value) {
  std::string out;
  for (std::size_t i = 0; i < term.size(); ++i) {
    const bool before = i > 0 && std::isalpha(static_cast<unsigned char>(term[i - 1]));
    const bool after = i + 1 < term.size() && std::isalpha(static_cast<unsigned char>(term[i + 1]));
    if (term[i] == name && !before && !after)
      out += "(" + value + ")";
    else
      out += term[i];
  }
  return out;
}

TEST(Parameter, BoundValueIsTheNumberWrittenIn) {
  SetDecimalMark(',');
  const char* terms[] = {"t",          "x^3-t*x",       "t*x^2+1",   "x+t",      "t+x",
                         "2*t",        "t^2-x",         "x^t",       "(x-t)/(x+t)", "sin(t*x)",
                         "-t*x",       "x/t",           "wur(x-t)",  "t:x",      "abs(x-t)+t*t*t",
                         "x^2-2*t*x",  "1/(x-t)",       "t^(x)",     "ln(t)*x",  "x*t+t/2-(t)"};
  struct V { long double value; const char* text; };
  const V values[] = {{3, "3"}, {-2, "-2"}, {1.5L, "1,5"}, {0, "0"}, {0.25L, "0,25"}};
  const long double xs[] = {-2.5L, -1, 0, 0.7L, 3};
  for (const V& v : values) {
    for (const char* term : terms) {
      const std::string written = WrittenIn(term, 't', v.text);
      for (long double x : xs) {
        LastError.clear();
        const long double expected = TermValue(written, x);
        const bool failed = !LastError.empty();
        ParameterScope bound({'t', v.value});
        LastError.clear();
        const long double got = TermValue(term, x);
        EXPECT_EQ(got, expected) << term << " t=" << v.text << " x=" << double(x);
        EXPECT_EQ(!LastError.empty(), failed) << term << " t=" << v.text << " x=" << double(x);
        // The derivatives by the symbol: what they are for the number written in.
        const PointJet a = JetAt(Cached(term), x), b = JetAt(*Parse(written), x);
        EXPECT_EQ(a.ok, b.ok) << term;
        if (a.ok && b.ok) {
          EXPECT_EQ(a.f, b.f) << term;
          EXPECT_EQ(a.d1ok, b.d1ok) << term;
          if (a.d1ok && b.d1ok) {
            EXPECT_EQ(a.d1, b.d1) << term;
          }
        }
      }
    }
  }
}

TEST(Parameter, UnboundLetterMeansWhatItAlwaysMeant) {
  SetDecimalMark(',');
  // Read bound first, so that a cache keyed by the text alone would answer wrongly.
  {
    ParameterScope bound({'t', 3});
    EXPECT_EQ(TermValue("x^3-t*x", 2), 2.0L);   // 8 - 3*2
  }
  EXPECT_EQ(BoundParameter(), ParameterBinding{});
  LastError.clear();
  EXPECT_EQ(TermValue("x^3-t*x", 2), 8.0L);   // t is 0 with a syntax message
  EXPECT_EQ(LastError, "Syntaxf. in t");
  LastError.clear();
  EXPECT_EQ(TermNumber("t"), 0.0L);
  EXPECT_EQ(LastError, "Syntaxf. in t");
}

TEST(Parameter, OnlyTheLoneLetterIsTheSymbol) {
  SetDecimalMark(',');
  struct C { char name; const char* term; long double x; long double value; const char* message; };
  const long double t1 = TermValue("tan(1)", 0);
  const C cases[] = {
      {'t', "tan(x)", 1, t1, ""},          // a function name keeps its meaning
      {'t', "tanx+t", 1, t1 + 2, ""},
      {'a', "abs(x)*a", -1, 2, ""},
      {'a', "at", 0, 0, "Syntaxf. in at"},  // two letters are no symbol
      {'P', "Pi+P", 0, 3.141592653589793238462643383279502884L + 2, ""},
      {'e', "2e3+e", 0, 2002, ""},          // inside a number "e" is the exponent
      {'t', "T", 0, 0, "Syntaxf. in T"},    // case-sensitive as every name
      {'t', "x", 5, 5, ""},
  };
  for (const C& c : cases) {
    ParameterScope bound({c.name, 2});
    LastError.clear();
    EXPECT_EQ(TermValue(c.term, c.x), c.value) << c.term;
    EXPECT_EQ(LastError, c.message) << c.term;
  }
}

TEST(Parameter, NamesThatCannotBeBound) {
  for (char c : {'x', '1', '_', ' ', '\0', '('}) {
    BindParameter({c, 2});
    EXPECT_EQ(BoundParameter(), ParameterBinding{}) << int(c);
  }
  BindParameter({'t', std::nanl("")});
  EXPECT_EQ(BoundParameter(), ParameterBinding{});
  BindParameter({'t', HUGE_VALL});
  EXPECT_EQ(BoundParameter(), ParameterBinding{});
  EXPECT_TRUE(IsParameterName('a') && IsParameterName('Z') && IsParameterName('t'));
}

TEST(Parameter, EachThreadHasItsOwnBinding) {
  SetDecimalMark(',');
  ParameterScope bound({'t', 3});
  long double other = -1, otherBound = -1;
  std::string message;
  std::thread([&] {
    LastError.clear();
    other = TermValue("t*x", 2);
    message = LastError;
    ParameterScope inner({'t', 5});
    otherBound = TermValue("t*x", 2);
  }).join();
  EXPECT_EQ(other, 0.0L);
  EXPECT_EQ(message, "Syntaxf. in t");
  EXPECT_EQ(otherBound, 10.0L);
  EXPECT_EQ(TermValue("t*x", 2), 6.0L);
  {
    ParameterScope inner({'a', 1});
    EXPECT_EQ(BoundParameter().name, 'a');
  }
  EXPECT_EQ(BoundParameter(), (ParameterBinding{'t', 3}));
}

TEST(Parameter, EnclosureAndDerivativesOfAFamilyMember) {
  SetDecimalMark(',');
  // f_t(x) = x^3 - t*x at t = 3: f(1) = -2, f'(1) = 3 - 3 = 0, f''(1) = 6.
  ParameterScope bound({'t', 3});
  const ParsedTerm& f = Cached("x^3-t*x");
  const PointJet j = JetAt(f, 1);
  ASSERT_TRUE(j.ok && j.d1ok && j.d2ok);
  EXPECT_EQ(j.f, -2.0L);
  EXPECT_EQ(j.d1, 0.0L);
  EXPECT_EQ(j.d2, 6.0L);
  const BoxJet b = JetOver(f, {0.5L, 1.5L});
  ASSERT_TRUE(b.smooth);
  // f' = 3x^2 - 3 runs from -2,25 to 3,75 over the box.
  EXPECT_LE(b.d1.lo, -2.25L);
  EXPECT_GE(b.d1.hi, 3.75L);
  EXPECT_GT(b.d1.lo, -10.0L);
  // A divisor that holds only the parameter does not move with x: no break.
  EXPECT_TRUE(BreakSources(Cached("x/t")).empty());
  EXPECT_EQ(BreakSources(Cached("t/x")).size(), 1u);
}

}  // namespace
