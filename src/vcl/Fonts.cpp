#include "Fonts.h"

#include <QStringList>

#include <cstdlib>

namespace {

// The layout's font is a Windows bitmap face that this desktop lacks; these are close to it
// in width and shape, best first.
QStringList FamiliesFor(const QString& family) {
    if (family == QLatin1String("MS Sans Serif"))
        return {QStringLiteral("Liberation Sans"), QStringLiteral("Arial"),
                QStringLiteral("Helvetica"), QStringLiteral("DejaVu Sans")};
    return {family};
}

} // namespace

QFont MakeFont(const QString& family, int height, bool bold) {
    QFont font;
    font.setFamilies(FamiliesFor(family));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(std::abs(height));
    font.setBold(bold);
    return font;
}
