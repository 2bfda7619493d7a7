#pragma once

#include <QColor>
#include <QPalette>

// Colours that carry meaning, made from the window's own palette so that they read on a light
// and on a dark theme alike: each tone is darkened or lightened until its text has a contrast
// of at least 4.5:1 against both the window and the field background.
namespace PaletteColours {

// WCAG contrast ratio of two opaque colours, from 1 to 21.
double contrastRatio(const QColor &a, const QColor &b);

// `tone` moved towards black or white until it reaches `ratio` against both backgrounds.
QColor readable(const QColor &tone, const QColor &background, const QColor &otherBackground,
                double ratio = 4.5);

QColor error(const QPalette &palette);
QColor warning(const QPalette &palette);
QColor success(const QPalette &palette);
// Dimmed text for notes and secondary lines.
QColor secondary(const QPalette &palette);

}  // namespace PaletteColours
