#pragma once

#include <QColor>
#include <QFont>
#include <QString>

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
// A picker with its title above it, so that both fit the narrowest pane; its longest item
// does not set the pane's width. `title` may carry an & mnemonic.
QWidget *pickerRow(QWidget *parent, const QString &title, QComboBox *&picker, const QString &name);

}  // namespace WidgetStyle
