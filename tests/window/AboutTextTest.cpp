// The about text against what is said of it elsewhere: its outline, the title and version of
// the project, and a licence notice that says what LICENSE says.

#include "AboutText.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringList>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Empty lines are kept by split, and Section depends on them to find where a section ends.
QStringList AboutLines() {
    return AboutText().split(QLatin1Char('\n'));
}

// The section from its heading to the next empty line.
QString Section(const QString& heading) {
    const QStringList lines = AboutLines();
    // The whole line must equal the heading; a line that only contains it is not found.
    const qsizetype at = lines.indexOf(heading);
    // An unknown heading gives an empty string, just as a heading without a body does.
    if (at < 0)
        return {};
    QStringList body;
    for (qsizetype i = at + 1; i < lines.size() && !lines[i].isEmpty(); ++i)
        body << lines[i].trimmed();
    // Joining the trimmed lines with spaces lets a phrase that is broken over two lines be found
    // as one.
    return body.join(QLatin1Char(' '));
}

// The about box's outline: 57 lines, the full title first, a line on its origin, the version
// and date line, then credits, a distribution notice, a warranty disclaimer, two known
// problems, a version history with 0.05b, 0.09b and 1.00, a pointer to another program of the
// same makers, and contact lines.
constexpr qsizetype kLines = 57;
constexpr char kTitle[] = "Vantu Skelbin Screen Saver";
const char* const kSectionsInOrder[] = {
    "CREDITS",         "FREE DISTRIBUTION",         "NO WARRANTY", "KNOWN PROBLEMS",
    "VERSION HISTORY", "ALSO FROM THE SAME MAKERS", "CONTACT"};

TEST(AboutTextTest, FollowsTheOutlineTheDialogDescribes) {
    const QStringList lines = AboutLines();
    EXPECT_EQ(lines.size(), kLines);
    ASSERT_GE(lines.size(), 6);
    EXPECT_EQ(lines[0], QLatin1String(kTitle));
    EXPECT_TRUE(lines[2].contains(QLatin1String("16-bit Windows")) ||
                lines[3].contains(QLatin1String("16-bit Windows")))
        << "a line on its origin";
    EXPECT_TRUE(lines.contains(QStringLiteral("Version 1.00, December 2026")));
    qsizetype previous = 0;
    for (const char* heading : kSectionsInOrder) {
        const qsizetype at = lines.indexOf(QLatin1String(heading));
        EXPECT_GT(at, previous) << heading << " missing or out of order";
        EXPECT_FALSE(Section(QLatin1String(heading)).isEmpty()) << heading << " is empty";
        previous = std::max(previous, at);
    }
    const QString problems = Section(QStringLiteral("KNOWN PROBLEMS"));
    EXPECT_TRUE(problems.startsWith(QLatin1String("1. "))) << problems.toStdString();
    EXPECT_TRUE(problems.contains(QLatin1String(" 2. ")));
    EXPECT_FALSE(problems.contains(QLatin1String(" 3. "))) << "two known problems";
    const QString history = Section(QStringLiteral("VERSION HISTORY"));
    const qsizetype first = history.indexOf(QLatin1String("0.05b "));
    const qsizetype second = history.indexOf(QLatin1String("0.09b "));
    const qsizetype last = history.indexOf(QLatin1String("1.00 "));
    EXPECT_TRUE(first == 0 && second > first && last > second) << history.toStdString();
    EXPECT_TRUE(lines.last().contains(QLatin1String(kTitle)));
    EXPECT_FALSE(AboutText().contains(QLatin1Char('{'))) << "a mark left unreplaced";
}

TEST(AboutTextTest, DistributionNoticeIsTheLicenceInLicenseFile) {
    QFile file(QStringLiteral(VANTUSAV_LICENSE_FILE));
    // Text mode turns CRLF into LF, so the comparison with "MIT License\n" holds for either kind
    // of line ending.
    ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
    const QString licence = QString::fromUtf8(file.readAll());
    ASSERT_TRUE(licence.startsWith(QLatin1String("MIT License\n")));
    const QRegularExpressionMatch notice =
        QRegularExpression(QStringLiteral("^Copyright \\(c\\) (\\d{4}) (.+)$"),
                           QRegularExpression::MultilineOption)
            .match(licence);
    ASSERT_TRUE(notice.hasMatch()) << "LICENSE has no copyright line";

    const QString distribution = Section(QStringLiteral("FREE DISTRIBUTION"));
    // Year and holder come from LICENSE itself, so a change there without the same change in the
    // about text fails here.
    EXPECT_TRUE(distribution.startsWith(
        QStringLiteral("Copyright %1 %2.").arg(notice.captured(1), notice.captured(2))))
        << distribution.toStdString();
    EXPECT_TRUE(distribution.contains(QLatin1String("MIT licence")));
    // The licence lets everyone change the program and sell it.
    for (const char* forbidden : {"unchanged", "no charge", "whole"})
        EXPECT_FALSE(distribution.contains(QLatin1String(forbidden))) << forbidden;
    EXPECT_FALSE(Section(QStringLiteral("NO WARRANTY")).isEmpty());
}

} // namespace
