#include "Fonts.h"

#include <QStringList>

#include <cstdlib>

namespace {

// The layout's font is a Windows bitmap face; these are close in width and shape.
void InstallSubstitutes() {
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"),
                               {QStringLiteral("Liberation Sans"), QStringLiteral("Arial"),
                                QStringLiteral("Helvetica"), QStringLiteral("DejaVu Sans")});
}

} // namespace

QFont MakeFont(const QString& family, int height, bool bold) {
    InstallSubstitutes();
    QFont font(family);
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(std::abs(height));
    font.setBold(bold);
    return font;
}
