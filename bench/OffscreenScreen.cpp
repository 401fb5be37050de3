/*
 * Writes a one-screen JSON description to a temporary file and points Qt's offscreen platform at
 * it through environment variables, which Qt reads while the QApplication is constructed, so this
 * object and its file must still exist then.
 */
#include "OffscreenScreen.h"

#include <QByteArray>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

constexpr int kLogicalDpi = 96;

} // namespace

OffscreenScreen::OffscreenScreen(int width, int height)
    : width_(width), height_(height),
      config_(QDir::tempPath() + QStringLiteral("/vantusav-bench-screen-XXXXXX.json")) {}

bool OffscreenScreen::Select() {
    const QJsonObject screen{{"name", "bench"},
                             {"x", 0},
                             {"y", 0},
                             {"width", width_},
                             {"height", height_},
                             {"logicalDpi", kLogicalDpi},
                             {"logicalBaseDpi", kLogicalDpi},
                             {"dpr", 1.0}};
    const QJsonObject config{{"screens", QJsonArray{screen}}};
    const QByteArray text = QJsonDocument(config).toJson();
    // The flush is needed because the platform opens the file by name and would miss buffered
    // bytes. A short write counts as failure, and the environment is then left as it was.
    if (!config_.open() || config_.write(text) != text.size() || !config_.flush())
        return false;
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + config_.fileName().toLocal8Bit());
    // Drawing stays in memory; no X server is asked for an OpenGL context.
    qputenv("QT_QPA_OFFSCREEN_NO_GLX", "1");
    return true;
}
