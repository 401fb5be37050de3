#include "Form.h"

#include "Application.h"
#include "DisplayBackEnd.h"
#include "FixedGeometry.h"
#include "Image.h"
#include "ProgramInfo.h"
#include "QtInput.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

#include <cstdio>
#include <string>

namespace {

// A dialog frame as the desktop draws it before it has told us its own:
// a 4-pixel border on every side and a 19-pixel caption above the client area.
constexpr int kFrameBorder = 4;
constexpr int kCaptionHeight = 19;
// The exit code of a saver whose surface the display system refused.
constexpr int kSurfaceRefused = 1;

TShiftState ShiftFrom(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons) {
    return ShiftStateOf(ModifiersOf(modifiers), ButtonsOf(buttons));
}

TMouseButton ButtonFrom(Qt::MouseButton button) {
    switch (button) {
    case Qt::LeftButton:
        return TMouseButton::mbLeft;
    case Qt::RightButton:
        return TMouseButton::mbRight;
    case Qt::MiddleButton:
        return TMouseButton::mbMiddle;
    default:
        return TMouseButton::mbExtra;
    }
}

bool IsPlainTab(const QKeyEvent* e) {
    return IsPlainTabKey(e->key(), ModifiersOf(e->modifiers()));
}

} // namespace

TForm::TForm() : QWidget(nullptr, Qt::Window) {
    setMouseTracking(true);
    // Like a dialog, the form itself takes no focus while it has controls to give it to.
    setFocusPolicy(Qt::NoFocus);
}

TForm::~TForm() {
    for (TImage* picture : images_)
        picture->SetDrawnBy(nullptr);
}

void TForm::SetSpritePictures(std::span<TImage* const> pictures) {
    images_ = pictures;
    pictures_.assign(pictures.begin(), pictures.end());
}

bool TForm::DrawInsideHostWindow(quintptr hostWindow) {
    std::unique_ptr<SaverSurface> surface =
        Application->DisplaySystem().MakeHostSurface(hostWindow, windowTitle(), pictures_, *this);
    if (!surface)
        return false;
    host_ = hostWindow;
    UseSurface(std::move(surface));
    return true;
}

void TForm::UseSurface(std::unique_ptr<SaverSurface> surface) {
    surface_ = std::move(surface);
    if (!surface_->DrawsPictures())
        return;
    for (TImage* picture : images_)
        picture->SetDrawnBy(surface_.get());
}

void TForm::SetDesignBounds(int left, int top, int clientWidth, int clientHeight) {
    setFixedSize(clientWidth, clientHeight);
    move(left, top);
}

QMargins TForm::EstimatedFrame() {
    return {kFrameBorder, kFrameBorder + kCaptionHeight, kFrameBorder, kFrameBorder};
}

QMargins TForm::OuterFrame() const {
    if (host_)
        return {}; // inside the host's window: no frame of its own
    if (!shownOnce_)
        return EstimatedFrame(); // still the hidden design window, framed as a dialog
    if (presentedFullScreen_)
        return {};
    const QRect frame = frameGeometry();
    const QRect client = geometry();
    return {client.left() - frame.left(), client.top() - frame.top(),
            frame.right() - client.right(), frame.bottom() - client.bottom()};
}

int TForm::Width() const {
    const QMargins m = OuterFrame();
    return width() + m.left() + m.right();
}

int TForm::Height() const {
    const QMargins m = OuterFrame();
    return height() + m.top() + m.bottom();
}

void TForm::RunCreate() {
    if (OnCreate)
        Application->Guard(OnCreate);
}

void TForm::ShowMain() {
    if (host_) {
        surface_->Show();
        shownOnce_ = true;
        return;
    }
    if (WindowState == TWindowState::wsMaximized && BorderStyle == TFormBorderStyle::bsNone)
        PresentFullScreen();
    else
        PresentDialog();
    shownOnce_ = true;
}

void TForm::PresentDialog() {
    // A fixed dialog frame with a caption and no border icons.
    Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (FormStyle == TFormStyle::fsStayOnTop)
        flags |= Qt::WindowStaysOnTopHint;
    setWindowFlags(flags);
    if (Cursor == TCursor::crNone)
        setCursor(Qt::BlankCursor);
    show();
}

