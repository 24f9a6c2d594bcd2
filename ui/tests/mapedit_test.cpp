// Working on the lists from the map, as a person does it with the mouse or the keyboard: a POI
// dragged to another place, checks by a box or by the view, a new POI where the map was clicked.
#include "mapdock.h"
#include "mapview.h"
#include "mercator.h"
#include "test_window.h"

#include <QAbstractItemView>
#include <QAction>
#include <QContextMenuEvent>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <cmath>
#include <numbers>

namespace {

// A place moved by `pixels` on a map at `zoom`, worked out on Web Mercator's formulas and rounded
// to the records' 1e-5 degree.
MapCoordinate movedBy(MapCoordinate from, QPointF pixels, double zoom) {
    const double scale = 256 * std::exp2(zoom);
    const double phi = double(from.lat) / 100000 * std::numbers::pi / 180;
    const double y = 0.5 - std::log(std::tan(std::numbers::pi / 4 + phi / 2)) / (2 * std::numbers::pi) +
                     pixels.y() / scale;
    const double latitude = std::atan(std::sinh(std::numbers::pi * (1 - 2 * y))) * 180 / std::numbers::pi;
    return {std::llround((double(from.long_) / 100000 + pixels.x() * 360 / scale) * 100000),
            std::llround(latitude * 100000)};
}

constexpr double kZoom = 16;
const MapCoordinate kTor{1337770, 5251628};

// The window with a POI list (and an input list where given), and the map beside them centred on the
// Brandenburg Gate at street level, so that the gate is on the map's middle pixel.
struct MapWindow : TTestWindow {
    MapView* map = nullptr;

    MapWindow(std::initializer_list<TFixturePOI> pois, std::initializer_list<TFixturePOI> input = {})
        : TTestWindow(QStringLiteral("en")) {
        if (input.size())
            main.OpenDumpFile(writePOIFile(dir, QStringLiteral("in.ov2"), input));
        if (pois.size())
            main.OpenPOIFile(writePOIFile(dir, QStringLiteral("p.ov2"), pois));
        messages.take();
        for (TSide* side : {&main.State().Dump, &main.State().POI})
            side->list.UncheckAll();
        main.resize(1300, 640); // room for the map beside the lists
        main.MapDock()->show();
        QApplication::processEvents();
        map = main.MapDock()->Map();
        EXPECT_TRUE(map->isVisible());
        EXPECT_GE(map->width(), 300);
        // An even size puts the centre on a pixel's corner: the gate is at (width / 2, height / 2).
        map->resize(map->width() & ~1, map->height() & ~1);
        map->setView(worldFromUnits(kTor.long_, kTor.lat), kZoom);
    }
    QPoint middle() const { return QPoint(map->width() / 2, map->height() / 2); }
    TSide& poi() { return main.State().POI; }
    MapCoordinate placeOf(const TSide& side, int row) {
        const TPOIData r = side.records->At(side.list.TagAt(row));
        return {r.long_, r.lat};
    }
    // Keys go to the map as after a click into it.
    void focusMap() {
        main.activateWindow();
        QApplication::setActiveWindow(&main);
        map->setFocus();
    }
    void drag(QPoint from, QPoint to, Qt::KeyboardModifiers modifiers = {}, bool release = true) {
        QTest::mousePress(map, Qt::LeftButton, modifiers, from);
        for (int step = 1; step <= 4; ++step) {
            const QPoint at = from + (to - from) * step / 4;
            QMouseEvent move(QEvent::MouseMove, at, map->mapToGlobal(at), Qt::NoButton, Qt::LeftButton,
                             modifiers);
            QApplication::sendEvent(map, &move);
        }
        if (release)
            QTest::mouseRelease(map, Qt::LeftButton, modifiers, to);
    }
    QString checks(const TSide& side) {
        QString c;
        for (int row = 0; row < side.list.Count(); ++row)
            c += side.list.CheckedAt(row) ? u'x' : u'-';
        return c;
    }
    // The map's menu as a right click at `at` opens it.
    QMenu* rightClick(QPoint at) {
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, map->mapToGlobal(at));
        QApplication::sendEvent(map, &event);
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        EXPECT_TRUE(menu && menu->objectName() == QStringLiteral("mMap"));
        return menu;
    }
    static QAction* entry(QMenu* menu, const char* name) {
        for (QAction* a : menu->actions())
            if (a->objectName() == QLatin1StringView(name))
                return a;
        ADD_FAILURE() << name << " is not in the map's menu";
        return nullptr;
    }
};

