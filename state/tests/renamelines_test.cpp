#include "codepage.h"
#include "poiedits.h"

#include <gtest/gtest.h>

// The preview counts the names a pattern makes too long from their lengths alone; that count must
// be exactly the lines that show as too long, whatever the pattern and the names, also names of
// their own that the code page cannot hold and items left unchecked.
TEST(RenameLines, TooLongCountsExactlyTheLinesShownAsTooLong) {
    for (int codePage : {1252, 932}) {
        SetSystemCodePage(codePage);
        TCheckList list;
        TPOIList records;
        list.BeginUpdate();
        const QString names[] = {QString(),
                                 QStringLiteral("A"),
                                 QString(40, u'b'),
                                 QString(85, u'c'),
                                 QString(86, u'd'),
                                 QString(127, u'e'),
                                 QString(128, u'f'),
                                 QString(255, u'g'),
                                 QString(256, u'h'),
                                 QString(600, u'i'),
                                 QString(30, QChar(0x3042)), // two bytes each in 932, one "?" in 1252
                                 QStringLiteral("\u0141\u00E9 Stra\u00DFe")};
        for (const QString& name : names)
            AddPOI(list, records, name, QString(), 1, 1);
        AddPOI(list, records, QString(300, u'x'), QString(), 1, 1).setChecked(false);
        list.EndUpdate();
        const TRenameLines lines(list);
        ASSERT_EQ(lines.Count(), int(std::size(names)));
        const QString patterns[] = {QStringLiteral("*"),
                                    QStringLiteral("**"),
                                    QStringLiteral("***"),
                                    QStringLiteral("Shell *"),
                                    QString(2000, u'*'),
                                    QString(),
                                    QString(255, u'p'),
                                    QString(256, u'p'),
                                    QString(200, u'p') + QStringLiteral("*"),
                                    QString(60, QChar(0x3042)) + QStringLiteral("**")};
        for (const QString& pattern : patterns) {
            SCOPED_TRACE(std::to_string(codePage) + " " + pattern.left(20).toStdString() + " (" +
                         std::to_string(pattern.size()) + ")");
            int shownTooLong = 0;
            for (int i = 0; i < lines.Count(); ++i) {
                const QString line = lines.Line(i, pattern, QStringLiteral("(too long)"));
                const std::optional<QString> renamed = RenamedName(pattern, names[i]);
                EXPECT_EQ(line, renamed ? *renamed : QStringLiteral("(too long)")) << i;
                shownTooLong += renamed ? 0 : 1;
            }
            EXPECT_EQ(lines.TooLong(pattern), shownTooLong);
        }
    }
}
