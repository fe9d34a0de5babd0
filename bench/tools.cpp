// Intersections, integral with area and tangent for the built-in examples' terms over the
// default picture (-8 ... 8), each as one opening of its window would compute it.
#include <benchmark/benchmark.h>

#include "analysis/Integral.h"
#include "analysis/Intersections.h"
#include "analysis/SpecialPoints.h"
#include "analysis/Tangent.h"
#include "bench/ExampleTerms.h"
#include "evaluation/mathVell.h"

#include <iterator>
#include <string>

namespace {

constexpr long double kFrom = -8, kTo = 8;

// With the next line of the list, as the window chooses by default.
void Intersections(benchmark::State& state, const std::string& f, const std::string& g)
{
    std::size_t count = 0;
    for (auto _ : state) {
        const IntersectionList list = FindIntersectionsOfLines(f, g, kFrom, kTo);
        count = list.points.size();
        benchmark::DoNotOptimize(list.points.data());
    }
    state.counters["points"] = double(count);
}

// The default bounds, then the integral and the area's parts.
void Integral(benchmark::State& state, const std::string& line)
{
    const std::string f = CurveTerm(line);
    std::size_t parts = 0;
    for (auto _ : state) {
        const IntegralBounds bounds = DefaultIntegralBounds(f, kFrom, kTo);
        const IntegralResult r = ComputeIntegral(f, bounds.from, bounds.to);
        parts = r.ok ? r.parts.size() : 0;
        benchmark::DoNotOptimize(r.integral);
    }
    state.counters["parts"] = double(parts);
}

void Tangent(benchmark::State& state, const std::string& line)
{
    const std::string f = CurveTerm(line);
    for (auto _ : state) {
        const TangentResult r = TangentAt(f, 0.5L);
        benchmark::DoNotOptimize(r.slope);
    }
}

[[maybe_unused]] const bool registered = [] {
    SetDecimalMark(',');
    const std::size_t n = std::size(kExampleTerms);
    for (std::size_t i = 0; i < n; ++i) {
        const std::string term = kExampleTerms[i];
        const std::string next = kExampleTerms[(i + 1) % n];
        benchmark::RegisterBenchmark(("Schnittpunkte/" + term + " | " + next).c_str(),
                                     Intersections, term, next)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("Integral/" + term).c_str(), Integral, term)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("Tangente/" + term).c_str(), Tangent, term)
            ->Unit(benchmark::kMillisecond);
    }
    return true;
}();

} // namespace

BENCHMARK_MAIN();
