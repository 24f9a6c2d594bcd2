// The map has a menu of its own, made of the action table's map entries: a new POI at the place
// it was opened on, and checking the POIs in view.
#include "mapview.h"
#include "widgetnames.h"
#include "windowactions.h"

#include <QMenu>

QMenu* TWindowActions::MapMenu(const QPoint& position) {
    mapMenuAt_ = places_.map->coordinateAt(position);
    auto* menu = Named(new QMenu(places_.window), "mMap");
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (size_t i = 0; i < actions_.size(); ++i) {
        const TActionRow& entry = ActionTable()[i];
        if (entry.scope != TActionScope::Map)
            continue;
        if (entry.apart)
            menu->addSeparator();
        menu->addAction(actions_[i]);
    }
    // The place goes with the menu, so that the entries' keys take the map's centre again. A menu
    // hides before the entry chosen in it runs: the place is forgotten only after that.
    connect(
        menu, &QMenu::aboutToHide, this, [this] { mapMenuAt_.reset(); }, Qt::QueuedConnection);
    return menu;
}

void TWindowActions::ShowMapMenu(const QPoint& position) {
    MapMenu(position)->popup(places_.map->mapToGlobal(position));
}
