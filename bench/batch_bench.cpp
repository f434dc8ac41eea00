// Batch calculation end to end: JSON Lines parsed, run and written, the way
// rillo3calc --batch does it. state.range(0) is the number of threads.

#include <benchmark/benchmark.h>

#include <QByteArray>
#include <chrono>
#include <thread>

#include "formats/batch.h"
#include "formats/calc_json.h"

#if defined(__unix__)
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace {

QByteArray OpenChannelBatch(int count) {
  QByteArray input;
  for (int i = 0; i < count; ++i) {
    // Discharges from 1 to 10 m3/s, so the searches do not all repeat one path.
    input += R"({"section":"OPEN","panel":{"optO_CalcType":1,"utxtO_Q":")" + QByteArray::number(1 + i % 90 * 0.1) +
             R"(","utxtO_I":"1000","utxtO_Na_1":"0.015","utxtO_Ma_1":"1","utxtO_Ba":"2","chkO_Genkai":false}})" "\n";
  }
  return input;
}

// The kinds of the mix, in turn.
enum MixKind { kOpen, kCompound, kPipe, kHood, kHorseshoe, kKinds };

// Every section kind in turn (open channel, compound open channel, pipe with
// the depth of maximum discharge, hood, horseshoe), each target,
// discharges and depths varied so that no two neighbours take one search
// path; with a kind, only the requests of that kind the mix holds.
QByteArray MixedBatch(int count, int onlyKind = -1) {
  QByteArray input;
  for (int i = 0; i < count; ++i) {
    const QByteArray q = QByteArray::number(0.2 + i % 97 * 0.05);
    const QByteArray h = QByteArray::number(0.2 + i % 31 * 0.02);
    const QByteArray target = QByteArray::number(i / 5 % 3);
    if (onlyKind >= 0 && i % kKinds != onlyKind) continue;
    switch (i % kKinds) {
      case kOpen:
        input += R"({"section":"OPEN","panel":{"optO_CalcType":)" + target + R"(,"utxtO_Q":")" + q +
                 R"(","utxtO_H":")" + h +
                 R"(","utxtO_I":"1000","utxtO_Na_1":"0.015","utxtO_Ma_1":"1","utxtO_Ba":"2","chkO_Genkai":true}})";
        break;
      case kCompound:
        input += R"({"section":"OPEN","panel":{"optO_CalcType":)" + target + R"(,"utxtO_Q":")" + q +
                 R"(","utxtO_H":")" + h +
                 R"(","utxtO_I":"800","utxtO_Na_1":"0.015","utxtO_Ma_1":"0.5","utxtO_Ba":"1.5","chkO_Hukudanmen":true,)"
                 R"("utxtO_Sh":"0.8","utxtO_Nb1":"0.03","utxtO_Nb2":"0.035","utxtO_Mb":"2","utxtO_Bb":"6"}})";
        break;
      case kPipe:
        input += R"({"section":"PIPE","panel":{"optP_CalcType":)" + target + R"(,"utxtP_D":"1.2","utxtP_Q":")" + q +
                 R"(","utxtP_H":")" + h + R"(","utxtP_I":"500","utxtP_N":"0.013","cboP_H":1,"chkP_Genkai":true}})";
        break;
      case kHood:
        input += R"({"section":"HORO","panel":{"optH_CalcType":)" + target + R"(,"utxtH_Q":")" + q +
                 R"(","utxtH_H":")" + h +
                 R"(","utxtH_I":"500","utxtH_N1":"0.015","utxtH_N2":"0.015","utxtH_N3":"0.015","utxtH_R1":"0.8",)"
                 R"("utxtH_BH":"1.6","utxtH_Y":"2","utxtH_B":"1.2","utxtH_K":"0"}})";
        break;
      default:
        input += R"({"section":"BATEI","panel":{"optB_CalcType":)" + target + R"(,"utxtB_Q":")" + q +
                 R"(","utxtB_H":")" + h +
                 R"(","utxtB_I":"700","utxtB_N1":"0.013","utxtB_N2":"0.013","utxtB_N3":"0.013","utxtB_R1":"0.9","utxtB_K":"2"}})";
        break;
    }
    input += '\n';
  }
  return input;
}

BatchResult RunOn(const QByteArray& input, int threads) {
  BatchOptions options;
  options.threads = threads;
  return RunBatch(input, options);
}

void BM_BatchOpenChannelJsonLines(benchmark::State& state) {
  constexpr int kRequests = 2000;
  const QByteArray input = OpenChannelBatch(kRequests);
  for (auto _ : state) {
    const BatchResult result = RunOn(input, static_cast<int>(state.range(0)));
    if (result.requests != kRequests || result.runErrors || result.unusable) state.SkipWithError("the batch failed");
    benchmark::DoNotOptimize(result);
  }
  state.SetItemsProcessed(state.iterations() * kRequests);
}
BENCHMARK(BM_BatchOpenChannelJsonLines)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

constexpr int kMixedRequests = 5000;

void BM_BatchMixedJsonLines(benchmark::State& state) {
  const QByteArray input = MixedBatch(kMixedRequests);
  for (auto _ : state) {
    const BatchResult result = RunOn(input, static_cast<int>(state.range(0)));
    if (result.requests != kMixedRequests || result.unusable) state.SkipWithError("the batch failed");
    benchmark::DoNotOptimize(result);
  }
  state.SetItemsProcessed(state.iterations() * kMixedRequests);
}
BENCHMARK(BM_BatchMixedJsonLines)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

