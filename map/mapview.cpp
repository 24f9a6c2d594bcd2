/*
 * Draws the points of two lists over a world map and turns mouse, wheel and keyboard input into
 * changes of the view or into signals. A new or changed list is only marked stale; layers() reads
 * it at the next use, so code that needs current points goes through layers() and not layers_. A
 * left press stays undecided until the pointer has gone the drag distance, then becomes a pan, a
 * move of a POI or a box, and the release finishes it. The map does not write to a list: it emits
 * what was moved, chosen or clicked, and shows a new place once the list's source gives it and the
 * map is told to update.
 */
#include "mapview.h"

#include "mapcolours.h"
#include "mapmoves.h"
#include "maptexts.h"
#include "mercator.h"
#include "scalebar.h"
#include "weblinks.h"

#include <QApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>
#include <QWheelEvent>
#include <algorithm>
#include <utility>

namespace {

// How far from a point (pixels) a click or the pointer still finds it.
constexpr double kHitRadius = 6;
// Fitting and "Show on map" zoom no deeper than streets.
constexpr double kStreetZoom = 16;
constexpr double kFitMargin = 24;
// Two notches make one zoom level, the step of a double click or of the plus key.
constexpr double kWheelLevelsPerNotch = 0.5;
constexpr int kKeyPanPixels = 80;
constexpr int kMaxTooltipEntries = 5;
// The coordinates of a dragged point show beside the pointer, clear of the point.
const QPoint kMoveTooltipOffset(16, 16);

} // namespace

MapView::MapView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("mapView"));
    // Tools and tests find controls by this description, which is the object name.
    setAccessibleDescription(objectName());
    // Gives the widget an accessible name before a caller chooses a language.
    setLanguage(QString());
    setFocusPolicy(Qt::StrongFocus);
    // paintEvent() covers the whole widget with its frame, so Qt need not clear the background
    // first. A paint that left pixels out would show whatever was there before.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(200, 150);
    viewport_.setSize(size());
}

void MapView::setLanguage(const QString& language) { setAccessibleName(mapTexts(language).accessibleName); }

void MapView::setLayer(int side, MapPointSource source) {
    sources_[size_t(side)] = std::move(source);
    // The index belonged to the old list and would mark an unrelated entry in the new one.
    current_[size_t(side)] = -1;
    updatePoints(side);
}

void MapView::updatePoints(int side) {
    // Set before a drag is cancelled, so that showGrabbedAgain() leaves the old index alone and
    // the whole list is read at the next use. Several changes before the next use cost one
    // reading.
    stale_[size_t(side)] = true;
    lastClicked_.reset();
    // The list changed under a dragged point: its entry may be another one now.
    if (side == PoiSide && gesture_ == Gesture::Move)
        cancelGesture();
    update();
}

void MapView::updatePoint(int side, int index) {
    // A stale layer is read whole at its next use anyway, and until then this index may not fit
    // what it holds.
    if (!stale_[size_t(side)])
        layers_[size_t(side)].reload(index);
    // Reading the entry may have undone its hiding, and it would then be drawn at its list's place
    // as well as under the pointer.
    if (side == PoiSide && gesture_ == Gesture::Move && index == grabbed_)
        cancelGesture();
    update();
}

// The one place where a source reaches its layer. It is const but changes mutable state, so that
// paints and queries can trigger the reading.
const std::array<MapPointLayer, 2>& MapView::layers() const {
    for (size_t side = 0; side < layers_.size(); ++side)
        if (stale_[side]) {
            // Cleared before the reading: a change reported while the source is being read marks
            // the layer stale again instead of getting lost.
            stale_[side] = false;
            layers_[side].setSource(sources_[side]);
            if (current_[side] >= layers_[side].count())
                current_[side] = -1;
        }
    return layers_;
}

const MapPointLayer& MapView::layer(int side) const { return layers()[size_t(side)]; }

int MapView::current(int side) const {
    layers(); // a reading can drop a current entry that the list no longer has
    return current_[size_t(side)];
}

