/*
 * Checks the command line functions against tables, one for the words and one for the files. Each
 * row is an argument list with the results expected from it, and the loop below the table runs it
 * with the arguments as a trace, so a failure names its row. The file table goes through
 * FileArguments and FilesToOpen together, as start-up does, but without the option parser in
 * front.
 */
#include "commandline.h"

#include <gtest/gtest.h>

// The rows pin the order rule: "lang=fr" before "dump" is kept, after it is never read. Near
// misses such as "--dump", "dump2" and " dump" must leave the result untouched.
TEST(ReadCommandLine, Words) {
    const struct {
        QStringList arguments;
        bool dump;
        const char16_t* language; // null: no "lang=" argument
    } cases[] = {
        {{}, false, nullptr},
        {{QStringLiteral("LANG=FR")}, false, u"fr"},
        {{QStringLiteral("lang=fr"), QStringLiteral("lang=de")}, false, u"de"},
        {{QStringLiteral("lang=")}, false, u""},
        {{QStringLiteral("lang=it")}, false, u"it"},
        {{QStringLiteral("lang=fr"), QStringLiteral("dump")}, true, u"fr"},
        {{QStringLiteral("dump"), QStringLiteral("lang=fr")}, true, nullptr},
        {{QStringLiteral("DUMP")}, true, nullptr},
        {{QStringLiteral("--dump")}, false, nullptr},
        {{QStringLiteral("dump2")}, false, nullptr},
        {{QStringLiteral(" dump"), QStringLiteral("lang")}, false, nullptr},
        {{QStringLiteral("--lang=fr"), QStringLiteral("language=en")}, false, nullptr},
        {{QStringLiteral("lang=fr"), QStringLiteral("x")}, false, u"fr"},
        {{QStringLiteral("Lang=DE_at")}, false, u"de_at"},
        {{QString::fromUtf16(u"lang=ÉÜ")}, false, u"ÉÜ"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(u' ').toStdString());
        const TCommandLine line = ReadCommandLine(c.arguments);
        EXPECT_EQ(line.dump, c.dump);
        // An absent language and an empty one must stay apart: a null row expects no value, u""
        // expects a value of length zero. The assertion ends the test before the dereference below
        // could touch a missing value.
        ASSERT_EQ(line.language.has_value(), c.language != nullptr);
        if (c.language) {
            EXPECT_EQ(*line.language, QString::fromUtf16(c.language));
        }
    }
}

// A file named alone opens where its kind belongs; of two, the first is the input, the second the
// POI list, whatever their kinds.
TEST(ReadCommandLine, FilesOpenOnTheSideOfTheirKind) {
    const struct {
        QStringList arguments;
        // An empty string means that nothing opens on that side.
        const char* input;
        const char* poi;
    } cases[] = {
        {{}, "", ""},
        {{QStringLiteral("lang=fr"), QStringLiteral("dump")}, "", ""},
        {{QStringLiteral("mydrive.gz")}, "mydrive.gz", ""},
        {{QStringLiteral("backup.txt")}, "backup.txt", ""},
        {{QStringLiteral("fav.ov2")}, "", "fav.ov2"},
        {{QStringLiteral("/media/Tom Tom/FAV.GPX")}, "", "/media/Tom Tom/FAV.GPX"},
        {{QStringLiteral("lang=de"), QStringLiteral("fav.ov2")}, "", "fav.ov2"},
        {{QStringLiteral("a.gz"), QStringLiteral("b.ov2")}, "a.gz", "b.ov2"},
        {{QStringLiteral("a.ov2"), QStringLiteral("b.gpx"), QStringLiteral("c.ov2")}, "a.ov2", "b.gpx"},
        {{QStringLiteral("noextension")}, "noextension", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(u' ').toStdString());
        const TFilesToOpen open = FilesToOpen(FileArguments(c.arguments));
        EXPECT_EQ(open.input, QString::fromUtf8(c.input));
        EXPECT_EQ(open.poi, QString::fromUtf8(c.poi));
    }
}
