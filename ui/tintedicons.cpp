/*
 * Recolours one-colour icon images to suit the current palette. TintIcons walks a widget tree:
 * toggles marked by ShowPressedPlainly first rebuild their palettes, then icons are drawn from the
 * colours now in force. Both routes end in TintedIcon, which loads the image files anew on each
 * call. Nothing here listens for palette changes, so the caller has to run TintIcons again after
 * one.
 */
#include "tintedicons.h"

#include <QAction>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>

QIcon TintedIcon(const QString& resourceBase, const QColor& color) {
    QIcon icon;
    for (const QString& file :
         {QString(resourceBase + QStringLiteral(".png")), QString(resourceBase + QStringLiteral("@2x.png"))}) {
        QImage image(file);
        // A missing size is skipped; with neither file the icon comes back empty.
        if (image.isNull())
            continue;
        image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        // The shape's coverage stays; only its colour changes.
        QPainter painter(&image);
        // SourceIn multiplies the fill by the alpha already there: a pixel at alpha 128 filled
        // with opaque red becomes red at alpha 128.
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(image.rect(), color);
        painter.end();
        icon.addPixmap(QPixmap::fromImage(image));
    }
    return icon;
}

namespace {

QColor iconColour(const QWidget* widget) {
    const auto* toggle = qobject_cast<const QPushButton*>(widget);
    if (toggle && toggle->isCheckable() && toggle->isChecked())
        return widget->palette().color(QPalette::Active, QPalette::HighlightedText);
    // A disabled button greys its icon itself.
    return widget->palette().color(QPalette::Active, QPalette::ButtonText);
}

void tint(QWidget* widget) {
    const QVariant name = widget->property(kIconProperty);
    if (auto* button = qobject_cast<QPushButton*>(widget); button && name.isValid())
        button->setIcon(TintedIcon(name.toString(), iconColour(button)));
}

constexpr const char* pressedProperty = "pinmarqShowsPressed";

void showPressed(QPushButton* toggle) {
    // From the palette around the toggle, so that a palette change reaches it as any other.
    QPalette palette = toggle->parentWidget() ? toggle->parentWidget()->palette() : QPalette();
    if (toggle->isChecked()) {
        // The Disabled group keeps its colours, so a disabled toggle still looks disabled while
        // checked.
        for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
            palette.setColor(group, QPalette::Button, palette.color(group, QPalette::Highlight));
            palette.setColor(group, QPalette::ButtonText, palette.color(group, QPalette::HighlightedText));
        }
    }
    toggle->setPalette(palette);
    tint(toggle);
}

} // namespace

// Toggles go first because the tinting below reads the palettes they set.
void TintIcons(QWidget* root) {
    for (QPushButton* b : root->findChildren<QPushButton*>())
        if (b->property(pressedProperty).toBool())
            showPressed(b);
    tint(root);
    for (QWidget* w : root->findChildren<QWidget*>())
        tint(w);
    // A QAction has no palette, so the root's stands in.
    const QColor text = root->palette().color(QPalette::Active, QPalette::WindowText);
    for (QAction* a : root->findChildren<QAction*>())
        if (const QVariant name = a->property(kIconProperty); name.isValid())
            a->setIcon(TintedIcon(name.toString(), text));
}

void ShowPressedPlainly(QPushButton* toggle) {
    toggle->setProperty(pressedProperty, true);
    // Each call adds another connection, so call this once per toggle.
    QObject::connect(toggle, &QPushButton::toggled, toggle, [toggle] { showPressed(toggle); });
    showPressed(toggle);
}