void MapView::setCurrent(int side, int index) {
    if (current_[size_t(side)] == index)
        return;
    // The index is not checked here; layers() drops one that is too large when it reads the list,
    // and drawCurrent() passes over one outside the layer.
    current_[size_t(side)] = index;
    update();
}

void MapView::fitAll() {
    // A hidden map (its dock closed) may be shown at another size: fit then.
    if (!isVisible()) {
        // resizeEvent() and showEvent() make up for the fit; a resize while the map is still
        // hidden comes back here and leaves it pending.
        fitPending_ = true;
        return;
    }
    fitPending_ = false;
    std::optional<QRectF> bounds;
    for (const MapPointLayer& layer : layers()) {
        const std::optional<QRectF> b = layer.visibleBounds();
        if (!b)
            continue;
        // Not QRectF::united, which passes over a rectangle without width or height.
        bounds = !bounds ? *b
                         : QRectF(QPointF(std::min(bounds->left(), b->left()), std::min(bounds->top(), b->top())),
                                  QPointF(std::max(bounds->right(), b->right()), std::max(bounds->bottom(), b->bottom())));
    }
    // With no entry shown in either list, the view goes to the middle of the world at zoom 0.
    if (bounds)
        viewport_.fitBounds(*bounds, kFitMargin, kStreetZoom);
    else
        viewport_.setView({0.5, 0.5}, 0);
    update();
}

void MapView::centreOn(int side, int index) {
    const MapPointLayer& layer = layers()[size_t(side)];
    if (index < 0 || index >= layer.count())
        return;
    // Zooms in to street level but not out: from zoom 10 it goes to 16, and a view at 18 stays at
    // 18.
    viewport_.setView(layer.position(index), std::max(viewport_.zoom(), kStreetZoom));
    update();
}

void MapView::setView(QPointF centre, double zoom) {
    // A fit still pending would replace this view when the map is next shown or resized.
    fitPending_ = false;
    viewport_.setView(centre, zoom);
    update();
}

QPointF MapView::pointPosition(int side, int index) const {
    // The index is not checked; callers must pass one that the layer holds.
    return viewport_.toScreen(layers()[size_t(side)].position(index));
}

MapCoordinate MapView::coordinateAt(QPointF position) const {
    return coordinateOfWorld(viewport_.toWorld(position));
}

std::vector<MapHit> MapView::hitsAt(QPointF position) const {
    return ::hitsAt(layers(), viewport_, position, kHitRadius);
}

bool MapView::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip && gesture_ == Gesture::Move)
        return true; // the dragged point's coordinates stay
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const std::vector<MapHit> hits = hitsAt(help->pos());
        if (hits.empty()) {
            QToolTip::hideText();
            event->ignore();
        } else {
            QToolTip::showText(help->globalPos(), tooltipText(hits), this);
        }
        return true;
    }
    return QWidget::event(event);
}

QString MapView::tooltipText(const std::vector<MapHit>& hits) const {
    QStringList entries;
    // Seven hits give five blocks and a closing ellipsis. The blocks follow the order of the hits,
    // which is list order.
    for (size_t k = 0; k < hits.size() && k < size_t(kMaxTooltipEntries); ++k) {
        const MapPointSource& source = layers()[size_t(hits[k].side)].source();
        const int i = hits[k].index;
        QStringList lines;
        if (source.name)
            lines << source.name(i);
        if (source.id && !source.id(i).isEmpty())
            lines << source.id(i);
        const MapCoordinate c = source.position ? source.position(i) : MapCoordinate();
        lines << coordinateText(c.long_, c.lat);
        entries << lines.join(u'\n');
    }
    if (hits.size() > size_t(kMaxTooltipEntries))
        entries << QStringLiteral("…");
    return entries.join(QStringLiteral("\n\n"));
}

void MapView::resizeEvent(QResizeEvent*) {
    viewport_.setSize(size());
    if (fitPending_)
        fitAll();
}

