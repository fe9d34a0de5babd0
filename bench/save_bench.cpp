// Times saving "Beispiel Liste" with derivatives as PNG, SVG and PDF (making the file's bytes
// and writing them), on an offscreen 1024 x 768 screen.
//   ./build/bench/save_bench
#include "evaluation/mathVell.h"
#include "listwindow/Unit3.h"
#include "mainwindow/GraphOutput.h"
#include "mainwindow/Unit1.h"
#include "platform/Dialogs.h"
#include "platform/ListFile.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

QTemporaryDir* Folder = nullptr;

// range(0) = 1: the whole save, the file written and synced; 0: only the file's bytes.
void Save(benchmark::State& state, PictureFormat format, const char* name)
{
    const std::string path = QDir(Folder->path()).filePath(name).toStdString();
    const bool write = state.range(0) != 0;
    std::size_t size = 0;
    for (auto _ : state) {
        std::string bytes, error;
        if (!GraphFileBytes(format, bytes, error) || (write && !WriteFileAtomically(path, bytes, error))) {
            state.SkipWithError(error.c_str());
            return;
        }
        size = bytes.size();
    }
    state.counters["bytes"] = double(size);
}

void BM_Png(benchmark::State& state) { Save(state, PictureFormat::Png, "liste.png"); }
void BM_Svg(benchmark::State& state) { Save(state, PictureFormat::Svg, "liste.svg"); }
void BM_Pdf(benchmark::State& state) { Save(state, PictureFormat::Pdf, "liste.pdf"); }

BENCHMARK(BM_Png)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Svg)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Pdf)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" SCREENS_1024);
    QApplication app(argc, argv);
    SetDecimalMark(',');
    ShowMessageHook = [](const std::string&) {};
    CreateAllForms();
    QTemporaryDir folder;
    Folder = &folder;
    Form1->BeispielListe1Click(nullptr);
    Form1->CBAbleitung->setChecked(true);   // draws again, with the derivatives
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
