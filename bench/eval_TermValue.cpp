// TermValue over a picture's 801 samples, next to muParser on the same formulas, plus the
// time of one evaluation of texts pasted to break it. Prints a summary table at the end.
#include <benchmark/benchmark.h>
#include <muParser.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <map>
#include <new>
#include <string>
#include <vector>

#include "evaluation/mathVell.h"

// Every heap allocation of the process is counted.
static std::atomic<long> gAllocations{0};

// Replaces the global operator, so strings and containers count wherever they allocate; the
// standard new[] comes through here as well. Relaxed order is enough because the counter guards no
// other data.
void* operator new(std::size_t size) {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  // malloc(0) may return null, which would pass for a failure here, so an empty request asks for
  // one byte.
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
// The memory comes from malloc above and must go back through free; both forms are replaced so
// that sized deletes match too.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

const char* const kTerms[] = {
    "1/3*x^3-3*x",
    "x/(x+1)/(x-1)",
    "1/50*exp(abs(x))*sin(Pi/2*x)",
    "tan(Pi*x)",
    "3*(x/2+1/3-int(x/2+1/3))",
    "x/(x-6)/(x-8) + 5",
    "sin(x)  - x*cos(x)",
};
// Must equal the number of entries in kTerms, as it sizes gBest and bounds the loops over both.
constexpr int kTermCount = 7;
constexpr int kSamples = 801;

// The picture's sample points, -8 ... 8, computed once so that only evaluation is timed.
const std::vector<long double>& Samples() {
  static const std::vector<long double> samples = [] {
    std::vector<long double> xs;
    // i = 0 gives -8, i = 400 gives 0 and i = 800 gives 8, in steps of 0.02. The poles -1 and 1 of
    // the second term are hit exactly, at i = 350 and 450.
    for (int i = 0; i < kSamples; ++i) xs.push_back((i - 400) / 50.0L);
    return xs;
  }();
  return samples;
}

// Rounds down, so -0.5 gives -1, where cutting off the decimals would give 0.
double MuFloor(double a) { return std::floor(a); }

// Counts only the time this thread runs on a processor; waiting while others run is left out.
double ThreadNanoseconds() {
  timespec t;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) * 1e9 + double(t.tv_nsec);
}

// Both evaluators in turns, 801 samples each, so that both see the same load; the best
// round of each counts.
struct Best {
  // Infinity loses to every measured time, and where it remains it tells main that the term was
  // not run, for instance because of a filter.
  double termValue = INFINITY;
  double muParser = INFINITY;
};
// Outlives the single call: Compare runs again for each repetition and goes on improving the same
// entry.
Best gBest[kTermCount];

void Compare(benchmark::State& state, int t) {
  const std::string term = kTerms[t];
  const std::vector<long double>& xs = Samples();
  double x = 0;
  mu::Parser parser;
  // muParser keeps the address of x and reads it at each Eval, so the timed loop only has to
  // assign x.
  parser.DefineVar("x", &x);
  parser.DefineConst("Pi", 3.141592653589793238);
  parser.DefineFun("int", MuFloor);
  parser.SetExpr(term);
  // The first Eval parses the text and builds the bytecode; done here, it stays out of the timing.
  parser.Eval();
  // Converted beforehand, so that narrowing the samples is not charged to muParser.
  const std::vector<double> ds(xs.begin(), xs.end());
  Best& best = gBest[t];
  for (auto _ : state) {
    double start = ThreadNanoseconds();
    for (long double sample : xs) benchmark::DoNotOptimize(TermValue(term, sample));
    // Ends the first stretch and starts the second, so three clock readings time both evaluators.
    double middle = ThreadNanoseconds();
    for (double sample : ds) {
      x = sample;
      benchmark::DoNotOptimize(parser.Eval());
    }
    double end = ThreadNanoseconds();
    best.termValue = std::min(best.termValue, (middle - start) / kSamples);
    best.muParser = std::min(best.muParser, (end - middle) / kSamples);
  }
  state.counters["TermValue_ns"] = best.termValue;
  state.counters["muParser_ns"] = best.muParser;
  state.counters["ratio"] = best.termValue / best.muParser;
}

std::string Repeat(const std::string& piece, std::size_t times) {
  std::string text;
  for (std::size_t i = 0; i < times; ++i) text += piece;
  return text;
}

// Texts that would overflow the stack or take long without the limits.
struct Pasted {
  const char* name;
  std::string term;
  long double x;
};

std::vector<Pasted> PastedTexts() {
  const int depth = kMaxNesting - 3;   // room for the sum inside
  // What is left for the inside once each level has its opening and closing bracket.
  const std::size_t room = kMaxTermLength - 2 * std::size_t(depth);
  // Each wrap adds three characters, two opening brackets and one closing, so the text ends at
  // exactly room characters with depth brackets open. Two wraps of "x" give "((x)()(".
  std::string unbalanced = Repeat("x", room - 3 * depth);
  for (int i = 0; i < depth; ++i) unbalanced = "(" + unbalanced + ")(";
  // Lengths follow from the limits, so the cases move with them. A chain of kMaxTermLength / 2 - 1
  // pairs plus a final "x" is one character short of an even limit. In the last case x is barely
  // above 1, which keeps x^100000 near 1.01.
  return {
      {"1 MB of (", Repeat("(", 1 << 20), 1},
      {"+x 100000 times", Repeat("+x", 100000), 1},
      {"short term in 1 MB of blanks", Repeat(" ", 1 << 20) + "x^2", 1},
      {"longest chain of -", Repeat("x-", kMaxTermLength / 2 - 1) + "x", 1},
      {"longest chain of ^", Repeat("x^", kMaxTermLength / 2 - 1) + "x", 1},
      {"deepest brackets around a long sum",
       Repeat("(", depth) + Repeat("x+", room / 2 - 1) + "x" + Repeat(")", depth), 1},
      {"deepest functions around a long sum",
       Repeat("sin", depth) + "(" + Repeat("x+", (kMaxTermLength - 3 * depth) / 2 - 2) + "x)", 1},
      {"unbalanced nesting", unbalanced, 1},
      {"nesting beyond the limit",
       Repeat("(", kMaxTermLength / 2) + "x" + Repeat(")", kMaxTermLength / 2 - 1), 1},
      {"longest number", "1," + Repeat("3", kMaxTermLength - 2), 1},
      {"many messages", Repeat("1/0+", kMaxTermLength / 4 - 1) + "ln0", 1},
      {"powers up to the budget",
       Repeat("x^100000+", std::size_t(kPowerBudget / kMaxPowerExponent) - 1) + "x^100000",
       1.0000001L},
  };
}

