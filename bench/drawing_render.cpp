// Times the renderer's work of one drawing command on a 1920 x 1080 image: the black fill, then
// every DrawGraph call the command makes (derivative first, red; the first list line light blue).
// The "NoCanvas" rows run the same calls against a canvas that paints nothing, which leaves the
// evaluator's share.
//   ./build/bench/drawing_render
#include "evaluation/mathVell.h"
#include "platform/QtCanvas.h"
#include "rendering/Renderer.h"

#include <QImage>
#include <benchmark/benchmark.h>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 1920, kHeight = 1080;

// Leaves DrawGraph all its computing but gives the results nowhere to go, so the difference to the
// image rows is the cost of painting.
class NoCanvas : public TCanvas {
public:
    void TextOut(int, int, const std::string&) override {}
    void Ellipse(int, int, int, int) override {}
    void Rectangle(int, int, int, int) override {}
protected:
    void DoLineTo(int, int, int, int) override {}
};

// Gives 1 + 50 * 3 = 151 lines: the curve, then for each step a secant, a circle at (x, 0) and an
// upright stroke from there to y. The changing digits stay six long, as 666666 + 977 * 49 =
// 714539, so the texts hardly vary in length.
std::vector<std::string> SecantRun()
{
    std::vector<std::string> lines = {"x^2 - 3"};
    for (int i = 0; i < 50; ++i) {
        const std::string x = "1," + std::to_string(666666 + 977 * i) + "6666667";
        const std::string y = "-0," + std::to_string(222222 + 331 * i) + "222222";
        // For i = 4 the text is "3,4*(x-(1))+(0)  [1 ; 1,6705746666667]"; the remainders vary
        // slope, foot and offset from step to step.
        lines.push_back(std::to_string(2 + i % 3) + "," + std::to_string(i) + "*(x-(" +
                        std::to_string(1 + i % 2) + "))+(" + std::to_string(i % 4) + ")  [1 ; " + x + "]");
        lines.push_back("Kreis " + x + "  0 1/20");
        lines.push_back("Strecke " + x + "  0 " + x + "  " + y);
    }
    return lines;
}

void Command(TCanvas& canvas, const std::vector<std::string>& lines, bool derivatives)
{
    // The brush must be set before the rectangle it fills. The fill also wipes out the previous
    // round, since all rounds share one canvas.
    canvas.SetBrushColor(clBlack);
    canvas.Rectangle(0, 0, kWidth, kHeight);
    const ScaleTexts texts;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // Drawn before its curve, so that the curve lies on top where the two meet.
        if (derivatives)
            DrawGraph(true, lines[i], canvas, TPenStyle::psSolid, 1, clRed, 0, kHeight, kWidth, 50,
                      false, texts);
        // A single line stays white; with seven lines the first is light blue and the other six
        // are white.
        const TColor color = lines.size() > 1 && i == 0 ? clLightBlue : clWhite;
        DrawGraph(false, lines[i], canvas, TPenStyle::psSolid, 1, color, 0, kHeight, kWidth, 50,
                  false, texts);
    }
}

void OnImage(benchmark::State& state, const std::vector<std::string>& lines, bool derivatives)
{
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    TQtCanvas canvas(&image);
    for (auto _ : state) {
        Command(canvas, lines, derivatives);
        // Inside the loop, so that ending the painting counts towards each round's time.
        canvas.End();
    }
    // Makes the compiler treat the pixels as used.
    benchmark::DoNotOptimize(image.constBits());
}

void OnNoCanvas(benchmark::State& state, const std::vector<std::string>& lines, bool derivatives)
{
    NoCanvas canvas;
    for (auto _ : state)
        Command(canvas, lines, derivatives);
}

const std::vector<std::string> kDefault = {"1/3*x^3-3*x"};
const std::vector<std::string> kSeven = {"x", "x^2", "x^3", "x^4", "x^5", "1/x", "1/x^2"};

void BM_DefaultTerm(benchmark::State& s) { OnImage(s, kDefault, false); }
void BM_SevenLinesWithDerivatives(benchmark::State& s) { OnImage(s, kSeven, true); }
// The texts are built as an argument, before the timed loop starts, so composing them costs the
// measurement nothing.
void BM_SecantRunOf150Lines(benchmark::State& s) { OnImage(s, SecantRun(), false); }
void BM_DefaultTerm_NoCanvas(benchmark::State& s) { OnNoCanvas(s, kDefault, false); }
void BM_SevenLinesWithDerivatives_NoCanvas(benchmark::State& s) { OnNoCanvas(s, kSeven, true); }
void BM_SecantRunOf150Lines_NoCanvas(benchmark::State& s) { OnNoCanvas(s, SecantRun(), false); }

BENCHMARK(BM_DefaultTerm)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SevenLinesWithDerivatives)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SecantRunOf150Lines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DefaultTerm_NoCanvas)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SevenLinesWithDerivatives_NoCanvas)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SecantRunOf150Lines_NoCanvas)->Unit(benchmark::kMillisecond);

} // namespace
