// Runs the benchmarks with a QApplication on Qt's offscreen platform, on a screen of the
// size the program benchmark uses under Xvfb.

#include "OffscreenScreen.h"

#include <QApplication>
#include <QtGlobal>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

constexpr int kScreenWidth = 1920;
constexpr int kScreenHeight = 1080;

// The offscreen platform cannot raise a window and says so on every full-screen show; that
// line repeated for each session would bury the figures.
constexpr char kRaiseNotice[] = "This plugin does not support raise()";

QtMessageHandler defaultHandler = nullptr;

void DropRaiseNotice(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtWarningMsg && text == QLatin1String(kRaiseNotice))
        return;
    if (defaultHandler)
        defaultHandler(type, context, text);
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    OffscreenScreen screen(kScreenWidth, kScreenHeight);
    if (!screen.Select()) {
        std::fprintf(stderr, "bench_tick: cannot write the offscreen screen's description\n");
        return 1;
    }
    // The event loop the program runs: Qt's own, not GLib's.
    qputenv("QT_NO_GLIB", "1");
    defaultHandler = qInstallMessageHandler(DropRaiseNotice);
    QApplication application(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