void TForm::PresentFullScreen() {
    presentedFullScreen_ = true;
    std::string refusal;
    std::unique_ptr<SaverSurface> surface = Application->DisplaySystem().MakeScreenSurface(
        this, FormStyle == TFormStyle::fsStayOnTop, pictures_, *this, refusal);
    if (!surface) {
        // Nothing could be seen, nor hear a key: the program ends instead.
        std::fprintf(stderr, "%s: %s\n", kProgramName,
                     refusal.empty() ? "the display system refused the saver's surface"
                                     : refusal.c_str());
        Application->Fail(kSurfaceRefused);
        Close();
        return;
    }
    UseSurface(std::move(surface));
    if (surface_->DrawsPictures()) {
        surface_->Show(); // without a pointer, whatever the cursor setting
        return;
    }
    if (Cursor == TCursor::crNone)
        setCursor(Qt::BlankCursor);
    surface_->Show();
    // Every control is hidden: keys come to the form itself.
    setFocusPolicy(Qt::StrongFocus);
    setFocus();
}

void TForm::Close() {
    if (OnClose)
        Application->Guard(OnClose);
    if (surface_)
        surface_->Hide();
    hide();
    if (Application->MainForm == this)
        Application->Terminate();
}

bool TForm::event(QEvent* e) {
    // A plain Tab moves the focus and never reaches the key handler.
    if (e->type() == QEvent::KeyPress && IsPlainTab(static_cast<QKeyEvent*>(e))) {
        focusNextPrevChild(true);
        return true;
    }
    return QWidget::event(e);
}

void TForm::keyPressEvent(QKeyEvent* e) {
    // Keys go to the focused control; the form hears only those sent to itself.
    QWidget* focus = focusWidget();
    if (focus && focus != this && focus->isVisible()) {
        e->ignore();
        return;
    }
    e->accept();
    ReportKey(e->key(), ShiftFrom(e->modifiers(), {}));
}

// Events over the visible sprite picture belong to the picture, which has no handlers: those
// the form hears all the same (the display system's surface hands it every one) go no further.
bool TForm::OverPicture(const QPoint& p) const {
    const SaverPicture* shown = ShownPicture(pictures_);
    return shown && shown->Bounds().contains(p);
}

void TForm::ReportKey(int key, TShiftState shift) {
    if (OnKeyDown)
        Application->Guard([&] { OnKeyDown(key, shift); });
}

void TForm::ReportPress(TMouseButton button, TShiftState shift, QPoint at) {
    if (OverPicture(at) || !OnMouseDown)
        return;
    Application->Guard([&] { OnMouseDown(button, shift, at.x(), at.y()); });
}

void TForm::ReportMove(TShiftState shift, QPoint at) {
    if (OverPicture(at) || !OnMouseMove)
        return;
    Application->Guard([&] { OnMouseMove(shift, at.x(), at.y()); });
}

void TForm::mousePressEvent(QMouseEvent* e) {
    e->accept();
    ReportPress(ButtonFrom(e->button()), ShiftFrom(e->modifiers(), e->buttons()),
                e->position().toPoint());
}

void TForm::wheelEvent(QWheelEvent* e) {
    // The wheel is a button press on this desktop (buttons 4 to 7 under X11).
    e->accept();
    ReportPress(TMouseButton::mbExtra, ShiftFrom(e->modifiers(), e->buttons()),
                e->position().toPoint());
}

void TForm::mouseMoveEvent(QMouseEvent* e) {
    e->accept();
    ReportMove(ShiftFrom(e->modifiers(), e->buttons()), e->position().toPoint());
}

void TForm::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    if (OnResize)
        Application->Guard(OnResize);
}

void TForm::closeEvent(QCloseEvent* e) {
    // A close request from the desktop goes the same way as one from the program.
    e->ignore();
    Close();
}

// ---- From the saver's surface, which the form is not a window beneath

void TForm::SurfaceAreaChanged(QSize size, std::span<const QRect> monitors) {
    monitors_.assign(monitors.begin(), monitors.end());
    SetFixedGeometry(this, QRect(QPoint(0, 0), size));
    // A form that is not shown gets no resize event: its handler runs here.
    if (OnResize)
        Application->Guard(OnResize);
}

void TForm::SurfaceKey(int key, TShiftState shift, bool plainTab) {
    if (!plainTab) // focus movement, and with every control hidden nothing moves
        ReportKey(key, shift);
}

void TForm::SurfacePress(TMouseButton button, TShiftState shift, QPoint at) {
    ReportPress(button, shift, at);
}

void TForm::SurfaceMove(TShiftState shift, QPoint at) {
    ReportMove(shift, at);
}

// Each ends the saver as input would: what is left of the screen shows the desktop again.
void TForm::SurfaceLost() {
    Close();
}

void TForm::SurfaceCloseAsked() {
    Close();
}

void TForm::SurfaceInputLost() {
    Close();
}
