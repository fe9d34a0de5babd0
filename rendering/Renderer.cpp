/*
 * Draws one plot line in a fixed order: the line is split, the scale read and the term rewritten,
 * then either a dot or a segment ends the call, or grid, curve and caption follow. Sampling and
 * drawing are separate passes joined by a plain list of values, so SampleGraphLine can evaluate a
 * curve before DrawGraphLine draws it. Both passes must step through the same positions and skip
 * the same ones, or values and positions drift apart. Evaluation messages travel through the
 * shared LastError, which is why its saving and setting are placed with care.
 */
#include "rendering/Renderer.h"

#include "evaluation/NumberText.h"
#include "evaluation/mathVell.h"
#include "rendering/PlotLine.h"

#include <climits>
#include <cmath>

namespace {

// MapX and MapY saturate far outside int, so a pixel has to pass this test before it is cast.
bool FitsInt(long long v) { return v >= INT_MIN && v <= INT_MAX; }

// The values one call works with; the nested operations read them.
struct DrawFrame : PictureScale {
    std::string term;
    long double lower = -kNoBound, upper = kNoBound;
    TCanvas* canvas = nullptr;
    int left = 0, height = 0, width = 0;

    // Goes from centimetres to x, evaluates, and returns to centimetres. With two units per
    // centimetre and the origin in the centre, t = 1 means x = 2; a value of 4 then lies at height
    // 2.
    long double CurveY(long double t) const { return PositionOfY(TermValue(term, XAt(t))); }
    long double SlopeY(long double t) const { return PositionOfY(TermSlope(term, XAt(t))); }
    long long PixelX(long double t) const { return MapX(width, t) + left; }
    long long PixelY(long double y) const { return MapY(height, y); }
};

void DrawCircle(const DrawFrame& f)
{
    const CircleWords c = ReadCircle(f.term);
    const long double cx = f.PositionOfX(c.x);
    const long double cy = f.PositionOfY(c.y);
    // The radius is added to positions, so it counts in centimetres and zooming leaves the dot's
    // size alone: 0.1 on an 800 pixel wide picture gives a dot 10 pixels across.
    const long double r = c.r;
    f.canvas->SetBrushColor(clRed);
    const long long x1 = f.PixelX(cx - r), y1 = f.PixelY(cy - r);
    const long long x2 = f.PixelX(cx + r), y2 = f.PixelY(cy + r);
    // Beyond the canvas's coordinate range the dot cannot be on the picture: leave it out.
    if (FitsInt(x1) && FitsInt(y1) && FitsInt(x2) && FitsInt(y2))
        f.canvas->Ellipse(int(x1), int(y1), int(x2), int(y2));
}

void DrawSegment(const DrawFrame& f)
{
    const SegmentWords s = ReadSegment(f.term);
    const long long x1 = f.PixelX(f.PositionOfX(s.x1)), y1 = f.PixelY(f.PositionOfY(s.y1));
    const long long x2 = f.PixelX(f.PositionOfX(s.x2)), y2 = f.PixelY(f.PositionOfY(s.y2));
    if (FitsInt(x1) && FitsInt(y1) && FitsInt(x2) && FitsInt(y2)) {
        f.canvas->MoveTo(int(x1), int(y1));
        f.canvas->LineTo(int(x2), int(y2));
    }
}

void DrawGridAxesLabels(const DrawFrame& f)
{
    TCanvas& c = *f.canvas;
    // Widened to long long so that the products with i and j below cannot overflow int.
    const long long w = f.width, h = f.height;
    c.SetFontSize(8);
    c.SetPenStyle(TPenStyle::psDot);
    for (int i = 0; i <= 16; ++i) {
        const int x = int(i * w / 16 + f.left);
        c.MoveTo(x, 0);
        c.LineTo(x, f.height);
    }
    for (int j = 0; j <= 12; ++j) {
        const int y = int(j * h / 12);
        c.MoveTo(f.left, y);
        c.LineTo(f.left + f.width, y);
    }
    c.SetPenStyle(TPenStyle::psSolid);
    for (int j = -8; j <= 8; ++j) {
        const int x = int(f.PixelX(j));
        // Position 0 gets no label, since the x and y labels would both land on the picture's
        // centre.
        if (j != 0)
            c.TextOut(x, f.height / 2, FormatTickLabel(f.XAt(j), f.ux));
        // The axis is drawn when the origin lies exactly on a whole centimetre; with sx = 0.5 no j
        // matches.
        if (f.sx == j) {
            c.MoveTo(x, 0);
            c.LineTo(x, f.height);
        }
    }
    for (int j = -5; j <= 6; ++j) {
        const int y = int(f.PixelY(j));
        if (j != 0)
            c.TextOut(f.width / 2 + f.left, y, FormatTickLabel(f.YAt(j), f.uy));
        if (f.sy == j) {
            c.MoveTo(f.left, y);
            c.LineTo(f.left + f.width, y);
        }
    }
}

// The values the curve is drawn from, in drawing order: the start value, then each sample inside
// the interval. Kept apart from the drawing so another thread may evaluate ahead of it.
template <class Value>
std::vector<long double> SampleCurve(const DrawFrame& f, int n, Value value)
{
    // The bounds become centimetres once, so the loop can compare them with t directly.
    const long double lo = f.PositionOfX(f.lower);
    const long double hi = f.PositionOfX(f.upper);
    const long long last = 8LL * n;
    std::vector<long double> values;
    values.reserve(std::size_t(2 * last + 2));
    // The start value is taken at the left edge even if the interval excludes it; DrawCurve takes
    // it first as well.
    values.push_back(value(-8.0L));
    for (long long k = -last; k <= last; ++k) {
        // Dividing the counter instead of adding up 1/n avoids accumulated error and ends exactly
        // at 8. With n = 50, k runs from -400 to 400.
        const long double t = static_cast<long double>(k) / n;
        if (t < lo || t > hi)
            continue;
        values.push_back(value(t));
    }
    return values;
}

// Draws the curve sampled every 1/n centimetre; a NaN value counts as outside the picture.
void DrawCurve(const DrawFrame& f, int n, const std::vector<long double>& values)
{
    TCanvas& c = *f.canvas;
    const long double lo = f.PositionOfX(f.lower);
    const long double hi = f.PositionOfX(f.upper);
    std::size_t next = 0;
    // Yields 0 once the list is used up, so a short list is not read past its end.
    auto take = [&] { return next < values.size() ? values[next++] : 0.0L; };

    long double v = take();
    // `down` means that the pen stands at a usable point. The height is tested before the cast to
    // int, which also keeps NaN and infinity out.
    bool down = std::fabs(v) <= 8;
    if (down)
        c.MoveTo(int(f.PixelX(-8.0L)), int(f.PixelY(v)));
    bool first = true;

    const long long last = 8LL * n;
    for (long long k = -last; k <= last; ++k) {
        const long double t = static_cast<long double>(k) / n;
        if (t < lo || t > hi) {
            // Outside the interval no value is taken; the pen just moves along at the height of
            // the last one, so no stroke appears there.
            down = std::fabs(v) <= 6;
            if (down)
                c.MoveTo(int(f.PixelX(t)), int(f.PixelY(v)));
            continue;
        }
        v = take();
        // Written as a negation so that NaN, for which the comparison is false, lifts the pen too.
        // The limit 6 is half the picture's height in centimetres.
        if (!(std::fabs(v) <= 6)) {
            down = false;
        } else if (!down) {
            c.MoveTo(int(f.PixelX(t)), int(f.PixelY(v)));
            down = true;
        } else if (first) {
            // Happens once, when the pen is first found down at a sample. On entering an interval
            // it may still be at the start value's height, and a LineTo would draw a stray stroke
            // from there to the curve.
            c.MoveTo(int(f.PixelX(t)), int(f.PixelY(v)));
            first = false;
        } else {
            c.LineTo(int(f.PixelX(t)), int(f.PixelY(v)));
        }
    }
}

std::vector<long double> SampleFrame(const DrawFrame& f, bool derivative, int n)
{
    if (derivative)
        return SampleCurve(f, n, [&f](long double t) { return f.SlopeY(t); });
    return SampleCurve(f, n, [&f](long double t) { return f.CurveY(t); });
}

} // namespace

