// Cost of one full maximum-discharge search (eleven refining passes and the
// check), which the pipe run repeats inside its diameter search.

#include <benchmark/benchmark.h>

#include "engine/hood.h"
#include "engine/horseshoe.h"
#include "engine/pipe.h"

namespace {

void BM_PipeMaxFlowDepth(benchmark::State& state) {
  const FlowFormula formula = static_cast<FlowFormula>(state.range(0));
  for (auto _ : state) {
    double h = 0;
    benchmark::DoNotOptimize(PipeMaxFlowDepth(1.2, 0.001, 0.013, formula, 6, h));
    benchmark::DoNotOptimize(h);
  }
}
BENCHMARK(BM_PipeMaxFlowDepth)->Arg(0)->Arg(1)->ArgName("formula")->Unit(benchmark::kMicrosecond);

void BM_HoodMaxFlowDepth(benchmark::State& state) {
  const FlowFormula formula = static_cast<FlowFormula>(state.range(0));
  for (auto _ : state) {
    double h = 0;
    benchmark::DoNotOptimize(HoodMaxFlowDepth(2.2, 1.0, 1.2, 1.4, 0.013, 0.015, 0.017, 1.8, 0.001,
                                              formula, 6, h));
    benchmark::DoNotOptimize(h);
  }
}
BENCHMARK(BM_HoodMaxFlowDepth)->Arg(0)->Arg(1)->ArgName("formula")->Unit(benchmark::kMicrosecond);

void BM_HorseshoeMaxFlowDepth(benchmark::State& state) {
  const FlowFormula formula = static_cast<FlowFormula>(state.range(0));
  for (auto _ : state) {
    double h = 0;
    benchmark::DoNotOptimize(
        HorseshoeMaxFlowDepth(1.0, 2, 0.013, 0.015, 0.017, 0.001, formula, 6, h));
    benchmark::DoNotOptimize(h);
  }
}
BENCHMARK(BM_HorseshoeMaxFlowDepth)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("formula")
    ->Unit(benchmark::kMicrosecond);

}  // namespace
