// The about text: its outline, the project's title and version, and a licence notice that
// says what LICENSE says.

#include "AboutText.h"

#include "ProgramInfo.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringList>
#include <gtest/gtest.h>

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

TEST(AboutTextTest, NamesTheProjectsTitleAndVersion) {
    const QStringList lines = AboutLines();
    // Stops here on a wrong count, before first() and last() are used on the list.
    ASSERT_EQ(lines.size(), AboutLineCount());
    EXPECT_EQ(lines.first(), QLatin1String(kProgramTitle));
    EXPECT_TRUE(lines.contains(
        QStringLiteral("Version %1, December 2026").arg(QLatin1String(kProgramVersion))));
    EXPECT_TRUE(lines.last().contains(QLatin1String(kProgramTitle)));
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
