#pragma once

#include <QDockWidget>

class MapView;
class QAbstractItemView;
class TCheckList;
class TMainState;

// The map of both lists in a dock beside them. It reads the lists through their models and follows
// every change, the current row of each list, and the lists' order; a click on a point makes its
// entry the current row of its list.
class TMapDock : public QDockWidget {
    Q_OBJECT
public:
    TMapDock(TMainState& state, QAbstractItemView* inputList, QAbstractItemView* poiList, QWidget* parent);
    MapView* Map() const { return map_; }
    void setLanguage(const QString& language);

private:
    void follow(int side, const TCheckList& rows, QAbstractItemView* list);

    MapView* map_;
};
