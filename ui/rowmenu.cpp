// Each list's rows have a menu of their own: the entry on the map and in a web map, its coordinates
// on the clipboard, and on the POI side editing or deleting that entry alone.
#include "feditpoi.h"
#include "fmain.h"
#include "mapdock.h"
#include "mapview.h"
#include "maptexts.h"
#include "owntext.h"
#include "widgetnames.h"
#include "poilistview.h"
#include "weblinks.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QMenu>

std::function<bool(const QUrl&)> TMain::OpenUrl = [](const QUrl& url) { return QDesktopServices::openUrl(url); };

QMenu* TMain::RowMenu(bool poiSide, int row) {
    TSide& side = poiSide ? state_->POI : state_->Dump;
    if (!side.records || row < 0 || row >= side.list.Count())
        return nullptr;
    const QString language = MyLang.Language();
    const MapTexts texts = mapTexts(language);
    const TPOIData r = side.records->At(side.list.TagAt(row));
    auto* menu = new QMenu(this);
    Named(menu, "mRow");
    menu->setAttribute(Qt::WA_DeleteOnClose);
    auto add = [menu](const char* name, const QString& text, auto&& handler) {
        QAction* a = menu->addAction(text);
        a->setObjectName(QLatin1StringView(name));
        connect(a, &QAction::triggered, menu, handler);
    };
    const int mapSide = poiSide ? MapView::PoiSide : MapView::InputSide;
    add("aShowOnMap", texts.showOnMap, [this, mapSide, row] {
        mapDock_->show();
        mapDock_->Map()->centreOn(mapSide, row);
    });
    const QUrl url = webMapUrl(r.long_, r.lat);
    add("aOpenWebMap", texts.openInWebMap, [url] { OpenUrl(url); });
    const QString coordinates = coordinateText(r.long_, r.lat);
    add("aCopyCoordinates", texts.copyCoordinates,
        [coordinates] { QGuiApplication::clipboard()->setText(coordinates); });
    if (poiSide) {
        menu->addSeparator();
        add("aEditRow", TOwnText{u"Bearbeiten …", u"Edit…", u"Modifier…"}.In(language), [this, row] {
            if (EditPOI)
                run([this, row] { state_->EditPOIAt(row, [this](TPOIFields& f) { return EditPOI->Edit(f); }); });
        });
        add("aDeleteRow", TOwnText{u"Löschen", u"Delete", u"Supprimer"}.In(language),
            [this, row] { run([this, row] { state_->DeletePOIAt(row); }); });
    }
    return menu;
}

void TMain::showRowMenu(TPOIListView* list, const QPoint& position) {
    const QModelIndex index = list->indexAt(position);
    const int viewRow = index.isValid() ? index.row() : list->currentIndex().row();
    const TCheckList& rows = list == lvPOI_ ? state_->POI.list : state_->Dump.list;
    if (viewRow < 0 || viewRow >= rows.ShownCount())
        return;
    if (QMenu* menu = RowMenu(list == lvPOI_, rows.RowOfShown(viewRow)))
        menu->popup(list->viewport()->mapToGlobal(position));
}
