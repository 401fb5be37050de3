#pragma once
// Fonts named as the layout names them, mapped onto what this desktop has.

#include <QFont>
#include <QString>

// `height` < 0 is the character height in pixels, the way the layout gives it.
QFont MakeFont(const QString& family, int height, bool bold = false);