void MapView::showEvent(QShowEvent* event) {
    // The size comes first, because a pending fit works out its view from it.
    viewport_.setSize(size());
    if (fitPending_)
        fitAll();
    QWidget::showEvent(event);
}

void MapView::changeEvent(QEvent* event) {
    // The colours are taken from the palette at each paint, so a new drawing is all a theme change
    // needs.
    if (event->type() == QEvent::PaletteChange)
        update();
    QWidget::changeEvent(event);
}

void MapView::paintEvent(QPaintEvent*) {
    const qreal ratio = devicePixelRatioF();
    // The frame is held in device pixels: a widget of 300 by 200 at a ratio of 1.5 gets an image
    // of 450 by 300.
    const QSize pixels = (QSizeF(size()) * ratio).toSize();
    if (frame_.size() != pixels)
        frame_ = QImage(pixels, QImage::Format_RGB32);
    // Lets the painters below work in widget coordinates, and the finished frame fill the widget
    // at its logical size.
    frame_.setDevicePixelRatio(ratio);
    const MapColours colours = mapColours(palette());
    world_.draw(frame_, viewport_, colours);
    {
        // The block ends this painter before the points are drawn into the same image.
        QPainter painter(&frame_);
        // Under the points, so that the focus frame hides none of them.
        if (hasFocus()) {
            painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
        }
    }
    // The second list is drawn after the first, so its points lie on top where both meet.
    for (int side = 0; side < 2; ++side)
        raster_.draw(frame_, viewport_, layers()[size_t(side)], colours.layer[side], colours.halo);
    {
        QPainter painter(&frame_);
        painter.setRenderHint(QPainter::Antialiasing);
        // After both lists' points, so that no ordinary point covers a current entry.
        for (int side = 0; side < 2; ++side)
            drawCurrent(painter, side);
        drawGesture(painter);
        drawScaleBar(painter);
    }
    QPainter(this).drawImage(0, 0, frame_);
}

void MapView::drawCurrent(QPainter& painter, int side) {
    // Fetched before current_ is read, since reading a stale list can drop the current entry. A
    // dragged entry is hidden in its layer and so gets no second marker here.
    const MapPointLayer& layer = layers()[size_t(side)];
    const int index = current_[size_t(side)];
    if (index < 0 || index >= layer.count() || !layer.isVisible(index))
        return;
    drawMarker(painter, side, pointPosition(side, index), layer.isChecked(index),
               layer.source().name ? layer.source().name(index) : QString());
}

// A dragged point is drawn as the current entry is, where the pointer has taken it; a box as a
// frame over a veil of the highlight colour.
void MapView::drawGesture(QPainter& painter) {
    if (gesture_ == Gesture::Move) {
        const MapPointLayer& layer = layers()[PoiSide];
        const bool checked = !layer.source().checked || layer.source().checked(grabbed_);
        // Uses the rounded coordinate and not the pointer's position, so deep in the zoom the
        // marker moves in visible steps.
        drawMarker(painter, PoiSide, viewport_.toScreen(worldFromUnits(movedTo_.long_, movedTo_.lat)),
                   checked, layer.source().name ? layer.source().name(grabbed_) : QString());
    } else if (gesture_ == Gesture::Box) {
        QColor veil = palette().color(QPalette::Highlight);
        // The pen takes the colour before its alpha is lowered: the frame keeps the full colour
        // and only the filling becomes a veil.
        painter.setPen(QPen(veil, 1));
        veil.setAlpha(40);
        painter.setBrush(veil);
        // On the pixels' centres: a sharp frame over the pixels the box starts and ends on.
        painter.drawRect(QRectF(QPointF(pressAt_), boxTo_).normalized().translated(0.5, 0.5));
    }
}

