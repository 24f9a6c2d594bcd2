#include "errortexts.h"

#include "nativepath.h"
#include "owntext.h"

QString NotReadableDownloadText(const QString& fileName, const QString& language) {
    return TOwnText{u"„%1“ ist kein lesbarer Download, auch nicht nach den Reparaturen: der Inhalt ist "
                    u"leer, abgeschnitten oder kein JSON.",
                    u"\"%1\" is not a readable download, even after repairs: its content is empty, cut short "
                    u"or not JSON.",
                    u"« %1 » n'est pas un téléchargement lisible, même après les réparations : le "
                    u"contenu est vide, tronqué ou n'est pas du JSON."}
        .In(language)
        .arg(DisplayPath(fileName));
}
