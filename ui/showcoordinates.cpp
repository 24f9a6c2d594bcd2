/*
 * Supplies the toggle's German, English and French texts, each with & before its mnemonic letter.
 */
#include "showcoordinates.h"

#include "owntext.h"

QString ShowCoordinatesText(const QString& language) {
    return TOwnText{u"K&oordinaten zeigen", u"Show &coordinates", u"Afficher les c&oordonn\u00E9es"}.In(language);
}