void MapView::drawMarker(QPainter& painter, int side, QPointF at, bool checked, const QString& name) {
    const MapColours colours = mapColours(palette());
    // For a checked entry the halo reaches 8.75 pixels from the centre and the outline drawn over
    // it 8, which leaves a thin rim against the map. An unchecked entry is an open ring with the
    // map showing through.
    painter.setPen(QPen(colours.halo, 2.5));
    painter.setBrush(checked ? QBrush(colours.layer[side]) : QBrush(Qt::NoBrush));
    painter.drawEllipse(at, 7.5, 7.5);
    painter.setPen(QPen(colours.layer[side], checked ? 1.0 : 3.0));
    painter.drawEllipse(at, 7.5, 7.5);
    if (name.isEmpty())
        return;
    // A halo keeps the name readable over land, water and other points alike.
    QPainterPath text;
    // Starts to the right of the marker, with the baseline lowered by about half the ascent so
    // that the name sits level with the point: an ascent of 14 puts it 6 pixels below the centre.
    text.addText(at + QPointF(11, fontMetrics().ascent() / 2.0 - 1), font(), name);
    // The halo is stroked first and the letters filled over it; the other way round its inner half
    // would eat into them.
    painter.setPen(QPen(colours.halo, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(text);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colours.text);
    painter.drawPath(text);
}

void MapView::drawScaleBar(QPainter& painter) {
    // The bar may take a third of the width, at most 120 pixels: a map 240 wide allows 80, one 600
    // wide allows 120.
    const ScaleBar bar = scaleBarFor(viewport_.metresPerPixel(), std::min(120, width() / 3));
    if (bar.pixels <= 0)
        return;
    const MapColours colours = mapColours(palette());
    const QFontMetricsF metrics(font());
    const ScaleBarPlace place = placeScaleBar(bar.pixels, height(), metrics.ascent(), metrics.descent());
    QPainterPath line;
    line.moveTo(place.bar.topLeft());
    line.lineTo(place.bar.bottomLeft());
    line.lineTo(place.bar.bottomRight());
    line.lineTo(place.bar.topRight());
    QPainterPath label;
    label.addText(place.labelBaseline, font(), bar.label);
    // Both halos come before either shape, so that the halo of one cannot cover the other.
    for (const QPainterPath* path : {&line, &label}) {
        painter.setPen(QPen(colours.halo, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(*path);
    }
    painter.setPen(QPen(colours.text, 1.2));
    painter.drawPath(line);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colours.text);
    painter.drawPath(label);
}

void MapView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    pressed_ = true;
    gesture_ = Gesture::Undecided;
    pressAt_ = event->position().toPoint();
    lastDragAt_ = event->position();
    // The modifiers of the press decide the gesture, whatever is pressed or let go during the
    // drag.
    pressModifiers_ = event->modifiers();
    // Shift draws a box wherever it starts.
    grabbed_ = pressModifiers_ & Qt::ShiftModifier ? -1 : poiAt(event->position());
    // Keeps the point from jumping to the pointer: a point at (100, 100) grabbed at (103, 98)
    // gives (-3, 2), which is added to each later pointer position.
    if (grabbed_ >= 0)
        grabOffset_ = pointPosition(PoiSide, grabbed_) - event->position();
}

int MapView::poiAt(QPointF position) const {
    const std::vector<MapHit> hits = hitsAt(position);
    int first = -1;
    for (const MapHit& hit : hits) {
        if (hit.side != PoiSide)
            continue;
        // Among POIs at one place the current one is taken, so that a click can first choose which
        // of them a drag will move. Otherwise it is the first in list order, or -1 when only the
        // other list has entries here.
        if (hit.index == current_[PoiSide])
            return hit.index;
        if (first < 0)
            first = hit.index;
    }
    return first;
}

void MapView::beginGesture() {
    if (pressModifiers_ & Qt::ShiftModifier) {
        gesture_ = Gesture::Box;
        setCursor(Qt::CrossCursor);
    } else if (grabbed_ >= 0) {
        gesture_ = Gesture::Move;
        layers(); // read before the entry is left out, not after
        // Clears the flag in the layer only; the list still holds the entry at its old place until
        // the move is finished.
        layers_[PoiSide].hide(grabbed_);
        setCursor(Qt::SizeAllCursor);
    } else {
        gesture_ = Gesture::Pan;
        setCursor(Qt::ClosedHandCursor);
    }
}

void MapView::mouseMoveEvent(QMouseEvent* event) {
    if (!pressed_ || !(event->buttons() & Qt::LeftButton))
        return QWidget::mouseMoveEvent(event);
    if (gesture_ == Gesture::Cancelled)
        return;
    if (gesture_ == Gesture::Undecided) {
        // Short of the system's drag distance the press still counts as a click, so a slightly
        // unsteady hand moves nothing.
        if ((event->position().toPoint() - pressAt_).manhattanLength() < QApplication::startDragDistance())
            return;
        beginGesture();
    }
    switch (gesture_) {
    case Gesture::Pan:
        // The last position starts at the press, so the first step includes the distance it took
        // to begin the drag and the map catches up with the pointer.
        viewport_.panBy(event->position() - lastDragAt_);
        lastDragAt_ = event->position();
        break;
    case Gesture::Move:
        // This rounded coordinate is what the tooltip shows, the marker uses and the release
        // reports.
        movedTo_ = coordinateAt(event->position() + grabOffset_);
        QToolTip::showText(event->globalPosition().toPoint() + kMoveTooltipOffset,
                           coordinateText(movedTo_.long_, movedTo_.lat), this);
        break;
    case Gesture::Box:
        boxTo_ = event->position();
        break;
    case Gesture::Undecided:
    case Gesture::Cancelled:
        break;
    }
    update();
}

void MapView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !pressed_)
        return QWidget::mouseReleaseEvent(event);
    pressed_ = false;
    // Reset before any signal goes out: a receiver that calls updatePoints() must not find a move
    // in progress and cancel it.
    const Gesture gesture = std::exchange(gesture_, Gesture::Undecided);
    switch (gesture) {
    case Gesture::Pan:
    case Gesture::Cancelled:
        unsetCursor();
        return;
    case Gesture::Move: {
        unsetCursor();
        const int index = std::exchange(grabbed_, -1);
        QToolTip::hideText();
        // Brings the hidden entry back at its list's place; a stale layer gets it back with its
        // full reading in layers().
        if (!stale_[PoiSide])
            layers_[PoiSide].reload(index);
        update();
        const MapPointSource& source = layers()[PoiSide].source();
        // A drag that ends on the coordinate it started from reports nothing.
        if (!source.position || source.position(index) != movedTo_)
            emit poiMoved(index, movedTo_.long_, movedTo_.lat);
        return;
    }
    case Gesture::Box:
        unsetCursor();
        update();
        // The box may have been drawn towards any corner, so it is normalized. boxTo_ is set by
        // then, because the move event that begins a box also stores its end.
        emit boxChosen(QRectF(viewport_.toWorld(pressAt_), viewport_.toWorld(boxTo_)).normalized(),
                       bool(pressModifiers_ & Qt::ControlModifier));
        return;
    case Gesture::Undecided:
        break;
    }
    // The press did not become a drag, so it is a click. With three entries at one place, repeated
    // clicks activate the first, second, third and then the first again.
    const MapHit hit = nextHit(hitsAt(event->position()), lastClicked_);
    if (hit.side < 0)
        return;
    lastClicked_ = hit;
    emit pointActivated(hit.side, hit.index);
}

