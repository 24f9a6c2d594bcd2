/*
 * One pass gathers the program's words, another keeps the remaining arguments as file names, and a
 * third assigns the first two names to their sides. All fold ASCII case the same way, so an
 * argument read as a word is not opened as a file too.
 */
#include "commandline.h"

namespace {

// Only A to Z are folded; any other letter of an argument stays as typed, where QString::toLower
// would fold "É" as well.
QString AsciiLower(QString text) {
    for (QChar& c : text) {
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + (u'a' - u'A'));
    }
    return text;
}

} // namespace

TCommandLine ReadCommandLine(const QStringList& arguments) {
    TCommandLine result;
    for (const QString& argument : arguments) {
        const QString word = AsciiLower(argument);
        if (word == u"dump") {
            result.dump = true;
            break;
        }
        // Five is the length of "lang=", so "LANG=FR" stores "fr" and a bare "lang=" stores an
        // empty, yet present, value.
        if (word.startsWith(u"lang="))
            result.language = word.mid(5);
    }
    return result;
}

QStringList FileArguments(const QStringList& positional) {
    QStringList files;
    for (const QString& a : positional) {
        const QString word = AsciiLower(a);
        if (word != u"dump" && !word.startsWith(u"lang="))
            files << a;
    }
    return files;
}

TFilesToOpen FilesToOpen(const QStringList& files) {
    if (files.isEmpty())
        return {};
    if (files.size() >= 2)
        return {files[0], files[1]};
    const QString name = AsciiLower(files[0]);
    if (name.endsWith(u".ov2") || name.endsWith(u".gpx"))
        return {QString(), files[0]};
    return {files[0], QString()};
}
