#pragma once
// The saver's surface where no display system of ours serves (Qt's offscreen platform, a
// framebuffer): the form itself, shown by Qt full screen over every screen, painted and fed
// with input by Qt.

#include "SaverSurface.h"

#include <QObject>

class QWidget;

class QtSaverSurface : public QObject, public SaverSurface {
public:
    QtSaverSurface(QWidget* window, bool stayOnTop);

    void Show() override;
    void Hide() override {}
    void PicturesChanged() override {}
    bool DrawsPictures() const override { return false; }

private:
    void Cover();

    QWidget* window_;
    bool stayOnTop_;
};
