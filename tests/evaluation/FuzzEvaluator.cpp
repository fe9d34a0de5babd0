// libFuzzer target: any bytes as a term or a plot line. Besides crashes and sanitizer reports
// it stops at a value or message that differs from the literal transcription of the rules,
// at a non-finite value, and at a general number text that does not read back.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "evaluation/NumberText.h"
#include "evaluation/ReferenceEval.h"
#include "evaluation/mathVell.h"
#include "rendering/PlotLine.h"

namespace {

void Fail(const char* what, const std::string& term, const std::string& detail) {
  std::fprintf(stderr, "%s for term of %zu bytes: %s\n", what, term.size(), detail.c_str());
  std::abort();
}

bool Same(long double a, long double b) { return a == b && std::signbit(a) == std::signbit(b); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  static const long double xs[] = {0, 2, -1.5L, 1e-6L, 8, 3e4000L, 1e-4950L, HUGE_VALL};
  SetDecimalMark(data[0] & 1 ? '.' : ',');
  const long double x = xs[(data[0] >> 1) % (sizeof xs / sizeof xs[0])];
  const std::string term(reinterpret_cast<const char*>(data) + 1, size - 1);

  // Short inputs stay below the nesting and length limits, which the rules do not know.
  LastError.clear();
  const long double value = TermValue(term, x);
  const std::string message = LastError;
  if (!std::isfinite(value)) Fail("non-finite value", term, message);
  LastError.clear();
  const long double expected = ReferenceTermValue(term, x);
  if (term.size() < std::size_t(kMaxNesting) &&
      (!Same(value, expected) || LastError != message))
    Fail("differs from the rules", term, message + " / " + LastError);

  if (std::fabs(value) >= 1e-4L && std::fabs(value) < 1e15L) {
    const std::string text = GeneralNumber(value);
    const long double back = TermNumber(text);
    if (!(std::fabs(back - value) <= std::fabs(value) * 1e-14L))
      Fail("general number does not read back", term, text);
  }
  FormatPattern(value, "### ### ##0.### ### ### ###");
  FormatPattern(value, "0.###");

  const long double slope = TermSlope(term, x);
  if (!std::isfinite(slope)) Fail("non-finite slope", term, LastError);

  std::string part;
  long double lower, upper;
  SplitInterval(term, part, lower, upper);
  RewriteTerm(part);
  if (IsCircleLine(part)) ReadCircle(part);
  if (IsSegmentLine(part)) ReadSegment(part);
  for (int n = 0; n < 7; ++n) WordAt(term, n);
  return 0;
}
