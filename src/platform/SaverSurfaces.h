#pragma once
// The saver's surface for the display system the program runs on.

#include "SaverSurface.h"

#include <QString>
#include <QtGlobal>

#include <memory>

class QWidget;

// Over every screen. `form` is what Qt shows where no display system of ours serves.
std::unique_ptr<SaverSurface> MakeScreenSurface(QWidget* form, bool stayOnTop,
                                                SaverPictures pictures, SaverSurfaceClient& client);

// Inside a saver host's window (an X window); null when it has gone. The client hears the
// window's size at once.
std::unique_ptr<SaverSurface> MakeHostSurface(quintptr host, const QString& title,
                                              SaverPictures pictures, SaverSurfaceClient& client);
