// Times one step of the graph window as the user makes it: a wheel notch (or a drag move) over
// the picture, the picture drawn again and painted, with "Beispiel Liste" and "Auch Ableitung"
// (seven curves and their derivatives). The counter median_ms is the median frame.
//   ./build/bench/zoom_bench             1920 x 1080, scale 1
//   ./build/bench/zoom_bench --scale2    3840 x 2160 pixels (1920 x 1080 at scale 2); the offscreen
//                                        platform keeps the window in 1920 x 1080, so the picture
//                                        is scaled down into it as it is painted
#include "evaluation/mathVell.h"
#include "mainwindow/Unit1.h"
#include "platform/Dialogs.h"
#include "rendering/Unit2.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QWheelEvent>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstring>
#include <vector>

namespace {

void Wheel(QPoint at, int delta)
{
    QWheelEvent e(at, Form2->Image1->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                  Qt::NoScrollPhase, false);
    QApplication::sendEvent(Form2->Image1, &e);
}

void Drag(QEvent::Type type, QPoint at)
{
    QMouseEvent e(type, at, Form2->Image1->mapToGlobal(at), Qt::LeftButton,
                  type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(Form2->Image1, &e);
}

// The step's event, the drawing that follows it and the paint that shows it, as the event loop
// would run them: the drawing asks for an update of what changed, the update paints and flushes.
// The counters draw_ms and paint_ms are the medians of the two parts.
std::vector<double> drawParts, paintParts;
void Frame()
{
    QElapsedTimer clock;
    clock.start();
    Form2->DrawPendingStep();
    drawParts.push_back(double(clock.nsecsElapsed()) / 1e6);
    clock.start();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
    paintParts.push_back(double(clock.nsecsElapsed()) / 1e6);
}

double TakeMedian(std::vector<double>& values)
{
    std::sort(values.begin(), values.end());
    const double median = values.empty() ? 0 : values[values.size() / 2];
    values.clear();
    return median;
}

void Report(benchmark::State& state, std::vector<double>& frames)
{
    std::sort(frames.begin(), frames.end());
    if (!frames.empty())
        state.counters["median_ms"] = frames[frames.size() / 2];
    state.counters["draw_ms"] = TakeMedian(drawParts);
    state.counters["paint_ms"] = TakeMedian(paintParts);
    state.counters["width_px"] = Form2->Image1->Picture.width();
}

void BM_WheelStep(benchmark::State& state)
{
    std::vector<double> frames;
    QElapsedTimer clock;
    int i = 0;
    for (auto _ : state) {
        clock.start();
        // In and out in turn around a point off the centre, so that the scale stays near 1.
        Wheel({Form2->width() * 2 / 3, Form2->height() / 3}, ++i % 2 ? 120 : -120);
        Frame();
        frames.push_back(double(clock.nsecsElapsed()) / 1e6);
    }
    Report(state, frames);
}

void BM_DragStep(benchmark::State& state)
{
    std::vector<double> frames;
    QElapsedTimer clock;
    const QPoint from(Form2->width() / 2, Form2->height() / 2);
    Drag(QEvent::MouseButtonPress, from);
    int i = 0;
    for (auto _ : state) {
        clock.start();
        Drag(QEvent::MouseMove, from + QPoint(20 + (++i % 40), 15));
        Frame();
        frames.push_back(double(clock.nsecsElapsed()) / 1e6);
    }
    Drag(QEvent::MouseButtonRelease, from + QPoint(20 + (i % 40), 15));
    Form2->DrawPendingStep();
    Report(state, frames);
}

BENCHMARK(BM_WheelStep)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_DragStep)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

int main(int argc, char** argv)
{
    bool scale2 = false;
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--scale2") == 0) {
            scale2 = true;
            for (int j = i; j + 1 < argc; ++j)
                argv[j] = argv[j + 1];
            --argc;
            break;
        }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", scale2 ? "offscreen:configfile=" SCREENS_1920_DPR2
                                          : "offscreen:configfile=" SCREENS_1920);
    QApplication app(argc, argv);
    SetDecimalMark(',');
    ShowMessageHook = [](const std::string&) {};
    CreateAllForms();
    Form1->show();
    while (!Form1->isVisible())
        QCoreApplication::processEvents();
    Form1->BeispielListe1Click(nullptr);
    Form1->CBAbleitung->setChecked(true);
    QCoreApplication::processEvents();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
