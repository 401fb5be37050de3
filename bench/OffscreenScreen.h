#pragma once
// A screen of a chosen size for Qt's offscreen platform, so that the saver's window is as
// large as a real full-screen one.

#include <QTemporaryFile>

class OffscreenScreen {
public:
    OffscreenScreen(int width, int height);

    // Selects the offscreen platform with this screen; call before the QApplication exists.
    // False when the screen's description could not be written.
    bool Select();

private:
    int width_;
    int height_;
    QTemporaryFile config_; // removed when the benchmark ends
};