// The edit dialog's coordinates as it opens; `name` typed and OK pressed, or Cancel without one.
void answerEditDialog(double& longitude, double& latitude, const QString& name) {
    whenModal([&longitude, &latitude, name](QWidget* dialog) {
        EXPECT_EQ(dialog->objectName(), QStringLiteral("EditPOI"));
        longitude = dialog->findChild<QDoubleSpinBox*>(QStringLiteral("eLong"))->value();
        latitude = dialog->findChild<QDoubleSpinBox*>(QStringLiteral("eLat"))->value();
        dialog->findChild<QLineEdit*>(QStringLiteral("eName"))->setText(name);
        const QString button = name.isEmpty() ? QStringLiteral("bCancel") : QStringLiteral("bOK");
        QTest::mouseClick(dialog->findChild<QPushButton*>(button), Qt::LeftButton);
    });
}

} // namespace

// A POI dragged on the map takes the place it was dropped on, rounded to 1e-5 degree, as one edit
// of that POI: its name and id stay, the map shows it there, and undo puts it back.
TEST(MapEditing, DraggingAPOIMovesItAsOneEdit) {
    MapWindow w({{"Tor", "a", kTor.long_, kTor.lat}, {"Dom", "b", 1340100, 5251900}});
    const QPoint drop(45, -28);
    w.drag(w.middle(), w.middle() + drop);
    const MapCoordinate expected = movedBy(kTor, drop, kZoom);
    EXPECT_EQ(w.placeOf(w.poi(), 0), expected);
    EXPECT_EQ(w.placeOf(w.poi(), 1), (MapCoordinate{1340100, 5251900}));
    EXPECT_EQ(w.poi().list.TextAt(0), QStringLiteral("Tor"));
    EXPECT_EQ(w.poi().list.DetailAt(0), QStringLiteral("a"));
    const QUndoStack& history = w.main.State().History;
    ASSERT_EQ(history.count(), 1);
    EXPECT_EQ(w.control<QAction>("aUndo")->text(), QStringLiteral("Undo Edit POI"));
    EXPECT_TRUE(w.main.isWindowModified());
    EXPECT_NEAR(w.map->pointPosition(MapView::PoiSide, 0).x(), w.middle().x() + drop.x(), 0.5);
    EXPECT_NEAR(w.map->pointPosition(MapView::PoiSide, 0).y(), w.middle().y() + drop.y(), 0.5);
    w.control<QAction>("aUndo")->trigger();
    EXPECT_EQ(w.placeOf(w.poi(), 0), kTor);
    EXPECT_EQ(w.map->pointPosition(MapView::PoiSide, 0), QPointF(w.middle()));
    w.control<QAction>("aRedo")->trigger();
    EXPECT_EQ(w.placeOf(w.poi(), 0), expected);
}

// Escape during the drag leaves the POI where it was; the input list's points are not moved by a
// drag, which pans the map instead. Neither is a step of the history.
TEST(MapEditing, EscapeCancelsAndInputPointsStay) {
    const MapCoordinate inputPlace = movedBy(kTor, QPointF(-60, 40), kZoom);
    MapWindow w({{"Tor", "a", kTor.long_, kTor.lat}}, {{"Input", "i", inputPlace.long_, inputPlace.lat}});
    w.focusMap();
    w.drag(w.middle(), w.middle() + QPoint(50, 50), {}, false);
    QTest::keyClick(w.map, Qt::Key_Escape);
    QTest::mouseRelease(w.map, Qt::LeftButton, {}, w.middle() + QPoint(50, 50));
    EXPECT_EQ(w.placeOf(w.poi(), 0), kTor);

    const QPointF input = w.map->pointPosition(MapView::InputSide, 0);
    ASSERT_NEAR(input.x(), w.middle().x() - 60, 0.5);
    w.drag(input.toPoint(), input.toPoint() + QPoint(30, 30));
    EXPECT_EQ(w.placeOf(w.main.State().Dump, 0), inputPlace);
    EXPECT_EQ(w.map->pointPosition(MapView::InputSide, 0), input + QPointF(30, 30)) << "panned";
    EXPECT_EQ(w.main.State().History.count(), 0);
    EXPECT_FALSE(w.main.isWindowModified());
}

