#pragma once
// The saver's surface on an X server: a window that bypasses the window manager, covers the
// whole root window (every monitor), stays above every other window, and takes the keyboard
// so that keys reach it without the window manager's focus.

#include <QAbstractNativeEventFilter>
#include <QObject>
#include <QTimer>

#include <cstdint>

class QWidget;
class X11Pictures;

class X11Surface : public QObject, public QAbstractNativeEventFilter {
public:
    // True when the application runs on an X server.
    static bool Available();

    explicit X11Surface(QWidget* window);
    ~X11Surface() override;

    // Shows the window over the whole root window.
    void Show();

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    void SelectEvents();
    void Raise();
    void TryGrabKeyboard();

    QWidget* window_;
    X11Pictures* pictures_ = nullptr; // drawing on the server, where the visual allows it
    uint32_t windowId_ = 0;
    uint32_t rootId_ = 0;
    QTimer grabRetry_;
};
