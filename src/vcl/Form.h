#pragma once
// A form: a top-level window whose own events go to handler slots, each run under the
// application's error reporter. The presentation settings (state, border, style, cursor)
// take effect when the form is first shown; until then it keeps its design size.

#include "Handles.h"
#include "SaverSurface.h"
#include "ShiftState.h"

#include <QMargins>
#include <QWidget>

#include <functional>
#include <memory>
#include <span>
#include <vector>

class TImage;

enum class TWindowState { wsNormal, wsMaximized };
enum class TFormBorderStyle { bsDialog, bsNone };
enum class TFormStyle { fsNormal, fsStayOnTop };
enum class TCursor { crDefault, crNone };

class TForm : public QWidget, private SaverSurfaceClient {
public:
    TForm();
    ~TForm() override;

    std::function<void()> OnCreate;
    std::function<void()> OnClose;
    std::function<void(int key, TShiftState shift)> OnKeyDown;
    std::function<void(TMouseButton button, TShiftState shift, int x, int y)> OnMouseDown;
    std::function<void(TShiftState shift, int x, int y)> OnMouseMove;
    std::function<void()> OnResize;

    TWindowState WindowState = TWindowState::wsNormal;
    TFormBorderStyle BorderStyle = TFormBorderStyle::bsDialog;
    TFormStyle FormStyle = TFormStyle::fsNormal;
    TCursor Cursor = TCursor::crDefault;

    // Design position and client size, in screen and client pixels.
    void SetDesignBounds(int left, int top, int clientWidth, int clientHeight);
    void SetCaption(const QString& caption) { setWindowTitle(caption); }

    // Outer size, frame and caption included.
    int Width() const;
    int Height() const;

    THandle Handle() { return {THandleKind::Window, this}; }
    THandle CanvasHandle() { return {THandleKind::DeviceContext, this}; }

    // Runs the creation handler (the application calls it once, right after construction).
    void RunCreate();
    // Shows the form with the presentation settings in force now.
    void ShowMain();
    // Runs the close handler, hides the form and, for the main form, ends the message loop.
    // Each request runs the close handler again.
    void Close();

    // The sprite pictures. Where the display system's own surface presents the full-screen
    // form, it draws these and the form itself is never shown as a window; input over the
    // visible one belongs to it.
    void SetSpritePictures(std::span<TImage* const> pictures);

    // Shows the form inside another program's window, as large as it, deaf to input (the
    // host takes the input and ends the form by a signal). Before the form is first shown.
    // False, and nothing changed, when the host window has gone.
    bool DrawInsideHostWindow(quintptr hostWindow);
    // True once the form is shown inside another program's window.
    bool InHostWindow() const { return host_ != 0; }

    // Where in the area each monitor lies, as the saver's surface tells it; none while the
    // whole area is seen.
    const std::vector<QRect>& Monitors() const { return monitors_; }

    // Frame assumed for a framed form that the desktop has not yet decorated.
    static QMargins EstimatedFrame();

protected:
    bool event(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    // What the saver's surface reports.
    void SurfaceAreaChanged(QSize size, std::span<const QRect> monitors) override;
    void SurfaceKey(int key, TShiftState shift, bool plainTab) override;
    void SurfacePress(TMouseButton button, TShiftState shift, QPoint at) override;
    void SurfaceMove(TShiftState shift, QPoint at) override;
    void SurfaceLost() override;
    void SurfaceCloseAsked() override;
    void SurfaceInputLost() override;

    QMargins OuterFrame() const;
    bool OverPicture(const QPoint& p) const;
    void ReportKey(int key, TShiftState shift);
    void ReportPress(TMouseButton button, TShiftState shift, QPoint at);
    void ReportMove(TShiftState shift, QPoint at);
    void UseSurface(std::unique_ptr<SaverSurface> surface);
    void PresentDialog();
    void PresentFullScreen();

    std::span<TImage* const> images_;
    std::vector<const SaverPicture*> pictures_; // the same, as the surface reads them
    std::unique_ptr<SaverSurface> surface_;
    std::vector<QRect> monitors_;
    quintptr host_ = 0;
    bool shownOnce_ = false;
    bool presentedFullScreen_ = false;
};
