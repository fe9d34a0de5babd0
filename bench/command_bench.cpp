// Times the drawing command (Schaubild1Click) on an offscreen 1920 x 1080 screen, also with the
// analysis windows open, and the start-up from creating the windows to the main window's first
// paint.
//   ./build/bench/command_bench
#include "analysis/PointsWindow.h"
#include "analysis/TableWindow.h"
#include "evaluation/mathVell.h"
#include "mainwindow/Unit1.h"
#include "platform/QtText.h"
#include "platform/Dialogs.h"
#include "rendering/Unit2.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <string>

namespace {
void Prepare(std::initializer_list<std::string> lines, bool all, bool derivative)
{
    QSignalBlocker a(Form1->CBAlle), b(Form1->CBAbleitung);
    Form1->CBAlle->setChecked(all);
    Form1->CBAbleitung->setChecked(derivative);
    Form1->PlotListClear();
    for (const std::string& l : lines)
        Form1->PlotListAdd(l);
    Form1->SetTerm(*lines.begin());
}

void Run(benchmark::State& state)
{
    for (auto _ : state) {
        Form1->Schaubild1Click(nullptr);
        Form2->Canvas();  // the picture is complete when the command returns
    }
}

void BM_DefaultTerm(benchmark::State& state)
{
    Prepare({"1/3*x^3-3*x"}, false, false);
    Run(state);
}

void BM_SevenLinesWithDerivatives(benchmark::State& state)
{
    Prepare({"x", "x^2", "x^3", "x^4", "x^5", "1/x", "1/x^2"}, true, true);
    Run(state);
}

void BM_SecantRunOf150Lines(benchmark::State& state)
{
    QSignalBlocker a(Form1->CBAlle), b(Form1->CBAbleitung);
    Form1->CBAlle->setChecked(true);
    Form1->CBAbleitung->setChecked(false);
    Form1->PlotListClear();
    Form1->SetTerm("x^2 - 3");
    Form1->PlotListAdd("x^2 - 3");
    for (int i = 0; i < 50; ++i) {
        std::string x = "1," + std::to_string(600000 + i * 1013);
        Form1->PlotListAdd("3," + std::to_string(i) + "*(x-(2))+(1)  [1 ; " + x + "]");
        Form1->PlotListAdd("Kreis " + x + "  0 1/20");
        Form1->PlotListAdd("Strecke " + x + "  0 " + x + "  -0,2" + std::to_string(i));
    }
    Run(state);
}

// A sum of sines of about 5 000 characters, the longest a term may be.
std::string LongTerm()
{
    std::string term = "sin(x)";
    for (int k = 2; term.size() < 4980; ++k)
        term += "+sin(" + std::to_string(k) + "*x)/" + std::to_string(k);
    return term;
}

// The drawing command, then the event loop's turn after it, with «Besondere Punkte» and a
// table of 10 000 rows open or closed (first argument), for the default term or a term of about
// 5 000 characters (second). Each press draws a new term, so the windows have new work each time;
// it runs beside the drawing, so open windows should cost the drawing next to nothing.
void BM_DrawingWithAnalysisWindows(benchmark::State& state)
{
    const bool open = state.range(0) != 0;
    const std::string base = state.range(1) != 0 ? LongTerm() : "1/3*x^3-3*x";
    Prepare({base}, false, false);
    Form1->Schaubild1Click(nullptr);
    if (open) {
        Form1->BesonderePunkte1Click(nullptr);
        Form1->Wertetabelle1Click(nullptr);
        SetTextOf(TableForm->EVon, "-5000");
        SetTextOf(TableForm->EBis, "4999");
        SetTextOf(TableForm->ESchritt, "1");
        TableForm->BBerechnenClick(nullptr);
    }
    int i = 0;
    for (auto _ : state) {
        Form1->SetTerm(++i % 2 ? base + "+0" : base);
        Form1->Schaubild1Click(nullptr);
        Form2->Canvas();
        QCoreApplication::processEvents();
    }
    if (open) {
        PointsForm->hide();
        TableForm->hide();
    }
}

BENCHMARK(BM_DefaultTerm)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SevenLinesWithDerivatives)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SecantRunOf150Lines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawingWithAnalysisWindows)
    ->ArgNames({"open", "long"})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 1})
    ->Args({1, 1})
    ->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" SCREENS_1920);
    QElapsedTimer clock;
    clock.start();
    QApplication app(argc, argv);
    SetDecimalMark(',');
    ShowMessageHook = [](const std::string&) {};
    CreateAllForms();
    Form1->show();
    while (!Form1->isVisible() || Form1->Term().empty())
        QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    std::printf("start-up to the main window shown (in process, offscreen): %.1f ms\n",
                double(clock.nsecsElapsed()) / 1e6);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
