// Times the list window showing the largest list it loads (one long line, short lines, and
// 512 KiB of the shortest lines), opening it with a long plot list, the start with the largest
// list file, and one Enter in the term box with 200 000 list lines.
//   ./build/bench/list_bench     (offscreen; set QT_QPA_PLATFORM=xcb to run under an X server)
#include "evaluation/mathVell.h"
#include "listwindow/Unit3.h"
#include "mainwindow/Unit1.h"
#include "platform/Dialogs.h"
#include "platform/ListFile.h"
#include "rendering/Unit2.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {
std::string g_dir;

std::string OneLine(std::size_t bytes) { return std::string(bytes - 2, 'x') + "\r\n"; }

std::string ShortLines(std::size_t bytes)
{
    std::string text;
    for (int i = 0; text.size() + 32 <= bytes; ++i)
        text += "1/3*x^3-" + std::to_string(i) + "*x\r\n";
    return text;
}

std::vector<std::string> NumberedTerms(int count)
{
    std::vector<std::string> lines;
    lines.reserve(std::size_t(count));
    for (int i = 0; i < count; ++i)
        lines.push_back("x^2+" + std::to_string(i));
    return lines;
}

void Settle()
{
    QCoreApplication::processEvents();
}

// Untimed: the open window back to a short text, painted.
void ShowShortText()
{
    Form3->SetMemoText("x^2\r\n");
    Form3->repaint();
    Settle();
}

// The window is open; "Einlesen" picks the file and the text shows.
void LoadIntoShownWindow(benchmark::State& state, const std::string& bytes, const std::string& shown)
{
    const std::string path = g_dir + "/liste.txt";
    std::ofstream(path, std::ios::binary) << bytes;
    FileDialogHook = [&](FileDialogKind, const std::string&, const std::string&) {
        return std::optional<std::string>(path);
    };
    Form3->show();
    for (auto _ : state) {
        state.PauseTiming();
        ShowShortText();
        state.ResumeTiming();
        Form3->BEinlesenClick(nullptr);
        Form3->repaint();
        Settle();
    }
    if (Form3->MemoText() != shown)
        state.SkipWithError("the loaded text differs from the file");
    state.SetBytesProcessed(std::int64_t(state.iterations() * bytes.size()));
    Form3->hide();
}
void LoadIntoShownWindow(benchmark::State& state, const std::string& bytes)
{
    LoadIntoShownWindow(state, bytes, bytes);
}

void BM_LoadLargestOneLine(benchmark::State& state) { LoadIntoShownWindow(state, OneLine(kMaxLineBytes + 2)); }
void BM_LoadLargestShortLines(benchmark::State& state) { LoadIntoShownWindow(state, ShortLines(kMaxListBytes)); }

// 512 KiB of the shortest lines a file can have: a line end alone, or one character and it.
std::string Repeated(const char* unit, std::size_t bytes)
{
    std::string text;
    const std::string u(unit);
    while (text.size() + u.size() <= bytes)
        text += u;
    return text;
}
void LoadShortest(benchmark::State& state, const char* unit)
{
    // The window shows lone CR and LF as CR LF; compare with that.
    LoadIntoShownWindow(state, Repeated(unit, 512 << 10), NormalizeLineEnds(Repeated(unit, 512 << 10)));
}
void BM_LoadEmptyLinesLF(benchmark::State& state) { LoadShortest(state, "\n"); }
void BM_LoadEmptyLinesCR(benchmark::State& state) { LoadShortest(state, "\r"); }
void BM_LoadOneCharLinesLF(benchmark::State& state) { LoadShortest(state, "x\n"); }
void BM_LoadOneCharLinesCRLF(benchmark::State& state) { LoadShortest(state, "x\r\n"); }

// The text field alone, for lines around the limit (the memo shows the text, cursor at the start).
void BM_MemoShowsOneLine(benchmark::State& state)
{
    const std::string text = OneLine(std::size_t(state.range(0)));
    Form3->show();
    for (auto _ : state) {
        state.PauseTiming();
        ShowShortText();
        state.ResumeTiming();
        Form3->SetMemoText(text);
        Form3->repaint();
        Settle();
    }
    Form3->hide();
}

// One character typed into a loaded line of the given length, shown.
void BM_TypeIntoOneLine(benchmark::State& state)
{
    Form3->SetMemoText(OneLine(std::size_t(state.range(0))));
    Form3->show();
    Form3->Memo1->setFocus();
    Form3->repaint();
    Settle();
    for (auto _ : state) {
        Form3->Memo1->insertPlainText(QStringLiteral("y"));
        Form3->repaint();
        Settle();
    }
    Form3->hide();
}

// "Liste ... " with a plot list as large as the largest loadable list.
void OpenWithPlotList(benchmark::State& state, const std::string& bytes)
{
    Form1->PlotListSet(DecodeListLines(bytes));
    for (auto _ : state) {
        Form1->Listebearbeiten1Click(nullptr);
        Form3->repaint();
        Settle();
        state.PauseTiming();
        Form3->hide();
        Settle();
        state.ResumeTiming();
    }
}

