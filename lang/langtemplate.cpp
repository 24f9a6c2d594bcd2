#include "langtemplate.h"

#include "error.h"
#include "langstore.h"

#include <QFile>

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
    return programPath.left(programPath.lastIndexOf(u'/') + 1) + u"langdump_en.txt";
}

QString DumpLanguageTemplate(const QString& programPath) {
    const QByteArray bytes = LanguageTemplate();
    const QString path = LanguageTemplatePath(programPath);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size() ||
        !file.flush())
        throw PinmarqError(
            QStringLiteral("Cannot write the translation template \"%1\": %2").arg(path, file.errorString()));
    file.close();
    return path;
}
