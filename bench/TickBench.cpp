// The CPU time of one timer tick of the saver: with the repaint it causes, without it, and
// with the repaint at the timer's own pace, where every tick finds the caches cold.

#include "SaverSession.h"
#include "Unit1.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <thread>

namespace {

constexpr int kSpeed = 50; // the fastest setting: the largest moves and the most bounces
constexpr std::chrono::milliseconds kTimerInterval{200};
constexpr int kPacedTicks = 50; // ten seconds of ticks

// Fails the benchmark with the first error a tick reported, so that a figure never stands
// for ticks that were abandoned half-way.
void ReportFailures(benchmark::State& state, const SaverSession& session) {
    if (!session.FirstReport().isEmpty())
        state.SkipWithError(("a tick failed: " + session.FirstReport().toStdString()).c_str());
}

bool Started(benchmark::State& state, const SaverSession& session) {
    if (session.Error().empty())
        return true;
    state.SkipWithError(session.Error().c_str());
    return false;
}

void BM_TickWithRepaint(benchmark::State& state) {
    SaverSession session(kSpeed);
    if (!Started(state, session))
        return;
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
    if (!Started(state, session))
        return;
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

// As the running saver does it: one tick and its repaint every 200 ms, the process idle in
// between. The difference from BM_TickWithRepaint is what cold caches cost.
void BM_TickWithRepaintAtTimerPace(benchmark::State& state) {
    SaverSession session(kSpeed);
    if (!Started(state, session))
        return;
    for (auto _ : state) {
        state.PauseTiming();
        std::this_thread::sleep_for(kTimerInterval);
        state.ResumeTiming();
        session.Tick();
        SaverSession::ProcessEvents();
    }
    ReportFailures(state, session);
}
BENCHMARK(BM_TickWithRepaintAtTimerPace)->Unit(benchmark::kMicrosecond)->Iterations(kPacedTicks);

} // namespace
