#include "errortexts.h"

#include "nativepath.h"

QString NotReadableDownloadText(const QString& fileName, const QString& language) {
    const QString file = DisplayPath(fileName);
    if (language == u"de")
        return QStringLiteral("„%1“ ist kein lesbarer Download, auch nicht nach den Reparaturen: der Inhalt ist "
                              "leer, abgeschnitten oder kein JSON.")
            .arg(file);
    if (language == u"fr")
        return QStringLiteral("« %1 » n'est pas un téléchargement lisible, même après les réparations : le "
                              "contenu est vide, tronqué ou n'est pas du JSON.")
            .arg(file);
    return QStringLiteral("\"%1\" is not a readable download, even after repairs: its content is empty, cut short "
                          "or not JSON.")
        .arg(file);
}
