/*
 * Builds the about text from a fixed table of lines. Each entry becomes a QString, has its title
 * and version marks replaced by the program's constants, and is then joined to the others with
 * newlines.
 */
#include "AboutText.h"

#include "ProgramInfo.h"

#include <QStringList>

#include <array>

namespace {

// Stand for the project's title and version wherever a line names them.
constexpr char kTitleMark[] = "{title}";
// The table spells both marks out by hand, so changing one here alone would leave the old mark
// standing in the text.
constexpr char kVersionMark[] = "{version}";

// One entry is one line of the text, and an empty string gives a blank line. The array takes its
// length from the entries, so lines can come and go without a count to update. Keep them to ASCII
// or Latin-1 bytes: a two-byte UTF-8 character would come out as two wrong ones.
constexpr std::array kLines = {
    "{title}",
    "",
    "A tall box turns and drifts across a black screen.",
    "First made for 16-bit Windows, now at home on Linux.",
    "",
    "Version {version}, December 2026",
    "",
    "CREDITS",
    "Design, pictures, sound and code:",
    "    the Vantu Skelbin developers.",
    "Every picture and the sound are made by the",
    "project's own generators. Built on Qt and SDL.",
    "",
    "FREE DISTRIBUTION",
    "Copyright 2026 the Vantu Skelbin developers.",
    "Under the MIT licence you may use, copy, change,",
    "publish and sell this program, freely, as long as",
    "its copyright notice and licence go with each copy.",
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
    "Thank you for using the {title}!",
};

} // namespace

QString AboutText() {
    QStringList lines;
    for (const char* line : kLines) {
        // replace changes each occurrence of a mark and leaves a line without marks as it is. The
        // title goes in first, so a version mark inside the title would be filled in as well.
        lines << QString::fromLatin1(line)
                     .replace(QLatin1String(kTitleMark), QLatin1String(kProgramTitle))
                     .replace(QLatin1String(kVersionMark), QLatin1String(kProgramVersion));
    }
    // Newlines go between the lines only, so the text does not end with one.
    return lines.join(QLatin1Char('\n'));
}