void BM_OpenWithLargestOneLine(benchmark::State& state) { OpenWithPlotList(state, OneLine(kMaxLineBytes + 2)); }
void BM_OpenWithLargestShortLines(benchmark::State& state) { OpenWithPlotList(state, ShortLines(kMaxListBytes)); }

// "OK" on the largest list of short lines: the text goes into the term box's list.
void BM_OkWithLargestShortLines(benchmark::State& state)
{
    const std::string bytes = ShortLines(kMaxListBytes);
    for (auto _ : state) {
        state.PauseTiming();
        Form3->SetMemoText(bytes);
        state.ResumeTiming();
        Form3->BOkClick(nullptr);
    }
}

// The start: the largest list file of short terms read into the term box, the window painted.
void BM_StartWithLargestList(benchmark::State& state)
{
    const std::string path = g_dir + "/start.ini";
    std::ofstream(path, std::ios::binary) << ShortLines(kMaxListBytes);
    Form1->show();
    for (auto _ : state) {
        ListFileLoad load = LoadListFile(path);
        Form1->PlotListSet(load.lines);
        Form1->repaint();
        Settle();
        if (load.state != ListFileState::Loaded)
            state.SkipWithError("the list file was not loaded");
    }
    state.counters["lines"] = double(Form1->PlotListCount());
}

constexpr int kLongList = 200000;

void BM_PromoteTerm200000(benchmark::State& state)
{
    Form1->PlotListSet(NumberedTerms(kLongList));
    for (auto _ : state)
        Form1->PromoteTerm("  sin(x)  ");
    if (Form1->PlotListCount() != kLongList + 1)
        state.SkipWithError("the list changed its length");
}

void BM_RefillTermBox200000(benchmark::State& state)
{
    const std::vector<std::string> lines = NumberedTerms(kLongList);
    for (auto _ : state)
        Form1->PlotListSet(lines);
}

void BM_FormPaint200000(benchmark::State& state)
{
    Form1->PlotListSet(NumberedTerms(kLongList));
    for (auto _ : state)
        Form1->FormPaint();
}

// One Enter in the term box: the term goes to the head of the list, is drawn, and the main
// window shows and paints again.
void BM_EnterWith200000Lines(benchmark::State& state)
{
    {
        QSignalBlocker a(Form1->CBAlle), b(Form1->CBAbleitung);
        Form1->CBAlle->setChecked(false);
        Form1->CBAbleitung->setChecked(false);
    }
    Form1->PlotListSet(NumberedTerms(kLongList));
    Form1->show();
    Settle();
    int i = 0;
    for (auto _ : state) {
        Form1->SetTerm("x^3-" + std::to_string(i++));
        Form1->ComboBox1KeyDown(Qt::Key_Return);
        Form1->repaint();
        Settle();
    }
}

// The term box holding the longest loadable line: one character typed, shown.
void BM_TermBoxTypeIntoLongestLine(benchmark::State& state)
{
    Form1->show();
    Form1->SetTerm(std::string(kMaxLineBytes, 'x'));
    Form1->ComboBox1->setFocus();
    Form1->repaint();
    Settle();
    for (auto _ : state) {
        Form1->ComboBox1->lineEdit()->insert(QStringLiteral("y"));
        Form1->repaint();
        Settle();
    }
    Form1->SetTerm("x^2");
}

BENCHMARK(BM_LoadLargestOneLine)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_LoadLargestShortLines)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_LoadEmptyLinesLF)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_LoadEmptyLinesCR)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_LoadOneCharLinesLF)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_LoadOneCharLinesCRLF)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_MemoShowsOneLine)->Unit(benchmark::kMillisecond)->Iterations(3)
    ->Arg(256 << 10)->Arg(512 << 10)->Arg(1 << 20);
BENCHMARK(BM_TypeIntoOneLine)->Unit(benchmark::kMillisecond)->Iterations(5)
    ->Arg(256 << 10)->Arg(512 << 10)->Arg(1 << 20);
BENCHMARK(BM_OpenWithLargestOneLine)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_OpenWithLargestShortLines)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_OkWithLargestShortLines)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_TermBoxTypeIntoLongestLine)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_StartWithLargestList)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_PromoteTerm200000)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_RefillTermBox200000)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_FormPaint200000)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_EnterWith200000Lines)->Unit(benchmark::kMillisecond)->Iterations(5);
} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" SCREENS_1920);
    QApplication app(argc, argv);
    SetDecimalMark(',');
    ShowMessageHook = [](const std::string& text) { std::fprintf(stderr, "message: %s\n", text.c_str()); };
    char tmpl[] = "/tmp/list_bench-XXXXXX";
    if (!::mkdtemp(tmpl))
        return 1;
    g_dir = tmpl;
    CreateAllForms();
    Form1->show();
    Settle();
    std::printf("largest list: %zu bytes, longest line: %zu bytes\n", kMaxListBytes, kMaxLineBytes);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The list file beside the executable is left alone.
    std::string rm = "rm -rf " + g_dir;
    (void)!std::system(rm.c_str());
    std::_Exit(0);
}
