// libFuzzer target. The first byte chooses what the rest is:
//   high nibble 0-3 (and above 9): a term or a plot line for the evaluator; besides crashes and
//     sanitizer reports it stops at a value or message of the parsed term that differs from
//     the text walker's (bit for bit, any length), or from the literal transcription of the
//     rules, at a value or failure of the exact derivatives' pass that differs from it, at a
//     non-finite value, and at a general number text that does not read back;
//   4: the bytes of a list file: decoding, encoding and line ends must round-trip;
//   5: code page 1252 bytes or UTF-8: the conversions must round-trip where defined;
//   6: "LEx\nLEy\nx0\ny0\nplot line" for DrawGraph on a recording canvas: no text with NAN
//     or INF, every operation inside the int range (the sanitizer checks each conversion);
//   7: "term\nx1\nx2" for two secant steps: no NAN or INF in any text they write, and plot
//     lines of the right kinds;
//   8: "term\nLEx\nx0" for the special points over the picture's x-range: in order, inside
//     the range, each y the term's value there, no NAN or INF in their texts, LastError kept;
//   9: "term\nvon\nbis\nSchritt" for the table of values: rows in steps from von, each value
//     the term's, no NAN or INF in the table's texts, LastError kept.
// The low bits of the first byte pick the decimal mark, x and the flags.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "analysis/SpecialPoints.h"
#include "analysis/ValueTable.h"
#include "evaluation/Exact.h"
#include "evaluation/NumberText.h"
#include "evaluation/ReferenceEval.h"
#include "evaluation/TextWalker.h"
#include "evaluation/mathVell.h"
#include "platform/ListFile.h"
#include "platform/Cp1252.h"
#include "rendering/PlotLine.h"
#include "rendering/Renderer.h"
#include "secant/SecantText.h"
#include "support/RecordingCanvas.h"

