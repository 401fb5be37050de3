/*
 * Sets up Qt's widgets to behave as the layout's controls do. The buttons and the check box
 * connect a Qt signal to RunClick, which passes OnClick to the application's Guard, so an
 * exception from a handler is reported there and does not travel through Qt's signal code.
 */
#include "Controls.h"

#include "Application.h"

#include <QBitmap>
#include <QImage>
#include <QKeyEvent>

namespace {

void RunClick(const std::function<void()>& handler) {
    if (handler)
        Application->Guard(handler);
}

} // namespace

TButton::TButton(QWidget* parent, const QString& caption) : QPushButton(caption, parent) {
    // OnClick is looked up at each click, so it may be assigned or replaced after construction.
    connect(this, &QPushButton::clicked, this, [this] { RunClick(OnClick); });
}

QPixmap GlyphWithTransparency(const QPixmap& glyph) {
    // A null glyph has no bottom-left pixel to read.
    if (glyph.isNull())
        return glyph;
    const QImage image = glyph.toImage();
    const QRgb transparent = image.pixel(0, image.height() - 1);
    QPixmap result = glyph;
    result.setMask(QBitmap::fromImage(image.createMaskFromColor(transparent, Qt::MaskInColor)));
    return result;
}

TBitBtn::TBitBtn(QWidget* parent, const QPixmap& glyph) : QPushButton(parent) {
    const QPixmap shown = GlyphWithTransparency(glyph);
    setIcon(QIcon(shown));
    // The icon size is set to the glyph's own, as the style's default could shrink it.
    setIconSize(shown.deviceIndependentSize().toSize());
    connect(this, &QPushButton::clicked, this, [this] { RunClick(OnClick); });
}

TMemo::TMemo(QWidget* parent) : QPlainTextEdit(parent) {
    setReadOnly(true);
    // Tab moves on to the next control instead of being kept by the text box.
    setTabChangesFocus(true);
    setFocusPolicy(Qt::StrongFocus);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setLineWrapMode(QPlainTextEdit::NoWrap);
}

TCheckBox::TCheckBox(QWidget* parent, const QString& caption) : QCheckBox(caption, parent) {
    // Connected to toggled rather than clicked, so SetChecked runs the handler too; setting the
    // state it already has runs nothing.
    connect(this, &QCheckBox::toggled, this, [this] { RunClick(OnClick); });
}

TScrollBar::TScrollBar(QWidget* parent) : QScrollBar(Qt::Horizontal, parent) {
    setFocusPolicy(Qt::StrongFocus);
}

void TScrollBar::keyPressEvent(QKeyEvent* e) {
    // Qt's scroll bars invert their arrow keys (they scroll content); this one sets a value.
    switch (e->key()) {
    case Qt::Key_Right:
    case Qt::Key_Down:
        // The step is the bar's singleStep, and the result stays within its range.
        triggerAction(SliderSingleStepAdd);
        e->accept();
        return;
    case Qt::Key_Left:
    case Qt::Key_Up:
        triggerAction(SliderSingleStepSub);
        e->accept();
        return;
    default:
        QScrollBar::keyPressEvent(e);
    }
}
