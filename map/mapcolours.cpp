/*
 * Derives the map's colours from a palette by blending its base colour with its text colour or a
 * fixed blue, with some weights depending on whether the base is dark.
 */
#include "mapcolours.h"

namespace {

// Blends each channel linearly: t = 0 gives a, t = 1 gives b. The result is opaque.
QColor mix(const QColor& a, const QColor& b, double t) {
    return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * t), float(a.greenF() + (b.greenF() - a.greenF()) * t),
                            float(a.blueF() + (b.blueF() - a.blueF()) * t));
}

} // namespace

MapColours mapColours(const QPalette& palette) {
    const QColor base = palette.color(QPalette::Active, QPalette::Base);
    const QColor text = palette.color(QPalette::Active, QPalette::Text);
    // Lightness runs from 0 to 255, so 127 still counts as dark and 128 as light.
    const bool dark = base.lightness() < 128;
    MapColours c;
    c.water = mix(base, QColor(0x3a, 0x7b, 0xc8), dark ? 0.18 : 0.16);
    c.land = mix(base, text, dark ? 0.16 : 0.07);
    c.coast = mix(base, text, 0.35);
    c.border = mix(base, text, 0.28);
    c.text = text;
    c.halo = base;
    c.layer[0] = QColor(0xE6, 0x9F, 0x00);
    c.layer[1] = dark ? QColor(0x56, 0xB4, 0xE9) : QColor(0x00, 0x72, 0xB2);
    return c;
}
