#pragma once
// A label of fixed size on a transparent background. Like a picture, it keeps the mouse
// events over it.

#include <QLabel>

class TLabel : public QLabel {
public:
    TLabel(QWidget* parent, const QString& caption, Qt::Alignment alignment, const QColor& color,
           const QFont& font);

protected:
    bool event(QEvent* e) override;
};