void MapView::showGrabbedAgain() {
    // A stale layer is left alone: its list may have changed, and the index may no longer mean
    // this entry.
    if (grabbed_ >= 0 && !stale_[PoiSide])
        layers_[PoiSide].reload(grabbed_);
    grabbed_ = -1;
}

// Escape, or a change that leaves the gesture nothing sure to work on: the point goes back, the box
// away, and the rest of the drag does nothing.
void MapView::cancelGesture() {
    if (gesture_ == Gesture::Move) {
        showGrabbedAgain();
        QToolTip::hideText();
    }
    // Stays until the button is released: pressed_ is still true, so further moves are ignored and
    // the release neither drops a point nor counts as a click.
    gesture_ = Gesture::Cancelled;
    unsetCursor();
    update();
}

void MapView::focusOutEvent(QFocusEvent* event) {
    // Escape would no longer reach the map.
    if (pressed_ && (gesture_ == Gesture::Move || gesture_ == Gesture::Box))
        cancelGesture();
    QWidget::focusOutEvent(event);
}

void MapView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return QWidget::mouseDoubleClickEvent(event);
    // The first click of the pair has already been handled as a click. pressed_ stays false here,
    // so the release that follows activates nothing.
    viewport_.zoomAbout(event->position(), 1);
    update();
}

