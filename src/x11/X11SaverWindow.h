#pragma once
// The saver's surface on an X server: a window of our own on Qt's connection, black on the
// server, drawn by X11Pictures. Over the screen it bypasses the window manager, covers the
// whole root window (every monitor, or none that RandR knows of) and follows its size, takes
// the top back from any window that covers it (a few times a second at most, so that it never
// fights another window for it), hides the pointer and holds keyboard and mouse; on a connection
// of its own it hears a key even while another client holds the keyboard. Inside a saver
// host's window it is as large as that window, follows its size, hears no input (the host
// does) and ends with it.

#include "PixelFormat.h"
#include "RaiseBudget.h"
#include "SaverSurface.h"
#include "X11Keyboard.h"
#include "X11RawKeys.h"

#include <QAbstractNativeEventFilter>
#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>

#include <cstdint>
#include <memory>
#include <vector>

struct xcb_connection_t;
class X11Pictures;

class X11SaverWindow : public QObject, public QAbstractNativeEventFilter, public SaverSurface {
public:
    // On `c`, the program's own connection when `ownConnection`, else Qt's. Null when the
    // server's visual is not one the pictures can be drawn in.
    static std::unique_ptr<X11SaverWindow> OverScreen(xcb_connection_t* c, bool ownConnection,
                                                      const QString& title, SaverPictures pictures,
                                                      SaverSurfaceClient& client);
    // Null when the host's window has gone, or its visual cannot be drawn in. The client hears
    // the area's size at once.
    static std::unique_ptr<X11SaverWindow> InsideHost(xcb_connection_t* c, uint32_t host,
                                                      const QString& title, SaverPictures pictures,
                                                      SaverSurfaceClient& client);
    // Whether the screen's root window is one the pictures can be drawn over.
    static bool CanCoverScreen(xcb_connection_t* c);
    ~X11SaverWindow() override;

    void Show() override;
    void Hide() override;
    void PicturesChanged() override;
    bool DrawsPictures() const override { return true; }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    struct Target {
        uint32_t parent;
        uint8_t depth;
        PixelFormat format;
        QSize size;      // device pixels
        uint32_t events; // those this client hears from the parent already
    };
    static std::optional<Target> TargetIn(xcb_connection_t* c, uint32_t parent);

    X11SaverWindow(xcb_connection_t* c, bool ownConnection, bool overScreen, const Target& target,
                   const QString& title, SaverPictures pictures, SaverSurfaceClient& client);
    void CreateWindow(const QString& title);
    void SetProperties(const QString& title);
    // Takes the top back, as often as the budget allows; a raise it holds back comes later.
    void TakeTop();
    void Raise();
    void TryGrab();
    void Resize(QSize device);
    QSize LogicalSize() const;
    // Tells the client the area's size and, over the screen, where RandR's monitors lie in it.
    void ReportArea();
    // RandR's monitors now, in logical pixels; true when they changed.
    bool ReadMonitors();
    QPoint LogicalPoint(int x, int y) const;
    // `event` is an xcb event of `type`.
    bool HandleInput(uint8_t type, const void* event);
    // A key pressed while another client holds the keyboard.
    void HandleRawKey(uint8_t keycode);
    // The key `keycode`, pressed with the modifiers of the core `state`, to the client.
    void SendKey(uint8_t keycode, uint16_t state);
    void HandleStructure(uint8_t type, const void* event);

    const bool overScreen_;
    const bool ownConnection_; // the program's own, not Qt's
    xcb_connection_t* c_;
    Target target_;
    SaverPictures pictures_;
    SaverSurfaceClient& client_;
    qreal ratio_;
    std::vector<QRect> monitors_; // logical pixels; none in a host's window
    uint8_t screenChangeEvent_ = 0;
    uint32_t window_ = 0;
    uint32_t cursor_ = 0;
    std::unique_ptr<X11Pictures> drawer_;
    X11Keyboard keyboard_;
    X11RawKeys rawKeys_;
    bool keyboardHeld_ = false; // while it is, every key comes as our own event
    QTimer grabRetry_;
    RaiseBudget raises_;
    QElapsedTimer clock_;
    QTimer raiseLater_;
    bool shown_ = false;
    bool hidden_ = false;
    bool parentGone_ = false; // the host's window, and ours with it
};
