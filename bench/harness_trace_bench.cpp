// The trace beside the bare C stream writing the same line: what JSON building and the flush on
// every line cost, and that a trace without a file costs nothing.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string_view>

#include "engine/harness/trace.h"

namespace {

using engine::harness::Trace;

const auto kFile = std::filesystem::temp_directory_path() / "korvalen_trace_bench.jsonl";
constexpr std::string_view kLine =
    R"({"t":12.345678,"frame":740,"event":"sound","op":"play","clip":"Kesme","volume":0.8})"
    "\n";

void TraceSound(benchmark::State& state) {
  auto trace = std::get<Trace>(Trace::open(kFile));
  std::uint64_t frame = 0;
  for (auto _ : state) {
    trace.setClock(static_cast<double>(frame) / 60, frame);
    trace.sound("play", "Kesme", 0.8);
    ++frame;
  }
}
BENCHMARK(TraceSound);

void BareLineFlushed(benchmark::State& state) {
  std::FILE* file = std::fopen(kFile.c_str(), "wb");
  for (auto _ : state) {
    std::fwrite(kLine.data(), 1, kLine.size(), file);
    std::fflush(file);
  }
  std::fclose(file);
}
BENCHMARK(BareLineFlushed);

void BareLineBuffered(benchmark::State& state) {
  std::FILE* file = std::fopen(kFile.c_str(), "wb");
  for (auto _ : state) std::fwrite(kLine.data(), 1, kLine.size(), file);
  std::fclose(file);
}
BENCHMARK(BareLineBuffered);

void TraceWithoutFile(benchmark::State& state) {
  Trace trace;
  std::uint64_t frame = 0;
  for (auto _ : state) {
    trace.setClock(static_cast<double>(frame) / 60, frame);
    trace.sound("play", "Kesme", 0.8);
    benchmark::DoNotOptimize(trace);
    ++frame;
  }
}
BENCHMARK(TraceWithoutFile);

}  // namespace

BENCHMARK_MAIN();
