/*
 * Computes relative luminance and contrast ratio, then moves a meaning colour towards black or
 * white until it reads on two backgrounds at once. The public error, warning, success and
 * secondary colours all pass through fromPalette, which hands the palette's Window and Base
 * colours to readable with the default ratio of 4.5.
 */
#include "gui/palette_colours.h"

#include <algorithm>
#include <cmath>

namespace PaletteColours {

namespace {

double channel(double value)
{
    // Linearises one channel in 0..1. For example, 0.5 is above the cut-off, so it gives (0.555 /
    // 1.055)^2.4 ≈ 0.214.
    return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
}

double luminance(const QColor &colour)
{
    return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) +
           0.0722 * channel(colour.blueF());
}

QColor mix(const QColor &from, const QColor &to, double amount)
{
    return QColor::fromRgbF(static_cast<float>(from.redF() + (to.redF() - from.redF()) * amount),
                            static_cast<float>(from.greenF() + (to.greenF() - from.greenF()) * amount),
                            static_cast<float>(from.blueF() + (to.blueF() - from.blueF()) * amount));
}

QColor fromPalette(const QPalette &palette, const QColor &tone)
{
    return readable(tone, palette.color(QPalette::Window), palette.color(QPalette::Base));
}

}  // namespace

double contrastRatio(const QColor &a, const QColor &b)
{
    const double la = luminance(a), lb = luminance(b);
    // The 0.05 keeps the ratio finite when one colour is black: white on black gives (1 + 0.05) /
    // (0 + 0.05) = 21, and equal colours give 1.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor readable(const QColor &tone, const QColor &background, const QColor &otherBackground, double ratio)
{
    // Text goes dark on a light background and light on a dark one.
    const bool lightBackground = luminance(background) > 0.18;
    const QColor target = lightBackground ? QColor(Qt::black) : QColor(Qt::white);
    // There are 41 candidates, from the tone unchanged at step 0 to the pure target at step 40.
    // The first one that passes against both backgrounds wins.
    for (int step = 0; step <= 40; ++step) {
        const QColor candidate = mix(tone, target, step / 40.0);
        if (contrastRatio(candidate, background) >= ratio &&
            contrastRatio(candidate, otherBackground) >= ratio)
            return candidate;
    }
    // No candidate passed against both backgrounds, for instance when one background is light and
    // the other dark. The bare target is then returned even though it may miss the ratio on one of
    // them.
    return target;
}

QColor error(const QPalette &palette)
{
    return fromPalette(palette, QColor(0xE5, 0x39, 0x35));
}
QColor warning(const QPalette &palette)
{
    return fromPalette(palette, QColor(0xE0, 0x7A, 0x00));
}
QColor success(const QPalette &palette)
{
    return fromPalette(palette, QColor(0x1E, 0x8E, 0x3E));
}
QColor secondary(const QPalette &palette)
{
    return fromPalette(palette, palette.color(QPalette::PlaceholderText));
}

}  // namespace PaletteColours
