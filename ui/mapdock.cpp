#include "mapdock.h"

#include "mainstate.h"
#include "mapview.h"
#include "maptexts.h"
#include "widgetnames.h"

#include <QAbstractItemView>
#include <QItemSelectionModel>

namespace {

MapPointSource pointsOf(const TSide& side) {
    MapPointSource s;
    const TCheckList* list = &side.list;
    s.count = [list] { return list->Records() ? list->Count() : 0; };
    s.position = [list](int row) {
        const TPOIData r = (*list->Records())[list->TagAt(row)];
        return MapCoordinate{r.long_, r.lat};
    };
    s.checked = [list](int row) { return list->CheckedAt(row); };
    s.visible = [list](int row) { return list->ShownAt(row); }; // what a find filter hides is not drawn
    s.name = [list](int row) { return list->TextAt(row); };
    s.id = [list](int row) { return list->DetailAt(row); };
    return s;
}

} // namespace

TMapDock::TMapDock(TMainState& state, QAbstractItemView* inputList, QAbstractItemView* poiList, QWidget* parent)
    : QDockWidget(parent) {
    Named(this, "dMap");
    setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable);
    map_ = Named(new MapView(this), "mapView");
    setWidget(map_);
    map_->setLayer(MapView::InputSide, pointsOf(state.Dump));
    map_->setLayer(MapView::PoiSide, pointsOf(state.POI));
    follow(MapView::InputSide, state.Dump.list, inputList);
    follow(MapView::PoiSide, state.POI.list, poiList);
    connect(map_, &MapView::pointActivated, this, [&state, inputList, poiList](int side, int row) {
        QAbstractItemView* list = side == MapView::InputSide ? inputList : poiList;
        const int viewRow = (side == MapView::InputSide ? state.Dump : state.POI).list.ShownRowOf(row);
        if (viewRow < 0)
            return;
        const QModelIndex index = list->model()->index(viewRow, 0);
        // Current and highlighted, also in the POI list, where rows are not selected by hand.
        list->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
        list->scrollTo(index);
    });
    // That highlight goes once another row becomes current, where the list itself would keep it.
    for (QAbstractItemView* list : {inputList, poiList})
        connect(list->selectionModel(), &QItemSelectionModel::currentChanged, list, [list](const QModelIndex& current) {
            if (list->selectionMode() == QAbstractItemView::NoSelection && !list->selectionModel()->isSelected(current))
                list->selectionModel()->clearSelection();
        });
}

void TMapDock::setLanguage(const QString& language) {
    map_->setLanguage(language);
    setWindowTitle(mapTexts(language).accessibleName);
}

// A burst of signals costs one reading: the map reads the list again only when it next draws.
// The map counts the list's rows, the view only those a find filter shows.
void TMapDock::follow(int side, const TCheckList& rows, QAbstractItemView* list) {
    QAbstractItemModel* model = list->model();
    const auto all = [this, side] { map_->updatePoints(side); };
    connect(model, &QAbstractItemModel::modelReset, this, all);
    connect(model, &QAbstractItemModel::rowsInserted, this, all);
    connect(model, &QAbstractItemModel::rowsRemoved, this, all);
    connect(model, &QAbstractItemModel::layoutChanged, this, all);
    connect(model, &QAbstractItemModel::dataChanged, this,
            [this, side, &rows](const QModelIndex& from, const QModelIndex& to) {
                if (from.row() == to.row())
                    map_->updatePoint(side, rows.RowOfShown(from.row()));
                else
                    map_->updatePoints(side);
            });
    connect(list->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this, side, &rows](const QModelIndex& current) {
                map_->setCurrent(side, current.isValid() ? rows.RowOfShown(current.row()) : -1);
            });
}
