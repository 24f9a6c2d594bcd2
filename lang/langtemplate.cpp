/*
 * Builds the translators' template in memory from the store's source keys and English values,
 * picks a path for it and writes it. DumpTemplatePath only chooses, WriteLanguageTemplate only
 * writes, and DumpLanguageTemplate writes beside the program without the folder test that
 * DumpTemplatePath makes.
 */
#include "langtemplate.h"

#include "error.h"
#include "langstore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

QByteArray LanguageTemplate() {
    QByteArray out("\xEF\xBB\xBF");
    out += "### This is a UTF8 file with BOM\r\n"
           "### Replace the part after the \"=\"\r\n"
           "### The template uses english\r\n"
           "### Do NOT change the part before the \"=\"\r\n";
    for (const QString& key : TLangStore::SourceList())
        out += key.toUtf8() + '=' + TLangStore::EnglishValue(key).toUtf8() + "\r\n";
    return out;
}

QString LanguageTemplatePath(const QString& programPath) {
    // Without a slash lastIndexOf gives -1, so left(0) leaves the bare file name, relative to the
    // working directory.
    return programPath.left(programPath.lastIndexOf(u'/') + 1) + u"langdump_en.txt";
}

bool IsOwnProgramFolder(const QString& folder) {
    // Resolves links, so a link into /usr counts as /usr; a folder that does not exist gives an
    // empty path.
    const QString absolute = QFileInfo(folder.isEmpty() ? QStringLiteral(".") : folder).canonicalFilePath();
    if (absolute.isEmpty() || absolute == u"/")
        return false;
    // Root may write anywhere, so being writable alone says nothing there. These are where packages
    // and administrators install programs (Debian's, /usr/local, /opt, Snap, Flatpak, Nix).
    for (const char* system :
         {"/usr", "/bin", "/sbin", "/lib", "/lib32", "/lib64", "/libx32", "/opt", "/snap", "/app", "/nix"}) {
        const QString root = QString::fromLatin1(system);
        // The added slash keeps "/optional" from matching "/opt".
        if (absolute == root || absolute.startsWith(root + u'/'))
            return false;
    }
    return QFileInfo(absolute).isWritable();
}

QString DumpTemplatePath(const QString& programPath, const QString& currentFolder) {
    const QString beside = LanguageTemplatePath(programPath);
    if (IsOwnProgramFolder(QFileInfo(beside).path()))
        return beside;
    return QDir(currentFolder).filePath(QStringLiteral("langdump_en.txt"));
}

QString DumpLanguageTemplate(const QString& programPath) {
    return WriteLanguageTemplate(LanguageTemplatePath(programPath));
}

QString WriteLanguageTemplate(const QString& path) {
    const QByteArray bytes = LanguageTemplate();
    QFile file(path);
    // The write is buffered, so a full disk may show only at flush(); without it the path would be
    // returned as if all was written.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size() ||
        !file.flush())
        throw PinmarqError(
            QStringLiteral("Cannot write the translation template \"%1\": %2").arg(path, file.errorString()));
    file.close();
    return path;
}