void PastedText(benchmark::State& state, const Pasted& pasted) {
  for (auto _ : state) {
    long double v = TermValue(pasted.term, pasted.x);
    benchmark::DoNotOptimize(v);
  }
}

// Keeps the console table and remembers the best CPU time per iteration over the
// repetitions: on a shared machine the wall clock counts the other processes too.
class Collector : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      // Mean and median rows arrive here as well and must not compete with single repetitions;
      // failed runs have no usable time.
      if (run.error_occurred || run.run_type != Run::RT_Iteration) continue;
      const std::string name = run.run_name.str();
      // The time comes in the run's own unit. Only the "Pasted/" names are looked up later, and
      // those are registered in nanoseconds.
      const double ns = run.GetAdjustedCPUTime();
      const auto it = nanoseconds_.find(name);
      if (it == nanoseconds_.end() || ns < it->second) nanoseconds_[name] = ns;   // the best
    }
    ConsoleReporter::ReportRuns(runs);
  }
  double Nanoseconds(const std::string& name) const {
    const auto it = nanoseconds_.find(name);
    return it == nanoseconds_.end() ? NAN : it->second;
  }

 private:
  std::map<std::string, double> nanoseconds_;
};

double AllocationsPerEvaluation(int t) {
  const std::string term = kTerms[t];
  // Read after the term is copied, and main calls this only for terms Compare has timed, so
  // neither the copy nor the building of Samples is counted.
  const long before = gAllocations.load();
  for (long double x : Samples()) benchmark::DoNotOptimize(TermValue(term, x));
  return double(gAllocations.load() - before) / kSamples;
}

}  // namespace

int main(int argc, char** argv) {
  // Needed before any evaluation: the "longest number" text is written with a decimal comma.
  SetDecimalMark(',');
  // Short repetitions in random order, of which the best counts, keep the ratio steady on a
  // busy machine; flags given on the command line come later and win.
  std::vector<char*> args(argv, argv + argc);
  char repetitions[] = "--benchmark_repetitions=8";
  char interleaving[] = "--benchmark_enable_random_interleaving=true";
  char minTime[] = "--benchmark_min_time=0.1";
  args.insert(args.begin() + 1, {repetitions, interleaving, minTime});
  int count = int(args.size());
  benchmark::Initialize(&count, args.data());
  for (int t = 0; t < kTermCount; ++t)
    benchmark::RegisterBenchmark(("Compare/" + std::to_string(t + 1)).c_str(), Compare, t)
        ->Unit(benchmark::kMicrosecond);
  const std::vector<Pasted> pasted = PastedTexts();
  for (const Pasted& p : pasted)
    benchmark::RegisterBenchmark((std::string("Pasted/") + p.name).c_str(), PastedText, p)
        ->Unit(benchmark::kNanosecond);

  Collector collector;
  benchmark::RunSpecifiedBenchmarks(&collector);

  std::printf("\nCPU time per evaluation, 801 samples from -8 to 8, the best of many rounds in\n"
              "turns (Compare/n). TermValue reads the text afresh each time; muParser parses\n"
              "once and evaluates its bytecode.\n\n");
  std::printf("%-32s %12s %12s %8s %14s\n", "term", "TermValue ns", "muParser ns", "ratio",
              "allocs/eval");
  std::vector<double> ratios;
  for (int t = 0; t < kTermCount; ++t) {
    const double ours = gBest[t].termValue;
    const double theirs = gBest[t].muParser;
    if (std::isinf(ours) || std::isinf(theirs)) continue;
    ratios.push_back(ours / theirs);
    std::printf("%-32s %12.1f %12.1f %8.1f %14.2f\n", kTerms[t], ours, theirs, ours / theirs,
                AllocationsPerEvaluation(t));
  }
  if (!ratios.empty()) {
    std::sort(ratios.begin(), ratios.end());
    // With all seven ratios this takes index 3, the middle one; with an even number it takes the
    // upper of the two middle ones.
    std::printf("median ratio TermValue / muParser: %.1f\n", ratios[ratios.size() / 2]);
  }
  std::printf("\nOne evaluation of a pasted text:\n");
  for (const Pasted& p : pasted) {
    const double ns = collector.Nanoseconds(std::string("Pasted/") + p.name);
    if (std::isnan(ns)) continue;
    // The text is evaluated once more, untimed, with the message cleared first, so that the row
    // shows what this text itself reports, cut to 40 characters.
    LastError.clear();
    TermValue(p.term, p.x);
    std::printf("%-40s %8zu chars %10.3f ms  «%.40s%s»\n", p.name, p.term.size(), ns / 1e6,
                LastError.c_str(), LastError.size() > 40 ? "..." : "");
  }
  benchmark::Shutdown();
  return 0;
}
