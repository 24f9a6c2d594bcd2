/*
 * Checks the English translation template and where it is written. LanguageTemplate() is compared
 * as bytes, from the byte order mark to the last line end, and its entries are matched with
 * TLangStore::SourceList(). LanguageTemplatePath and DumpTemplatePath are tested as choices of a
 * path, without writing anything. DumpLanguageTemplate then really writes into a temporary folder,
 * both over an older file and into a folder that does not exist.
 */
#include "bytes_matcher.h"
#include "error.h"
#include "langstore.h"
#include "langtemplate.h"
#include "temp_dir.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

// The byte order mark, four "###" lines and the first four entries. Changing the English text of
// one of these entries changes this constant too.
const QByteArray kHead = "\xEF\xBB\xBF"
                         "### This is a UTF8 file with BOM\r\n"
                         "### Replace the part after the \"=\"\r\n"
                         "### The template uses english\r\n"
                         "### Do NOT change the part before the \"=\"\r\n"
                         "Open &Dump=Open\r\n"
                         "&Copy to POI=Copy\r\n"
                         "Compare=Compare\r\n"
                         "Appearance=Date\r\n";

// The complete entry, key included, as a second copy of the English help text; the two must be
// edited together.
const char16_t kEnglishHelp[] =
    u"rsReadmeText="
    u"<P><B>Quick Help</B></P><P> </P>"
    u"<P>Pinmarq is able to convert your favourites to POI files. First, you need to download your mydrive "
    u"data. Goto mydrive 'settings' ? 'Download MyDrive-data' and store the dump file. This txt-file can be "
    u"read by Pinmarq. After the loading of the dump file, you may copy all or some POIs to ov2 file(s).</P>"
    u"<P> </P><P><B>Button-Explanations</B></P><P> </P>"
    u"<P><B>• Open</B> Open a downloaded dump file (or POI file).</P>"
    u"<P><B>• Sort Date</B> The list will be sorted by appearance (in the file).</P>"
    u"<P><B>• Sort Name</B> The list will be sorted by name.</P>"
    u"<P><B>• Check All</B> All items will be selected.</P>"
    u"<P><B>• Check None</B> No item will be selected.</P>"
    u"<P><B>• Compare</B> Both lists will be compared and only the missing items will be selected.</P>"
    u"<P><B>• Copy</B> All selected items will be copyed to the list of POIs. If no POI file was opened "
    u"before, an empty list may be created.</P>"
    u"<P><B>• Open</B> A POI file will be opened.</P>"
    u"<P><B>• Delete</B> The selected POIs will be removed from the list.</P>"
    u"<P><B>• Save</B> The list of POIs will be saved. You may choose a different filename.</P>"
    u"<P><B>• Clear</B> The POI list will be cleared, no POI file is open..</P>"
    u"<P><B>• Edit</B> If one POI is selected, all details can be edited, if more than one POI is selected, "
    u"the names can be edited.</P>"
    u"<P> </P><P><B>Keys using the input list</B></P><P> </P>"
    u"<P><B>• F5</B> Copy</P><P><B>• o</B> Open</P><P><B>• c</B> Copy</P>"
    u"<P> </P><P><B>Keys using the POI list</B></P><P> </P>"
    u"<P><B>• o</B> Open</P><P><B>• s</B> Save</P><P><P><B>• Del</B> Delete</P>";

} // namespace

TEST(LanguageTemplate, ExactBytes) {
    const QByteArray bytes = LanguageTemplate();
    EXPECT_TRUE(BytesEqual(kHead, bytes.left(kHead.size())));
    // The umlauts are written as UTF-8 bytes. A hex escape takes in every hex digit that follows
    // it, so this works only because "g" and "s" are none; before a letter such as "e" the literal
    // would have to be split.
    const QByteArray tail = "Untergeordneten Eintrag hinzuf\xC3\xBCgen=Add Subitem\r\n"
                            "L\xC3\xB6schen=Delete\r\n"
                            "mCheck=Check for New version\r\n";
    EXPECT_TRUE(BytesEqual(tail, bytes.right(tail.size())));

    const QList<QByteArray> lines = bytes.split('\n');
    // Four heading lines and 40 entries make 44; the line feed at the very end adds an empty 45th
    // piece, which the next loop leaves out.
    ASSERT_EQ(lines.size(), 45); // 44 lines, each closed by a line feed
    EXPECT_TRUE(lines.last().isEmpty());
    for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(lines[i].endsWith('\r'));
        // Together with the check above, the single carriage return is the one before the line
        // feed; one inside a text, or a doubled one, fails.
        EXPECT_EQ(lines[i].count('\r'), 1);
    }
    // Entries follow the source list, not the order of the English table.
    const QStringList keys = TLangStore::SourceList();
    // The "=" is part of the prefix, so the key "Name" cannot be satisfied by the line of "Name:".
    for (qsizetype i = 0; i < keys.size(); ++i)
        EXPECT_TRUE(lines[i + 4].startsWith(QByteArray(keys[i].toUtf8() + '='))) << i;
    EXPECT_TRUE(BytesEqual(QString::fromUtf16(kEnglishHelp).toUtf8() + '\r', lines[27]));
}

