// Each list's rows have a menu of their own: the entry on the map and in a web map, its coordinates
// on the clipboard, and on the POI side editing or deleting that entry alone.
#include "windowcommands.h"

#include "mainstate.h"
#include "mapdock.h"
#include "mapview.h"
#include "maptexts.h"
#include "owntext.h"
#include "langstore.h"
#include "weblinks.h"
#include "widgetnames.h"

#include <QAbstractItemView>
#include <QClipboard>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QMenu>

std::function<bool(const QUrl&)> TWindowCommands::OpenUrl = [](const QUrl& url) {
    return QDesktopServices::openUrl(url);
};

QMenu* TWindowCommands::RowMenu(bool poiSide, int row) {
    TSide& side = poiSide ? p_.state.POI : p_.state.Dump;
    if (!side.records || row < 0 || row >= side.list.Count())
        return nullptr;
    const QString language = p_.lang.Language();
    const MapTexts texts = mapTexts(language);
    const TPOIData r = side.records->At(side.list.TagAt(row));
    auto* menu = Named(new QMenu(p_.window), "mRow");
    menu->setAttribute(Qt::WA_DeleteOnClose);
    auto add = [menu](const char* name, const QString& text, auto&& handler) {
        QAction* a = menu->addAction(text);
        a->setObjectName(QLatin1StringView(name));
        QObject::connect(a, &QAction::triggered, menu, handler);
    };
    const int mapSide = poiSide ? MapView::PoiSide : MapView::InputSide;
    TMapDock* map = p_.map;
    add("aShowOnMap", texts.showOnMap, [map, mapSide, row] {
        map->show();
        map->Map()->centreOn(mapSide, row);
    });
    const QUrl url = webMapUrl(r.long_, r.lat);
    add("aOpenWebMap", texts.openInWebMap, [url] { OpenUrl(url); });
    const QString coordinates = coordinateText(r.long_, r.lat);
    add("aCopyCoordinates", texts.copyCoordinates,
        [coordinates] { QGuiApplication::clipboard()->setText(coordinates); });
    if (poiSide) {
        menu->addSeparator();
        add("aEditRow", TOwnText{u"Bearbeiten …", u"Edit…", u"Modifier…"}.In(language),
            [this, row] { Run([this, row] { editRow(row); }); });
        add("aDeleteRow", TOwnText{u"Löschen", u"Delete", u"Supprimer"}.In(language),
            [this, row] { Run([this, row] { p_.state.DeletePOIAt(row); }); });
    }
    return menu;
}

// At the row under the mouse, or under the menu key the current row.
void TWindowCommands::ShowRowMenu(bool poiSide, QAbstractItemView* list, const QPoint& position) {
    const QModelIndex index = list->indexAt(position);
    const int viewRow = index.isValid() ? index.row() : list->currentIndex().row();
    const TCheckList& rows = poiSide ? p_.state.POI.list : p_.state.Dump.list;
    if (viewRow < 0 || viewRow >= rows.ShownCount())
        return;
    if (QMenu* menu = RowMenu(poiSide, rows.RowOfShown(viewRow)))
        menu->popup(list->viewport()->mapToGlobal(position));
}