// One thread, its speed from the CPU time of the whole process (the reader,
// the worker and the writer), which a busy machine changes far less than
// the time on the clock: state.range(0) is a kind of the mix, kKinds the
// whole mix.
void BM_BatchKindCpu(benchmark::State& state) {
  const int kind = static_cast<int>(state.range(0));
  const QByteArray input = MixedBatch(kMixedRequests, kind < kKinds ? kind : -1);
  const qsizetype requests = input.count('\n');
  for (auto _ : state) {
    const BatchResult result = RunOn(input, 1);
    if (result.requests != requests || result.unusable) state.SkipWithError("the batch failed");
    benchmark::DoNotOptimize(result);
  }
  state.SetItemsProcessed(state.iterations() * requests);
  static const char* const names[] = {"open", "compound", "pipe", "hood", "horseshoe", "mix"};
  state.SetLabel(names[kind]);
}
BENCHMARK(BM_BatchKindCpu)->DenseRange(0, kKinds)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

// One and two threads on the same batch, one after the other in each
// iteration, so that both see the same load: "speedup" is how many times
// faster two threads are (2 on two free cores at best).
void BM_BatchMixedTwoThreadSpeedup(benchmark::State& state) {
  const QByteArray input = MixedBatch(kMixedRequests);
  double one = 0, two = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(RunOn(input, 1));
    const auto middle = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(RunOn(input, 2));
    const auto end = std::chrono::steady_clock::now();
    one += std::chrono::duration<double>(middle - start).count();
    two += std::chrono::duration<double>(end - middle).count();
  }
  const double runs = static_cast<double>(state.iterations()) * kMixedRequests;
  state.counters["one_thread_per_s"] = runs / one;
  state.counters["two_threads_per_s"] = runs / two;
  state.counters["speedup"] = one / two;
}
BENCHMARK(BM_BatchMixedTwoThreadSpeedup)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);

// What two threads reach when the batch shares nothing between them: each
// runs half the batch as a batch of its own, while one thread runs the whole
// in turn. Against BM_BatchMixedTwoThreadSpeedup it tells what the batch's
// own sharing costs from what the process and the machine do.
void BM_BatchMixedIndependentHalves(benchmark::State& state) {
  const QByteArray input = MixedBatch(kMixedRequests);
  const qsizetype middle = input.indexOf('\n', input.size() / 2) + 1;
  const QByteArray first = input.left(middle), second = input.mid(middle);
  double one = 0, two = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(RunOn(input, 1));
    const auto halfway = std::chrono::steady_clock::now();
    std::thread other([&] { benchmark::DoNotOptimize(RunOn(second, 1)); });
    benchmark::DoNotOptimize(RunOn(first, 1));
    other.join();
    const auto end = std::chrono::steady_clock::now();
    one += std::chrono::duration<double>(halfway - start).count();
    two += std::chrono::duration<double>(end - halfway).count();
  }
  state.counters["speedup"] = one / two;
}
BENCHMARK(BM_BatchMixedIndependentHalves)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);

// Parsing and running only, half the requests each on two threads
// (state.range(0) 0) or in two processes (1, where fork exists), against all
// on one thread. Processes share no memory at all: when threads scale no
// worse, nothing in the process holds them back, and what is left is the
// machine's (caches, memory, the host's other guests).
void RunRequests(const QList<QByteArray>& lines, qsizetype from, qsizetype to) {
  for (qsizetype i = from; i < to; ++i) {
    CalcRequest request;
    QString error;
    if (ParseCalcRequest(lines[i], request, error)) benchmark::DoNotOptimize(RunCalcRequest(request));
  }
}

void BM_RunHalvesThreadsOrProcesses(benchmark::State& state) {
  const QList<QByteArray> lines = MixedBatch(kMixedRequests).split('\n');
  // Halves of whole turns of the mix, so that each holds every kind alike.
  const qsizetype n = lines.size(), half = n / 2 / kKinds * kKinds;
  const bool processes = state.range(0) == 1;
  double one = 0, two = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    RunRequests(lines, 0, n);
    const auto halfway = std::chrono::steady_clock::now();
    if (!processes) {
      std::thread other([&] { RunRequests(lines, half, n); });
      RunRequests(lines, 0, half);
      other.join();
    } else {
#if defined(__unix__)
      const pid_t child = fork();
      if (child == 0) {
        RunRequests(lines, half, n);
        _exit(0);
      }
      RunRequests(lines, 0, half);
      int status = 0;
      if (child < 0 || waitpid(child, &status, 0) != child) state.SkipWithError("no second process");
#else
      state.SkipWithError("no fork on this system");
#endif
    }
    const auto end = std::chrono::steady_clock::now();
    one += std::chrono::duration<double>(halfway - start).count();
    two += std::chrono::duration<double>(end - halfway).count();
  }
  state.counters["speedup"] = one / two;
  state.SetLabel(processes ? "processes" : "threads");
}
BENCHMARK(BM_RunHalvesThreadsOrProcesses)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);

}  // namespace