// What follows the last slash is replaced and the part before it stays as given, relative or not.
// Without a slash, or with an empty program path, the bare file name remains.
TEST(LanguageTemplate, PathBesideTheProgram) {
    const struct {
        const char* program;
        const char* path;
    } cases[] = {
        {"/usr/local/bin/pinmarq", "/usr/local/bin/langdump_en.txt"},
        {"./pinmarq", "./langdump_en.txt"},
        {"build/app/pinmarq", "build/app/langdump_en.txt"},
        {"pinmarq", "langdump_en.txt"},
        {"/pinmarq", "/langdump_en.txt"},
        {"", "langdump_en.txt"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LanguageTemplatePath(QString::fromUtf8(c.program)), QString::fromUtf8(c.path)) << c.program;
}

// "dump" writes next to a program in a build or portable folder; an installed one writes into the
// current folder, never into /usr/bin, where the file would outlive the package.
TEST(LanguageTemplate, DumpGoesBesideAProgramInItsOwnFolderOnly) {
    // No program file is created in either folder, so the expected choice rests on the folder
    // alone. The folder "gone" does not exist, which sends the template to the current one.
    TempDir own;
    TempDir current;
    const QString here = current.path(QString());
    const struct {
        QString program;
        QString path;
    } cases[] = {
        {own.path(QStringLiteral("pinmarq")), own.path(QStringLiteral("langdump_en.txt"))},
        {QStringLiteral("/usr/bin/pinmarq"), current.path(QStringLiteral("langdump_en.txt"))},
        {QStringLiteral("/usr/local/bin/pinmarq"), current.path(QStringLiteral("langdump_en.txt"))},
        {QStringLiteral("/opt/pinmarq/pinmarq"), current.path(QStringLiteral("langdump_en.txt"))},
        {QStringLiteral("/pinmarq"), current.path(QStringLiteral("langdump_en.txt"))},
        {own.path(QStringLiteral("gone/pinmarq")), current.path(QStringLiteral("langdump_en.txt"))},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DumpTemplatePath(c.program, here), c.path) << c.program.toStdString();
}

TEST(LanguageTemplate, WrittenInEnglishAndReplacedByTheNextExport) {
    TempDir dir;
    const QString program = dir.path(QStringLiteral("pinmarq"));
    const QString file = dir.path(QStringLiteral("langdump_en.txt"));
    // If any of these 20000 bytes were left behind the new text, the comparison below would fail.
    dir.write(QStringLiteral("langdump_en.txt"), QByteArray(20000, 'x'));

    TLangStore store; // the program runs in German; the template stays English
    store.SelectLanguage(QStringLiteral("de"));
    // Makes sure that German is really in use before the English export is checked.
    ASSERT_EQ(store.Getressource(QStringLiteral("mCheck")), QStringLiteral("Suche nach neuer Version"));
    EXPECT_EQ(DumpLanguageTemplate(program), file);
    EXPECT_TRUE(BytesEqual(LanguageTemplate(), TempDir::read(file)));
    // The second export meets a file with the same content; appending to it would double the text.
    EXPECT_EQ(DumpLanguageTemplate(program), file);
    EXPECT_TRUE(BytesEqual(LanguageTemplate(), TempDir::read(file)));
}

// The target folder is missing. DumpLanguageTemplate neither creates it nor turns to the current
// folder, as DumpTemplatePath would, but throws.
TEST(LanguageTemplate, WriteFailureNamesTheFile) {
    TempDir dir;
    const QString program = dir.path(QStringLiteral("missing/pinmarq"));
    try {
        DumpLanguageTemplate(program);
        // Reached only if nothing was thrown. An exception of another type is not caught here and
        // fails the test as well.
        FAIL() << "no error";
    } catch (const PinmarqError& e) {
        EXPECT_TRUE(e.text().contains(dir.path(QStringLiteral("missing/langdump_en.txt")))) << e.what();
        // This is the system's own wording for a missing path, so the test relies on untranslated
        // system messages.
        EXPECT_TRUE(e.text().contains(QStringLiteral("No such file or directory"))) << e.what();
    }
}
