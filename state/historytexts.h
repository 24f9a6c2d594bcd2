#pragma once

#include <QString>

// What a step on the POI list's history did, for the Edit menu's texts.
enum class TStepKind { Copy, Delete, Clear, Edit, Rename, CodePage, New };

// The step as the Edit menu names it, in the window's language ("de", "en", "fr"; English
// otherwise): "Delete 3 POIs", "3 POIs löschen", "supprimer 3 POI". Not one of the translation
// table's keys, which stay as shipped.
QString StepText(TStepKind kind, int count, const QString& language);
// The menu entries: "Undo Delete 3 POIs", or plain "Undo" when there is nothing to take back.
QString UndoText(const QString& step, const QString& language);
QString RedoText(const QString& step, const QString& language);
// The find command and the find fields' placeholder: "Find", "Suchen", "Rechercher".
QString FindText(const QString& language);
// The tooltip of a list entry whose name its list's code page cannot write.
QString LossMarkText(const QString& language);
// The Edit menu's title.
QString EditMenuTitle(const QString& language);
// The View menu's title and its entry for the map.
QString ViewMenuTitle(const QString& language);
QString ShowMapText(const QString& language);
// The Edit menu's entry that adds a POI.
QString NewPOIText(const QString& language);