std::optional<CurveSamples> SampleGraphLine(bool derivative, const std::string& plotLine, int stepsPerCm,
                                            const ScaleTexts& texts)
{
    DrawFrame f;
    SplitInterval(plotLine, f.term, f.lower, f.upper);
    // Assigns the scale part alone; the term and bounds just read stay in place.
    static_cast<PictureScale&>(f) = ReadScale(texts);
    RewriteTerm(f.term);
    if (IsCircleLine(f.term) || IsSegmentLine(f.term))
        return std::nullopt;
    // LastError is emptied so that a message found afterwards must come from the sampling, then
    // the earlier text is put back.
    const std::string before = LastError;
    LastError.clear();
    CurveSamples samples;
    samples.values = SampleFrame(f, derivative, stepsPerCm > 0 ? stepsPerCm : 1);
    if (!LastError.empty())
        samples.error = LastError;
    LastError = before;
    return samples;
}

std::string FormatTickLabel(long double value, long double step)
{
    // The limits are strict: a step of exactly 1 gets "0.##". With a step of 0.5 the value -1.5 is
    // formatted as 1.5 by the same pattern.
    value = std::fabs(value);
    const char* pattern;
    if (step > 10)
        pattern = "0";
    else if (step > 1)
        pattern = "0.#";
    else if (step > 0.1L)
        pattern = "0.##";
    else if (step > 0.01L)
        pattern = "0.###";
    else if (step > 0.001L)
        pattern = "0.####";
    else if (step > 0.0001L)
        pattern = "0.#####";
    else if (step > 0.00001L)
        pattern = "0.######";
    else
        pattern = "0.#######";
    return FormatPattern(value, pattern);
}

