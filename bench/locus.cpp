// The locus of a family's special points at 200 parameter values over the default picture
// (-8 ... 8 by -6 ... 6), as one press of «Ortskurve» computes it.
#include <benchmark/benchmark.h>

#include "analysis/Family.h"
#include "analysis/Locus.h"
#include "evaluation/mathVell.h"

#include <string>

namespace {

void Locus(benchmark::State& state, const std::string& line, LocusKind kind)
{
    const auto member = [&line](long double t) { return FamilyMember(line, 't', t); };
    std::size_t points = 0;
    for (auto _ : state) {
        const LocusTrace trace = TraceLocus(member, -2, 2, kind, {-8, 8, -6, 6}, 200);
        points = 0;
        for (const auto& branch : trace.branches)
            points += branch.size();
        benchmark::DoNotOptimize(trace.equation);
    }
    state.counters["points"] = double(points);
}

[[maybe_unused]] const bool registered = [] {
    SetDecimalMark(',');
    const struct {
        const char* line;
        LocusKind kind;
    } cases[] = {
        {"x^3-3*t^2*x", LocusKind::Maxima},
        {"x^3-3*t^2*x", LocusKind::Minima},
        {"x^2-2*t*x+1/t", LocusKind::Minima},   // jumps where t passes 0
    };
    for (const auto& c : cases)
        benchmark::RegisterBenchmark(("Ortskurve/" + LocusKindName(c.kind) + "/" + c.line).c_str(),
                                     Locus, std::string(c.line), c.kind)
            ->Unit(benchmark::kMillisecond);
    return true;
}();

} // namespace

BENCHMARK_MAIN();