void MapView::wheelEvent(QWheelEvent* event) {
    // Qt gives 120 for one notch of a common wheel; finer devices send parts of it, so 30 makes a
    // quarter notch and zooms by 0.125 levels. Purely sideways scrolling gives 0 and is passed on.
    const double notches = event->angleDelta().y() / 120.0;
    if (notches == 0)
        return QWidget::wheelEvent(event);
    viewport_.zoomAbout(event->position(), notches * kWheelLevelsPerNotch);
    update();
}

void MapView::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && pressed_ && gesture_ != Gesture::Pan &&
        gesture_ != Gesture::Cancelled) {
        cancelGesture();
        return;
    }
    // The keypad flag is masked out because some platforms set it for the arrow keys. Alt together
    // with another modifier does not nudge.
    if ((event->modifiers() & ~Qt::KeypadModifier) == Qt::AltModifier) {
        const int key = event->key();
        const int dx = key == Qt::Key_Left ? -1 : key == Qt::Key_Right ? 1 : 0;
        const int dy = key == Qt::Key_Up ? -1 : key == Qt::Key_Down ? 1 : 0;
        if (dx != 0 || dy != 0)
            return moveByKey(dx, dy);
    }
    const QPointF middle(width() / 2.0, height() / 2.0);
    switch (event->key()) {
    case Qt::Key_Plus:
    // On many keyboards plus shares this key, so zooming in works without Shift.
    case Qt::Key_Equal:
        viewport_.zoomAbout(middle, 1);
        break;
    case Qt::Key_Minus:
        viewport_.zoomAbout(middle, -1);
        break;
    case Qt::Key_Left:
        // A positive shift moves the map to the right, as dragging it does, so the view travels
        // left with the key.
        viewport_.panBy({kKeyPanPixels, 0});
        break;
    case Qt::Key_Right:
        viewport_.panBy({-kKeyPanPixels, 0});
        break;
    case Qt::Key_Up:
        viewport_.panBy({0, kKeyPanPixels});
        break;
    case Qt::Key_Down:
        viewport_.panBy({0, -kKeyPanPixels});
        break;
    case Qt::Key_Home:
        fitAll();
        break;
    default:
        return QWidget::keyPressEvent(event);
    }
    update();
}

// The POI list's current entry, as the keyboard's way to drag it: each key one step of its own.
void MapView::moveByKey(int dx, int dy) {
    // current() reads a stale list first, so the index and the layer fetched after it belong
    // together.
    const int index = current(PoiSide);
    const MapPointLayer& layer = layers()[PoiSide];
    // Keys are ignored while the button is down, so that they cannot move the point in the middle
    // of a drag. A hidden entry is not moved unseen.
    if (index < 0 || !layer.isVisible(index) || !layer.source().position || pressed_)
        return;
    const MapCoordinate from = layer.source().position(index);
    const MapCoordinate to = nudgedByPixel(from, dx, dy, viewport_.scale());
    // At the edge of the world the step can leave the coordinate unchanged, and then nothing is
    // reported. Each key starts from the list's position, so steps add up only when the receiver
    // stores them.
    if (to != from)
        emit poiMoved(index, to.long_, to.lat);
}