// Shift+drag checks exactly the POIs under the box and unchecks the others; Ctrl+Shift+drag adds
// the POIs under it to those checked. With only the input list on the map, its entries are checked.
TEST(MapEditing, ABoxChecksThePOIsUnderIt) {
    // Five POIs in a row 40 pixels apart, west to east, and one more to the south.
    std::vector<MapCoordinate> places;
    for (int i = 0; i < 5; ++i)
        places.push_back(movedBy(kTor, QPointF(-80 + 40 * i, 0), kZoom));
    places.push_back(movedBy(kTor, QPointF(0, 60), kZoom));
    const auto fixture = [&places](int i) {
        return TFixturePOI{"P", "", places[size_t(i)].long_, places[size_t(i)].lat};
    };
    MapWindow w({fixture(0), fixture(1), fixture(2), fixture(3), fixture(4), fixture(5)});
    w.poi().list.setCheckedAt(4, true); // checked before, outside the first box
    const QPoint m = w.middle();
    // Around the second and third, drawn from the lower right.
    w.drag(m + QPoint(10, 10), m + QPoint(-50, -10), Qt::ShiftModifier);
    EXPECT_EQ(w.checks(w.poi()), QStringLiteral("-xx---"));
    QApplication::processEvents(); // the label counts once after a burst of changes
    EXPECT_EQ(w.control<QLabel>("lcPOIChecked")->text(), QStringLiteral("2 checked"));
    // Adding the southern one and the last keeps those two.
    w.drag(m + QPoint(-10, 50), m + QPoint(90, 70), Qt::ShiftModifier | Qt::ControlModifier);
    EXPECT_EQ(w.checks(w.poi()), QStringLiteral("-xx--x"));
    w.drag(m + QPoint(70, -10), m + QPoint(90, 10), Qt::ShiftModifier | Qt::ControlModifier);
    EXPECT_EQ(w.checks(w.poi()), QStringLiteral("-xx-xx"));
    EXPECT_EQ(w.main.State().History.count(), 0) << "checks are no steps";

    MapWindow onlyInput({}, {fixture(0), fixture(1), fixture(2)});
    onlyInput.drag(m + QPoint(-90, -10), m + QPoint(-30, 10), Qt::ShiftModifier);
    EXPECT_EQ(onlyInput.checks(onlyInput.main.State().Dump), QStringLiteral("xx-"));
}

// "Check the POIs shown" in the map's menu checks the POIs in view and unchecks the others.
TEST(MapEditing, CheckThePOIsShownChecksTheView) {
    MapWindow w({{"Near", "", kTor.long_, kTor.lat},
                 {"Paris", "", 235000, 4885000},
                 {"Also near", "", kTor.long_ + 100, kTor.lat - 100},
                 {"Sydney", "", 15120929, -3386882}}); // out of every view of Europe
    w.poi().list.setCheckedAt(1, true);
    QMenu* menu = w.rightClick(w.middle() + QPoint(20, 20));
    ASSERT_NE(menu, nullptr);
    QAction* check = MapWindow::entry(menu, "aCheckShownPOIs");
    ASSERT_NE(check, nullptr);
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(check).center());
    EXPECT_EQ(w.checks(w.poi()), QStringLiteral("x-x-"));
    // Zoomed out to Europe, Paris is shown too.
    w.map->setView(worldFromDegrees(8, 50), 5);
    w.control<QAction>("aCheckShownPOIs")->trigger();
    EXPECT_EQ(w.checks(w.poi()), QStringLiteral("xxx-"));
}