void DrawGraph(bool derivative, const std::string& plotLine, TCanvas& canvas, TPenStyle penStyle,
               int penWidth, TColor color, int left, int height, int width, int stepsPerCm,
               bool withText, const ScaleTexts& texts)
{
    DrawGraphLine(derivative, plotLine, canvas, penStyle, penWidth, color, left, height, width, stepsPerCm,
                  withText, texts, true);
}

bool DrawGraphLine(bool derivative, const std::string& plotLine, TCanvas& canvas, TPenStyle penStyle,
                   int penWidth, TColor color, int left, int height, int width, int stepsPerCm,
                   bool withText, const ScaleTexts& texts, bool grid, const CurveSamples* samples)
{
    DrawFrame f;
    f.canvas = &canvas;
    f.left = left;
    f.height = height;
    f.width = width;
    SplitInterval(plotLine, f.term, f.lower, f.upper);

    static_cast<PictureScale&>(f) = ReadScale(texts);

    RewriteTerm(f.term);

    // The grid colour follows the curve colour: a white curve gets clGridGrey, other colours
    // clGridSilver.
    const TColor gridColor = color == clWhite ? clGridGrey : clGridSilver;
    canvas.SetFontColor(color);
    canvas.SetBrushStyle(TBrushStyle::bsClear);
    canvas.SetPenColor(gridColor);
    canvas.SetPenWidth(1);

    // Dots and segments return before the curve's pen is set, so they keep the grid's pen colour
    // and width 1. The false result tells the caller that no grid came with this line.
    if (IsCircleLine(f.term)) {
        DrawCircle(f);
        return false;
    }
    if (IsSegmentLine(f.term)) {
        DrawSegment(f);
        return false;
    }

    // A derivative leaves the grid to the call for its line, yet still returns true.
    if (!derivative && grid)
        DrawGridAxesLabels(f);

    // Set again here because the grid changed the pen style and the colour so far was the grid's.
    canvas.SetPenColor(color);
    canvas.SetFontColor(color);
    canvas.SetPenStyle(penStyle);
    canvas.SetPenWidth(penWidth);

    // Must match the step count used for the samples; SampleGraphLine replaces zero and negative
    // counts by 1 in the same way.
    const int n = stepsPerCm > 0 ? stepsPerCm : 1;
    if (samples) {
        // Set after ReadScale, so the curve's message replaces one left by the scale texts, just
        // as evaluating on the spot would.
        if (samples->error)
            LastError = *samples->error;
        DrawCurve(f, n, samples->values);
    } else {
        DrawCurve(f, n, SampleFrame(f, derivative, n));
    }

    canvas.SetFontSize(12);
    if (withText) {
        // A quarter of the width and a twentieth of the height: (200, 30) on 800 by 600, plus the
        // left offset.
        const long long x = std::llrint(width * 0.25L) + left;
        const long long y = std::llrint(height * 0.05L);
        canvas.TextOut(int(x), int(y), "f(x)=" + texts.term);
    }
    return true;
}
