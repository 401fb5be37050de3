#include "Form.h"

#include "Application.h"
#include "FullScreen.h"
#include "HostWindow.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

namespace {

// A dialog frame as the desktop draws it before it has told us its own:
// a 4-pixel border on every side and a 19-pixel caption above the client area.
constexpr int kFrameBorder = 4;
constexpr int kCaptionHeight = 19;

TShiftState ShiftFrom(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons) {
    TShiftState s;
    if (modifiers & Qt::ShiftModifier)
        s.flags |= TShiftState::ssShift;
    if (modifiers & Qt::AltModifier)
        s.flags |= TShiftState::ssAlt;
    if (modifiers & Qt::ControlModifier)
        s.flags |= TShiftState::ssCtrl;
    if (buttons & Qt::LeftButton)
        s.flags |= TShiftState::ssLeft;
    if (buttons & Qt::RightButton)
        s.flags |= TShiftState::ssRight;
    if (buttons & Qt::MiddleButton)
        s.flags |= TShiftState::ssMiddle;
    return s;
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
    return e->key() == Qt::Key_Tab && (e->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

} // namespace

TForm::TForm() : QWidget(nullptr, Qt::Window) {
    setMouseTracking(true);
    // Like a dialog, the form itself takes no focus while it has controls to give it to.
    setFocusPolicy(Qt::NoFocus);
}

bool TForm::EmbedInto(quintptr hostWindow) {
    const QSize size = HostWindowSize(this, hostWindow);
    if (size.isEmpty())
        return false;
    host_ = hostWindow;
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowTransparentForInput |
                   Qt::X11BypassWindowManagerHint);
    SetFixedGeometry(this, QRect(QPoint(0, 0), size));
    ReparentInto(this, hostWindow);
    FollowHostWindow(this, hostWindow, [this] { Close(); });
    return true;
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
    if (presentedFullScreen_ || host_)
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
        if (Cursor == TCursor::crNone)
            setCursor(Qt::BlankCursor);
        show();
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
    if (Cursor == TCursor::crNone)
        setCursor(Qt::BlankCursor);
    ShowCoveringAllScreens(this, FormStyle == TFormStyle::fsStayOnTop);
    // Every control is hidden: keys come to the form itself.
    setFocusPolicy(Qt::StrongFocus);
    setFocus();
}

void TForm::Close() {
    if (OnClose)
        Application->Guard(OnClose);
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
    if (OnKeyDown)
        Application->Guard([&] { OnKeyDown(e->key(), ShiftFrom(e->modifiers(), {})); });
}

// While the form holds the mouse, it hears the events over its pictures too; they belong to
// the picture, as they would without the hold.
bool TForm::OverPicture(const QPoint& p) const {
    const QWidget* child = childAt(p);
    return child && child->testAttribute(Qt::WA_NoMousePropagation);
}

void TForm::ReportPress(TMouseButton button, const QSinglePointEvent* e) {
    const QPoint p = e->position().toPoint();
    if (OverPicture(p) || !OnMouseDown)
        return;
    const TShiftState shift = ShiftFrom(e->modifiers(), e->buttons());
    Application->Guard([&] { OnMouseDown(button, shift, p.x(), p.y()); });
}

void TForm::mousePressEvent(QMouseEvent* e) {
    e->accept();
    ReportPress(ButtonFrom(e->button()), e);
}

void TForm::wheelEvent(QWheelEvent* e) {
    // The wheel is a button press on this desktop (buttons 4 to 7 under X11).
    e->accept();
    ReportPress(TMouseButton::mbExtra, e);
}

void TForm::mouseMoveEvent(QMouseEvent* e) {
    e->accept();
    const QPoint p = e->position().toPoint();
    if (OverPicture(p))
        return;
    if (OnMouseMove)
        Application->Guard(
            [&] { OnMouseMove(ShiftFrom(e->modifiers(), e->buttons()), p.x(), p.y()); });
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
