// The CPU time of one timer tick of the saver. On X, as the saver runs there (its own
// connection to an Xvfb of the benchmark's, the pictures drawn on the server): the tick with
// its drawing, at full speed and at the timer's pace, and whole turns of the event loop with
// the real timer. Under Qt's offscreen platform, where Qt paints the window: the tick with the
// repaint it causes, without it, and at the timer's pace.

#include "PrivateXServer.h"
#include "SaverSession.h"
#include "Unit1.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <memory>
#include <thread>

namespace {

constexpr int kSpeed = 50; // the fastest setting: the largest moves and the most bounces
constexpr std::chrono::milliseconds kTimerInterval{200};
constexpr int kPacedTicks = 50; // ten seconds of ticks
constexpr int kScreenWidth = 1920;
constexpr int kScreenHeight = 1080;
// Ticks sent to the X server between two waits for it, so that its work does not pile up.
constexpr int64_t kTicksPerSync = 64;

// The benchmark's own X server, started for the first benchmark that draws on X.
const std::string& XDisplay() {
    static const std::unique_ptr<PrivateXServer> server =
        std::make_unique<PrivateXServer>(kScreenWidth, kScreenHeight);
    return server->Display();
}

double ProcessCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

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

bool XStarted(benchmark::State& state, const SaverSession& session) {
    if (XDisplay().empty()) {
        state.SkipWithError("cannot start Xvfb");
        return false;
    }
    return Started(state, session);
}

// ---- On X

void BM_XTickWithDrawing(benchmark::State& state) {
    SaverSession session(kSpeed, XDisplay());
    if (!XStarted(state, session))
        return;
    for (auto _ : state) {
        session.Tick();
        SaverSession::ProcessEvents();
        if (state.iterations() % kTicksPerSync == 0) {
            state.PauseTiming();
            session.SyncWithServer();
            state.ResumeTiming();
        }
    }
    ReportFailures(state, session);
}
BENCHMARK(BM_XTickWithDrawing)->Unit(benchmark::kMicrosecond);

// One tick and its drawing every 200 ms, the process idle in between: cold caches.
void BM_XTickAtTimerPace(benchmark::State& state) {
    SaverSession session(kSpeed, XDisplay());
    if (!XStarted(state, session))
        return;
    for (auto _ : state) {
        state.PauseTiming();
        session.SyncWithServer();
        std::this_thread::sleep_for(kTimerInterval);
        state.ResumeTiming();
        session.Tick();
        SaverSession::ProcessEvents();
    }
    ReportFailures(state, session);
}
BENCHMARK(BM_XTickAtTimerPace)->Unit(benchmark::kMicrosecond)->Iterations(kPacedTicks);

// What the running saver spends per tick: Qt's event loop waits for its own timer, wakes,
// runs the tick and draws. The time is the process's CPU time from one tick to the next.
void BM_XTimerLoop(benchmark::State& state) {
    SaverSession session(kSpeed, XDisplay());
    if (!XStarted(state, session))
        return;
    session.RunTicks(1);
    for (auto _ : state) {
        const double before = ProcessCpuSeconds();
        session.RunTicks(1);
        state.SetIterationTime(ProcessCpuSeconds() - before);
    }
    ReportFailures(state, session);
}
BENCHMARK(BM_XTimerLoop)->Unit(benchmark::kMicrosecond)->UseManualTime()->Iterations(kPacedTicks);

// ---- Under the offscreen platform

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