namespace {

void Fail(const char* what, const std::string& term, const std::string& detail) {
  std::fprintf(stderr, "%s for term of %zu bytes: %s\n", what, term.size(), detail.c_str());
  std::abort();
}

bool Same(long double a, long double b) { return a == b && std::signbit(a) == std::signbit(b); }

// A number written for the user that is not a number.
bool NotANumberText(const std::string& text) {
  return text.find("NAN") != std::string::npos || text.find("INF") != std::string::npos ||
         text.find("nan") != std::string::npos || text.find("inf") != std::string::npos;
}

// Splits at '\n' into at most `count` fields; the last one keeps the rest.
std::vector<std::string> Fields(const std::string& text, std::size_t count) {
  std::vector<std::string> out;
  std::size_t start = 0;
  while (out.size() + 1 < count) {
    const std::size_t nl = text.find('\n', start);
    if (nl == std::string::npos) break;
    out.push_back(text.substr(start, nl - start));
    start = nl + 1;
  }
  out.push_back(text.substr(start));
  out.resize(count);
  return out;
}

void FuzzListCodec(const std::string& bytes) {
  const std::vector<std::string> lines = DecodeListLines(bytes);
  const std::string encoded = EncodeListLines(lines);
  for (const std::string& line : lines)
    if (line.find_first_of(std::string("\r\n\0", 3)) != std::string::npos)
      Fail("a decoded line holds a line end or NUL", bytes, line);
  if (DecodeListLines(encoded) != lines) Fail("encoded lines decode differently", bytes, encoded);
  if (EncodeListLines(DecodeListLines(encoded)) != encoded) Fail("encoding is not stable", bytes, encoded);
  // The normalized text is the encoded one, but for the line end that a last line may lack.
  std::string normalized = NormalizeLineEnds(bytes);
  if (DecodeListLines(normalized) != lines) Fail("normalized text decodes differently", bytes, normalized);
  if (!normalized.empty() && normalized.back() != '\n') normalized += "\r\n";
  if (normalized != encoded) Fail("normalized and encoded texts differ", bytes, normalized);
  if (NormalizeLineEnds(normalized) != normalized) Fail("normalizing is not stable", bytes, normalized);
}

void FuzzCodePage(const std::string& bytes) {
  // Every byte has a character, so bytes -> UTF-8 -> bytes is the identity.
  const std::string utf8 = Cp1252ToUtf8(bytes);
  if (Utf8ToCp1252(utf8) != bytes) Fail("code page 1252 does not round-trip", bytes, utf8);
  for (unsigned char b : bytes)
    if (UnicodeToCp1252(Cp1252ToUnicode(b)) != b) Fail("a byte does not round-trip", bytes, std::to_string(b));
  // Any bytes as UTF-8: what comes out is code page 1252 and stays as it is from then on.
  const std::string once = Utf8ToCp1252(bytes);
  if (Utf8ToCp1252(Cp1252ToUtf8(once)) != once) Fail("converted text changes again", bytes, once);
}

void FuzzDrawing(std::uint8_t flags, const std::string& text) {
  const std::vector<std::string> f = Fields(text, 5);
  ScaleTexts scale;
  scale.LEx = f[0];
  scale.LEy = f[1];
  scale.x0 = f[2];
  scale.y0 = f[3];
  scale.term = f[4];
  RecordingCanvas canvas;
  const int steps = flags & 4 ? 50 : 1 + (flags >> 1 & 1) * 4;
  DrawGraph(flags & 2, f[4], canvas, TPenStyle::psSolid, 1, clBlack, 0, 768, 1024, steps,
            flags & 8, scale);
  // Labels only: the caption "f(x)=" quotes the term, which may say anything.
  for (const CanvasOp& op : canvas.ops)
    if (op.kind == CanvasOp::TextOut && op.text.rfind("f(x)=", 0) != 0 && NotANumberText(op.text))
      Fail("a label is not a number", text, op.text);
}

void FuzzSecantStep(std::uint8_t flags, const std::string& text) {
  const std::vector<std::string> f = Fields(text, 3);
  double x1, x2;
  try {
    x1 = StoreDouble(TermNumber(f[1]));
    x2 = StoreDouble(TermNumber(f[2]));
  } catch (const StepFault&) {
    return;
  }
  std::string memo;
  for (int step = 0; step < 2; ++step) {
    const SecantStepResult r = SecantStep(f[0], x1, x2, flags & 2, flags & 4, memo);
    if (NotANumberText(r.memo)) Fail("the table shows no number", text, r.memo);
    if (r.outcome == SecantStepResult::Outcome::Fault) {
      if (r.fault.empty() || !r.plotLines.empty()) Fail("a fault without its message", text, r.fault);
      return;
    }
    if (r.outcome == SecantStepResult::Outcome::Root) return;
    if (r.plotLines.size() != 3 || !IsCircleLine(r.plotLines[1]) || !IsSegmentLine(r.plotLines[2]))
      Fail("the step's plot lines are not secant, dot and drop", text, r.memo);
    for (const std::string& t : {r.exm, r.eym, r.plotLines[0], r.plotLines[1], r.plotLines[2]})
      if (NotANumberText(t)) Fail("a step's text shows no number", text, t);
    if (!BeginsWithTableHeader(r.memo)) Fail("the table lost its header", text, r.memo);
    memo = r.memo;
    x1 = r.nextX1;
    x2 = r.nextX2;
  }
}

// The analysis evaluates a term thousands of times. Short terms with exponents of one digit
// keep each input fast: a larger exponent costs up to 1e5 multiplications per evaluation.
bool CheapToAnalyse(const std::string& term) {
  if (term.size() > 64) return false;
  std::string t;
  for (char c : term)
    if (c != ' ') t += c;
  for (std::size_t i = t.find('^'); i != std::string::npos; i = t.find('^', i + 1))
    if (i + 1 >= t.size() || t[i + 1] < '0' || t[i + 1] > '9' ||
        (i + 2 < t.size() && ((t[i + 2] >= '0' && t[i + 2] <= '9') || t[i + 2] == ',' || t[i + 2] == '.')))
      return false;
  return true;
}

const char kKeptError[] = "kept";

void FuzzSpecialPoints(std::uint8_t flags, const std::string& text) {
  const std::vector<std::string> f = Fields(text, 3);
  if (!CheapToAnalyse(f[0])) return;
  static const int kSamples[] = {3, 9, 33, 129};
  SpecialPointOptions options;
  options.samples = kSamples[flags >> 1 & 3];
  // A plot line with its interval and few points allowed (so that lists are cut), or the term.
  const bool line = flags & 8;
  options.maxPoints = line ? 3 : 200;
  LastError = kKeptError;
  const XRange range = PictureXRange(f[1], f[2]);
  if (LastError != kKeptError) Fail("the picture's range changed LastError", text, LastError);
  if (!(range.from <= range.to)) Fail("the picture's range is reversed", text, "");
  const SpecialPointList list = line ? FindSpecialPointsOfLine(f[0], range.from, range.to, options)
                                     : FindSpecialPointList(f[0], range.from, range.to, options);
  if (LastError != kKeptError) Fail("the special points changed LastError", text, LastError);
  if (list.points.size() > options.maxPoints) Fail("more points than allowed", text, "");
  const std::string term = line ? CurveTerm(f[0]) : f[0];
  const SpecialPoint* previous = nullptr;
  for (std::size_t i = 0; i < list.points.size(); ++i) {
    const SpecialPoint& p = list.points[i];
    const std::string shown = PointLine(p);
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || NotANumberText(shown))
      Fail("a point is not a number", text, shown);
    if (p.x < range.from || p.x > range.to) Fail("a point outside the range", text, shown);
    // Points a rounding apart (1e-9 of the place or of a sixteenth of the range) stand in the
    // order of their kinds.
    const long double apart = 8e-9L * std::max(fabsl(p.x), range.to / 16 - range.from / 16);
    if (p.kind == PointKind::YIntercept ? i != 0 || p.x != 0 : previous && p.x < previous->x - apart)
      Fail("the points are out of order", text, shown);
    if (p.kind != PointKind::YIntercept) previous = &p;
    LastError.clear();
    const long double y = TermValue(term, p.x);
    if (!LastError.empty()) Fail("a point where the term cannot be computed", text, shown + " " + LastError);
    if (p.kind == PointKind::Zero ? p.y != 0 : !Same(p.y, y)) Fail("a point's y is not the term's value", text, shown);
  }
  LastError.clear();
}

