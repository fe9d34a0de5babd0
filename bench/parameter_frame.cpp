// Times one frame while the parameter's slider is dragged: the value steps on by a tenth, the
// picture of "Beispiel Liste"'s seven lines, each with the parameter t, is drawn at
// 1920 x 1080 ("Alle", with and without "Auch Ableitung"), and the special points of the first
// line are found as the points window finds them. The points window does its share beside the
// drawing; here both run one after the other, so a frame is at most this long.
//   ./build/bench/bench_parameter_frame
#include "analysis/SpecialPoints.h"
#include "evaluation/mathVell.h"
#include "platform/QtCanvas.h"
#include "rendering/Picture.h"

#include <QImage>
#include <benchmark/benchmark.h>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 1920, kHeight = 1080;

const std::vector<std::string> kSeven = {"x^3-t*x", "t*x", "x^2-t", "x^4-t*x^2", "x^5-t*x^3", "t/x", "t/x^2"};

void Frame(benchmark::State& state, bool derivatives, bool points)
{
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    TQtCanvas canvas(&image);
    const ScaleTexts texts;
    PictureRequest request = MakePictureRequest(Surface::Screen, texts, kSeven, true, derivatives, false);
    SpecialPointOptions options;
    options.samples = kWidth + 1;
    int k = 0;
    std::size_t found = 0;
    for (auto _ : state) {
        // -5 ... 5 in tenths, back and forth as a dragged slider passes them.
        BindParameter({'t', -5 + (k++ % 101) * 0.1L});
        DrawPicture(canvas, request, {0, kWidth, kHeight});
        canvas.End();
        if (points)
            found += FindSpecialPointsOfLine(kSeven[0], -8, 8, options).points.size();
    }
    BindParameter({});
    benchmark::DoNotOptimize(found);
    benchmark::DoNotOptimize(image.constBits());
    state.counters["frames/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_SevenLinesWithParameter(benchmark::State& s) { Frame(s, false, false); }
void BM_SevenLinesWithParameterAndPoints(benchmark::State& s) { Frame(s, false, true); }
void BM_SevenLinesWithDerivativesParameterAndPoints(benchmark::State& s) { Frame(s, true, true); }

BENCHMARK(BM_SevenLinesWithParameter)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SevenLinesWithParameterAndPoints)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SevenLinesWithDerivativesParameterAndPoints)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
