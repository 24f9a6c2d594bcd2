#pragma once

#include "mappoints.h"
#include "mapviewport.h"
#include "pointraster.h"
#include "worldcache.h"

#include <QImage>
#include <QWidget>
#include <array>
#include <optional>

// The map of both lists (object name "mapView"): the world, and each list's points in its own
// colour, checked filled and unchecked hollow; the current entry of each list larger, with its
// name. It knows no model: the window describes each list by a MapPointSource and tells it of
// changes. A click on a point reports its entry by pointActivated. The map changes no list: where
// the user moves a point of the POI list (poiMoved) or draws a box (boxChosen), the window decides.
//
// Mouse: wheel zooms about the pointer, drag pans, double-click zooms in, a pause shows name, id
// and coordinates. A drag that starts on a point of the POI list moves that point instead, its
// coordinates in a tooltip; Escape cancels it. Shift+drag draws a box (Ctrl+Shift+drag one that
// adds). Keys with the focus: + and - zoom, arrows pan, Home shows all points, Alt+arrows move the
// POI list's current entry by one pixel's distance.
class MapView : public QWidget {
    Q_OBJECT
public:
    enum Side { InputSide = 0, PoiSide = 1 };

    explicit MapView(QWidget* parent = nullptr);

    // Describes one list. Its entries are read when next needed (drawing, a click, fitting), so a
    // burst of changes costs one reading.
    void setLayer(int side, MapPointSource source);
    // The list changed (entries added, removed, reordered, filtered, checked): read it again.
    void updatePoints(int side);
    // One entry changed (its check or position): cheaper than updatePoints for a single row.
    void updatePoint(int side, int index);
    // The list's current row; -1 for none. Only the mark moves; the view stays.
    void setCurrent(int side, int index);
    int current(int side) const;

    // Shows every shown point of both lists (the whole world when there is none). While the map
    // is hidden the fitting waits until it is shown.
    void fitAll();
    // Centres the map on an entry, zooming in to street level when it is farther out.
    void centreOn(int side, int index);
    // The accessible name in the window's language ("de", "en", "fr").
    void setLanguage(const QString& language);

    const MapViewport& viewport() const { return viewport_; }
    // Shows the world around `centre` (world units, see mercator.h) at `zoom`.
    void setView(QPointF centre, double zoom);
    const MapPointLayer& layer(int side) const;
    // Pixel (widget coordinates) of an entry as drawn now.
    QPointF pointPosition(int side, int index) const;
    // The place under a pixel (widget coordinates), rounded to 1e-5 degree.
    MapCoordinate coordinateAt(QPointF position) const;

signals:
    void pointActivated(int side, int index);
    // An entry of the POI list dragged, or moved by a key, to a new place (units of 1e-5 degree).
    void poiMoved(int index, qint64 long_, qint64 lat);
    // A box drawn with Shift held, in world units; `add` when Ctrl was held too.
    void boxChosen(QRectF world, bool add);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    // What a drag with the left button does, decided once it has gone farther than a click.
    enum class Gesture { Undecided, Pan, Move, Box, Cancelled };

    std::vector<MapHit> hitsAt(QPointF position) const;
    // The POI-list entry a press at `position` takes hold of: one drawn at the nearest place within
    // reach, the current one where several are; -1 where that place has none (input entries only).
    int poiAt(QPointF position) const;
    void beginGesture();
    void cancelGesture();
    // Draws the moved entry where its list has it again.
    void showGrabbedAgain();
    void moveByKey(int dx, int dy);
    void drawCurrent(QPainter& painter, int side);
    void drawMarker(QPainter& painter, int side, QPointF at, bool checked, const QString& name);
    void drawGesture(QPainter& painter);
    void drawScaleBar(QPainter& painter);
    QString tooltipText(const std::vector<MapHit>& hits) const;

    const std::array<MapPointLayer, 2>& layers() const;

    MapViewport viewport_;
    // Read again from the sources when next needed after a change.
    mutable std::array<MapPointLayer, 2> layers_;
    mutable std::array<bool, 2> stale_{false, false};
    std::array<MapPointSource, 2> sources_;
    mutable std::array<int, 2> current_{-1, -1};
    std::optional<MapHit> lastClicked_;
    QPoint pressAt_;
    QPointF lastDragAt_;
    bool pressed_ = false;
    Gesture gesture_ = Gesture::Undecided;
    Qt::KeyboardModifiers pressModifiers_;
    int grabbed_ = -1;      // the POI-list entry a drag moves
    QPointF grabOffset_;    // from the pointer to that entry's place, as pressed
    MapCoordinate movedTo_; // where the drag has taken it
    QPointF boxTo_;         // the box's corner under the pointer
    bool fitPending_ = true;
    QImage frame_;
    PointRaster raster_;
    WorldCache world_;
};
