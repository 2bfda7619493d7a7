#pragma once

#include <QColor>
#include <QFont>

class QComboBox;
class QWidget;

// Small helpers the panes share for type styles and coloured text.
namespace WidgetStyle {

QFont scaledFont(QFont font, qreal factor, QFont::Weight weight = QFont::Normal);
// Sets the colour of a label's text (WindowText and Text roles).
void setTextColour(QWidget *widget, const QColor &colour);
// A closed picker ignores Page Up/Down, Home and End, so that keys meant for the table never
// switch an option silently.
void ignorePageKeys(QComboBox *picker);

}  // namespace WidgetStyle
