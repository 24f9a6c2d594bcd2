// The single-POI dialog as a person uses it: by the keyboard alone, and with a place pasted in.
#include "feditpoi.h"
#include "langstore.h"

#include <QApplication>
#include <QClipboard>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

namespace {

// Runs `steps` inside the dialog once it shows, with the keyboard focus where a person's would be.
bool EditWith(TEditPOI& dialog, TPOIFields& fields, std::function<void(QWidget*)> steps) {
    QTimer::singleShot(0, [&dialog, steps] {
        dialog.activateWindow();
        QApplication::setActiveWindow(&dialog);
        steps(&dialog);
    });
    return dialog.Edit(fields);
}

void Type(const QString& text) {
    QTest::keyClicks(QApplication::focusWidget(), text);
}

void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(QApplication::focusWidget(), key, modifiers);
}

} // namespace

// Name, Tab, longitude, Tab, latitude, Tab, id, Return: every value lands in its field and Return
// confirms the dialog.
TEST(EditPOIDialog, KeyboardFocusFollowsTheLayout) {
    TLangStore lang;
    lang.SelectLanguage(QStringLiteral("en"));
    TEditPOI dialog(lang, nullptr);
    TPOIFields fields{QString(), 0, 0, QString()};
    QStringList order;
    const bool accepted = EditWith(dialog, fields, [&order](QWidget*) {
        order << QApplication::focusWidget()->objectName();
        Type(QStringLiteral("Brandenburger Tor"));
        Key(Qt::Key_Tab);
        order << QApplication::focusWidget()->objectName();
        Type(QStringLiteral("13.37770"));
        Key(Qt::Key_Tab);
        order << QApplication::focusWidget()->objectName();
        Type(QStringLiteral("52.51628"));
        Key(Qt::Key_Tab);
        order << QApplication::focusWidget()->objectName();
        Type(QStringLiteral("fav-0007"));
        Key(Qt::Key_Tab);
        order << QApplication::focusWidget()->objectName();
        Key(Qt::Key_Tab);
        order << QApplication::focusWidget()->objectName();
        Key(Qt::Key_Backtab);
        Key(Qt::Key_Return);
    });
    EXPECT_EQ(order, (QStringList{QStringLiteral("eName"), QStringLiteral("eLong"), QStringLiteral("eLat"),
                                  QStringLiteral("eID"), QStringLiteral("bOK"), QStringLiteral("bCancel")}));
    ASSERT_TRUE(accepted);
    EXPECT_EQ(fields.name, QStringLiteral("Brandenburger Tor"));
    EXPECT_DOUBLE_EQ(fields.longitude, 13.3777);
    EXPECT_DOUBLE_EQ(fields.latitude, 52.51628);
    EXPECT_EQ(fields.id, QStringLiteral("fav-0007"));
}

// A latitude-longitude pair pasted into either coordinate fills both; a single number pasted stays
// in its own field.
TEST(EditPOIDialog, PastedPlaceFillsBothCoordinates) {
    TLangStore lang;
    lang.SelectLanguage(QStringLiteral("en"));
    TEditPOI dialog(lang, nullptr);
    for (const char* target : {"eLong", "eLat"}) {
        SCOPED_TRACE(target);
        TPOIFields fields{QStringLiteral("Place"), 1, 2, QString()};
        QApplication::clipboard()->setText(QStringLiteral("52.52001, 13.40495"));
        const bool accepted = EditWith(dialog, fields, [target](QWidget* d) {
            auto* box = d->findChild<QDoubleSpinBox*>(QLatin1StringView(target));
            box->setFocus();
            box->selectAll();
            QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
            Key(Qt::Key_Return);
        });
        ASSERT_TRUE(accepted);
        EXPECT_DOUBLE_EQ(fields.latitude, 52.52001);
        EXPECT_DOUBLE_EQ(fields.longitude, 13.40495);
    }
    TPOIFields fields{QStringLiteral("Place"), 1, 2, QString()};
    QApplication::clipboard()->setText(QStringLiteral("7.5"));
    ASSERT_TRUE(EditWith(dialog, fields, [](QWidget* d) {
        auto* box = d->findChild<QDoubleSpinBox*>(QStringLiteral("eLat"));
        box->setFocus();
        box->selectAll();
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        Key(Qt::Key_Return);
    }));
    EXPECT_DOUBLE_EQ(fields.latitude, 7.5);
    EXPECT_DOUBLE_EQ(fields.longitude, 1);
}
