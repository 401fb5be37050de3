#include "AboutText.h"

#include <QStringList>

#include <array>

namespace {

constexpr std::array kLines = {
    "Vantu Skelbin Screen Saver",
    "",
    "A tall box turns and drifts across a black screen.",
    "First made for 16-bit Windows, now at home on Linux.",
    "",
    "Version 1.00, December 2026",
    "",
    "CREDITS",
    "Design, pictures, sound and code:",
    "    the Vantu Skelbin developers.",
    "Every picture and the sound are made by the",
    "project's own generators. Built on Qt and SDL.",
    "",
    "FREE DISTRIBUTION",
    "You may copy this program and give it away freely,",
    "as long as it is passed on whole and unchanged,",
    "with this text, and for no charge beyond the cost",
    "of the medium it comes on.",
    "",
    "NO WARRANTY",
    "This program is provided as it is, without warranty",
    "of any kind, express or implied. You use it at your",
    "own risk; its makers are not liable for any damage",
    "or loss that its use may cause.",
    "",
    "KNOWN PROBLEMS",
    "1. A speed above 50, written into ZELBRANT.INI by",
    "   hand, is used as it stands, but the dialog shows",
    "   50, and \"Save & Close\" then stores 50.",
    "2. New speeds are drawn at random at every edge, so",
    "   the box sometimes slows down near an edge instead",
    "   of turning back.",
    "",
    "VERSION HISTORY",
    "0.05b  First trial: the box turns in place.",
    "0.09b  The box drifts and bounces; sound cues at",
    "       start, at each bounce and at the end.",
    "1.00   The settings dialog: speed, three sound cues",
    "       and their wave files, kept in ZELBRANT.INI.",
    "",
    "ALSO FROM THE SAME MAKERS",
    "The Skelbin module for xscreensaver, in this package:",
    "the same box inside xscreensaver's own window and",
    "in its preview.",
    "",
    "HOW TO USE",
    "vantusav /s   starts the saver;",
    "vantusav /c   opens this dialog.",
    "Any key but Tab, a click or a mouse movement ends",
    "the saver.",
    "",
    "CONTACT",
    "Questions, bug reports and ideas are welcome on the",
    "project's issue tracker, where the source of this",
    "program is kept too.",
    "",
    "Thank you for using the Vantu Skelbin Screen Saver!",
};

} // namespace

QString AboutText() {
    QStringList lines;
    for (const char* line : kLines)
        lines << QString::fromLatin1(line);
    return lines.join(QLatin1Char('\n'));
}

int AboutLineCount() {
    return static_cast<int>(kLines.size());
}
