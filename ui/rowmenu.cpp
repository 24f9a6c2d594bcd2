// Each list's rows have a menu of their own, made of the action table's row-menu entries: the entry
// on the map and in a web map, its coordinates on the clipboard, and on the POI side editing or
// deleting that entry alone.
#include "windowactions.h"

#include "mainstate.h"
#include "widgetnames.h"

#include <QAbstractItemView>
#include <QMenu>

QMenu* TWindowActions::RowMenu(bool poiSide, int row) {
    const TSide& side = poiSide ? state_.POI : state_.Dump;
    if (!side.records || row < 0 || row >= side.list.Count())
        return nullptr;
    // One menu shows at a time: its entries' commands take the row it was last opened on.
    rowMenuAt_ = {poiSide, row};
    auto* menu = Named(new QMenu(places_.window), "mRow");
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (size_t i = 0; i < actions_.size(); ++i) {
        const TActionRow& entry = ActionTable()[i];
        if (entry.scope != TActionScope::Rows && !(poiSide && entry.scope == TActionScope::POIRows))
            continue;
        if (entry.apart)
            menu->addSeparator();
        menu->addAction(actions_[i]);
    }
    return menu;
}

// At the row under the mouse, or under the menu key the current row.
void TWindowActions::ShowRowMenu(bool poiSide, QAbstractItemView* list, const QPoint& position) {
    const QModelIndex index = list->indexAt(position);
    const int viewRow = index.isValid() ? index.row() : list->currentIndex().row();
    const TCheckList& rows = poiSide ? state_.POI.list : state_.Dump.list;
    if (viewRow < 0 || viewRow >= rows.ShownCount())
        return;
    if (QMenu* menu = RowMenu(poiSide, rows.RowOfShown(viewRow)))
        menu->popup(list->viewport()->mapToGlobal(position));
}