// "New POI here" (a right click's menu) opens the edit dialog with the place clicked; OK adds the
// POI there, checked, as one step. Insert while the map has the focus does the same at the map's
// centre; Cancel adds nothing.
TEST(MapEditing, NewPOIHereOpensTheDialogAtThePlace) {
    MapWindow w({{"Tor", "a", kTor.long_, kTor.lat}});
    const QPoint clicked(37, -21);
    QMenu* menu = w.rightClick(w.middle() + clicked);
    ASSERT_NE(menu, nullptr);
    QAction* here = MapWindow::entry(menu, "aNewPOIHere");
    ASSERT_NE(here, nullptr);
    double longitude = 0, latitude = 0;
    answerEditDialog(longitude, latitude, QStringLiteral("Here"));
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(here).center());
    const MapCoordinate expected = movedBy(kTor, clicked, kZoom);
    EXPECT_EQ(longitude, double(expected.long_) / 100000);
    EXPECT_EQ(latitude, double(expected.lat) / 100000);
    ASSERT_EQ(w.poi().list.Count(), 2);
    EXPECT_EQ(w.poi().list.TextAt(1), QStringLiteral("Here"));
    EXPECT_TRUE(w.poi().list.CheckedAt(1));
    EXPECT_EQ(w.placeOf(w.poi(), 1), expected);
    EXPECT_EQ(w.main.State().History.count(), 1);
    EXPECT_EQ(w.control<QAction>("aUndo")->text(), QStringLiteral("Undo New POI"));

    // Insert: the centre, also after a menu that was opened and closed without a choice.
    w.rightClick(w.middle() + QPoint(80, 80))->close();
    QApplication::processEvents();
    w.focusMap();
    answerEditDialog(longitude, latitude, QStringLiteral("Centre"));
    QTest::keyClick(w.map, Qt::Key_Insert);
    EXPECT_EQ(longitude, double(kTor.long_) / 100000);
    EXPECT_EQ(latitude, double(kTor.lat) / 100000);
    ASSERT_EQ(w.poi().list.Count(), 3);
    EXPECT_EQ(w.placeOf(w.poi(), 2), kTor);
    longitude = latitude = 0;
    w.focusMap();
    answerEditDialog(longitude, latitude, QString());
    QTest::keyClick(w.map, Qt::Key_Insert);
    EXPECT_EQ(longitude, double(kTor.long_) / 100000) << "the dialog showed";
    EXPECT_EQ(w.poi().list.Count(), 3);
    EXPECT_EQ(w.main.State().History.count(), 2);
    w.main.State().History.undo();
    EXPECT_EQ(w.poi().list.Count(), 2);
}

// For people who do not use a mouse: with a row of the POI list current and the map focused, Alt
// and an arrow move that POI by one pixel's distance, each key one step.
TEST(MapEditing, AltArrowsMoveTheCurrentPOI) {
    MapWindow w({{"Dom", "b", 1340100, 5251900}, {"Tor", "a", kTor.long_, kTor.lat}});
    auto* list = w.control<QAbstractItemView>("lvPOI");
    list->setCurrentIndex(list->model()->index(1, 0));
    w.focusMap();
    QTest::keyClick(w.map, Qt::Key_Right, Qt::AltModifier);
    // A pixel at zoom 16 is 360 / 2^24 degree east, 537 units shortened by the cosine of 52.5 north.
    const qint64 east = std::llround(360.0 / std::exp2(24) * 100000);
    const qint64 north =
        std::llround(360.0 / std::exp2(24) * 100000 * std::cos(52.51628 * std::numbers::pi / 180));
    ASSERT_EQ(east, 2);
    EXPECT_EQ(w.placeOf(w.poi(), 1), (MapCoordinate{kTor.long_ + east, kTor.lat}));
    QTest::keyClick(w.map, Qt::Key_Up, Qt::AltModifier);
    EXPECT_EQ(w.placeOf(w.poi(), 1), (MapCoordinate{kTor.long_ + east, kTor.lat + north}));
    EXPECT_EQ(w.placeOf(w.poi(), 0), (MapCoordinate{1340100, 5251900}));
    EXPECT_EQ(w.main.State().History.count(), 2);
    w.main.State().History.undo();
    EXPECT_EQ(w.placeOf(w.poi(), 1), (MapCoordinate{kTor.long_ + east, kTor.lat}));
    w.main.State().History.undo();
    EXPECT_EQ(w.placeOf(w.poi(), 1), kTor);
}

// The map's menu and its entries are named for tools and screen readers, in the window's language.
TEST(MapEditing, TheMapsMenuSpeaksTheWindowsLanguage) {
    const struct {
        const char* language;
        const char* here;
        const char* shown;
    } cases[] = {{"en", "New POI &here\u2026", "&Check the POIs shown"},
                 {"de", "Neuer POI &hier\u2026", "Gezeigte POIs &auswählen"},
                 {"fr", "Nouveau POI &ici\u2026", "&Cocher les POI affichés"}};
    MapWindow w({{"Tor", "a", kTor.long_, kTor.lat}});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        w.main.SwitchLanguage(QString::fromLatin1(c.language));
        QMenu* menu = w.rightClick(w.middle());
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->accessibleDescription(), QStringLiteral("mMap"));
        EXPECT_EQ(MapWindow::entry(menu, "aNewPOIHere")->text(), QString::fromUtf8(c.here));
        EXPECT_EQ(MapWindow::entry(menu, "aCheckShownPOIs")->text(), QString::fromUtf8(c.shown));
        delete menu;
    }
}
