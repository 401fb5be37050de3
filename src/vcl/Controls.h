#pragma once
// The windowed controls of the layout: push button, bitmap button, multi-line text box,
// check box and scroll bar. Each handler runs under the application's error reporter.

#include <QCheckBox>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>

#include <functional>

class TButton : public QPushButton {
public:
    TButton(QWidget* parent, const QString& caption); // "&&" shows as a single "&"
    std::function<void()> OnClick;
};

// A button showing a glyph; the glyph's bottom-left pixel marks its transparent colour.
class TBitBtn : public QPushButton {
public:
    TBitBtn(QWidget* parent, const QPixmap& glyph);
    std::function<void()> OnClick;
};

class TMemo : public QPlainTextEdit {
public:
    explicit TMemo(QWidget* parent);
};

// Its click handler runs whenever the state changes, by a click or by code.
class TCheckBox : public QCheckBox {
public:
    TCheckBox(QWidget* parent, const QString& caption);
    bool Checked() const { return isChecked(); }
    void SetChecked(bool checked) { setChecked(checked); }
    std::function<void()> OnClick;
};

// A position outside the range is clamped, not refused. The arrow keys step towards the
// maximum with Right and Down, towards the minimum with Left and Up.
class TScrollBar : public QScrollBar {
public:
    explicit TScrollBar(QWidget* parent);
    int Position() const { return value(); }
    void SetPosition(int position) { setValue(position); }

protected:
    void keyPressEvent(QKeyEvent* e) override;
};

// The glyph with its transparent colour made transparent.
QPixmap GlyphWithTransparency(const QPixmap& glyph);
