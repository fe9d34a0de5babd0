// The special points of each example's curve over the default picture (-8 ... 8) at one
// sample per pixel of a 1920 pixel wide screen.
#include <benchmark/benchmark.h>

#include "analysis/SpecialPoints.h"
#include "bench/ExampleTerms.h"
#include "evaluation/mathVell.h"

#include <string>

namespace {

const char* const kTerms[] = {
    // Beyond the examples: a term faster than the samples near 0, and one whose list is cut.
    "sin(1/x)",
    "sin(100*x)",
    // Where sampling went wrong: terms that are 0, flat and close zeros, zeros at the edge of
    // the domain and on jumps, a corner.
    "sin(x)^2+cos(x)^2-1",
    "(x+1)^2-x^2-2*x-1",
    "ln(exp(x))-x",
    "(x-1)^6",
    "(x-2)^4*(x+1)",
    "wur(2-x^2)",
    "x*wur(2-x^2)",
    "wur(x-1/3)",
    "x-int(x)",
    "(x-1)*(x-1,0001)",
    "x^2-1/10^12",
    "(x^2+1)/10^12",
    "x*abs(x)",
};

void Points(benchmark::State& state, const std::string& term)
{
    SpecialPointOptions options;
    options.samples = 1921;
    std::size_t count = 0;
    for (auto _ : state) {
        const SpecialPointList list = FindSpecialPointsOfLine(term, -8, 8, options);
        count = list.points.size();
        benchmark::DoNotOptimize(list.points.data());
    }
    state.counters["points"] = double(count);
}

[[maybe_unused]] const bool registered = [] {
    SetDecimalMark(',');
    for (const char* term : kExampleTerms)
        benchmark::RegisterBenchmark(term, Points, std::string(term))->Unit(benchmark::kMillisecond);
    for (const char* term : kTerms)
        benchmark::RegisterBenchmark(term, Points, std::string(term))->Unit(benchmark::kMillisecond);
    return true;
}();

} // namespace

BENCHMARK_MAIN();
