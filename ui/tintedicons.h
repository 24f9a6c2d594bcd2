#pragma once

#include <QColor>
#include <QIcon>

class QPushButton;
class QWidget;

// The button icons are drawn in one colour (black shapes on transparency, made from the committed
// SVGs at 18 and 36 pixels); here they take the colour of the palette's text, so that they show on
// dark palettes as on light ones.
QIcon TintedIcon(const QString& resourceBase, const QColor& color);

// Every button and action under `root` that carries an icon name (property kIconProperty) gets its
// icon again in the colour of its palette's button text: at start-up and after a palette change.
inline constexpr const char* kIconProperty = "pinmarqIcon";
void TintIcons(QWidget* root);

// A toggle whose pressed state shows plainly in any palette: pressed, it takes the palette's
// highlight as its face and the highlighted text as its text and icon colour.
void ShowPressedPlainly(QPushButton* toggle);
