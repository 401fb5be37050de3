// The CPU time of one timer tick of the saver, with and without the repaint it causes.

#include "SaverSession.h"
#include "Unit1.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kSpeed = 50; // the fastest setting: the largest moves and the most bounces

// Fails the benchmark with the first error a tick reported, so that a figure never stands
// for ticks that were abandoned half-way.
void ReportFailures(benchmark::State& state, const SaverSession& session) {
    if (!session.FirstReport().isEmpty())
        state.SkipWithError(("a tick failed: " + session.FirstReport().toStdString()).c_str());
}

void BM_TickWithRepaint(benchmark::State& state) {
    SaverSession session(kSpeed);
    if (!session.Error().empty()) {
        state.SkipWithError(session.Error().c_str());
        return;
    }
    for (auto _ : state) {
        session.Tick();
        SaverSession::ProcessEvents();
    }
    ReportFailures(state, session);
    state.counters["window_w"] = FormMain->Width();
    state.counters["window_h"] = FormMain->Height();
}
BENCHMARK(BM_TickWithRepaint)->Unit(benchmark::kMicrosecond);

void BM_TickWithoutRepaint(benchmark::State& state) {
    SaverSession session(kSpeed);
    if (!session.Error().empty()) {
        state.SkipWithError(session.Error().c_str());
        return;
    }
    for (auto _ : state) {
        session.Tick();
        // The repaint is left out of the figure, but still done: left to pile up, the pending
        // regions would make later ticks dearer than a real one.
        state.PauseTiming();
        SaverSession::ProcessEvents();
        state.ResumeTiming();
    }
    ReportFailures(state, session);
}
BENCHMARK(BM_TickWithoutRepaint)->Unit(benchmark::kMicrosecond);

} // namespace