void FuzzValueTable(const std::string& text) {
  const std::vector<std::string> f = Fields(text, 4);
  if (!CheapToAnalyse(f[0])) return;
  // Tables of up to 256 rows; the longest have their own test.
  long double from = TermNumber(f[1]), to = TermNumber(f[2]), step = TermNumber(f[3]);
  if (step > 0 && to >= from && !((to - from) / step <= 256)) return;
  LastError = kKeptError;
  const ValueTable table = MakeValueTable(f[0], f[1], f[2], f[3]);
  if (LastError != kKeptError) Fail("the table changed LastError", text, LastError);
  if (table.rows.empty() == table.message.empty()) Fail("rows and a message, or neither", text, table.message);
  for (std::size_t i = 0; i < table.rows.size(); ++i) {
    const ValueRow& r = table.rows[i];
    if (!Same(r.x, from + step * static_cast<long double>(i))) Fail("a row's x is not von plus steps", text, "");
    if (r.x - from > (to - from) * (1 + 1e-11L) + 1e-8L * step) Fail("a row beyond bis", text, "");
    LastError.clear();
    const long double value = TermValue(f[0], r.x);
    if (r.valueOk != (LastError.empty() && std::isfinite(value)) || (r.valueOk && !Same(r.value, value)))
      Fail("a row's value is not the term's", text, "");
    if (!r.valueOk && r.error.empty()) Fail("a missing value without its message", text, "");
  }
  // The numbers only: a row's message may quote the term.
  ValueTable numbers = table;
  for (ValueRow& r : numbers.rows) r.error.clear();
  const std::string copied = TableTabText(numbers);
  if (NotANumberText(copied)) Fail("the copied table holds no number", text, copied);
  // The window shows the same numbers, also beyond the range of a double.
  for (const std::string& line : TableLines(numbers))
    if (NotANumberText(line)) Fail("the table shows no number", text, line);
  LastError.clear();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  static const long double xs[] = {0, 2, -1.5L, 1e-6L, 8, 3e4000L, 1e-4950L, HUGE_VALL};
  SetDecimalMark(data[0] & 1 ? '.' : ',');
  const long double x = xs[(data[0] >> 1) % (sizeof xs / sizeof xs[0])];
  const std::string term(reinterpret_cast<const char*>(data) + 1, size - 1);
  switch (data[0] >> 4) {
    case 4: FuzzListCodec(term); return 0;
    case 5: FuzzCodePage(term); return 0;
    case 6: FuzzDrawing(data[0], term); return 0;
    case 7: FuzzSecantStep(data[0], term); return 0;
    case 8: FuzzSpecialPoints(data[0], term); return 0;
    case 9: FuzzValueTable(term); return 0;
    default: break;
  }

  // Short inputs stay below the nesting and length limits, which the rules do not know.
  LastError.clear();
  const long double value = TermValue(term, x);
  const std::string message = LastError;
  if (!std::isfinite(value)) Fail("non-finite value", term, message);
  // The parsed term (here from the cache's second look) against the walk over the text.
  LastError.clear();
  const long double walked = WalkerTermValue(term, x);
  if (!Same(value, walked) || LastError != message)
    Fail("parsed term differs from the text walker", term, message + " / " + LastError);
  // The derivatives' pass over the code fails exactly where the value leaves a message.
  if (std::isfinite(x)) {
    const term::PointJet jet = term::JetAt(*term::Parse(term), x);
    if (jet.ok != message.empty() || (jet.ok && !Same(jet.f, value)))
      Fail("the derivatives' value differs from the evaluator's", term, message);
  }
  LastError.clear();
  const long double again = TermValue(term, -x);
  const std::string againMessage = LastError;
  LastError.clear();
  if (!Same(again, WalkerTermValue(term, -x)) || LastError != againMessage)
    Fail("parsed term differs from the text walker at -x", term, againMessage + " / " + LastError);
  // The transcription copies every subterm: on long terms it would take the fuzzer's time.
  if (term.size() < std::size_t(kMaxNesting)) {
    LastError.clear();
    const long double expected = ReferenceTermValue(term, x);
    if (!Same(value, expected) || LastError != message)
      Fail("differs from the rules", term, message + " / " + LastError);
  }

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
