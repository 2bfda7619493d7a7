/*
 * Helpers the panes share for fonts, text colour and labelled pickers. A scaled font keeps
 * whichever size unit, points or pixels, the font already uses. Text colour goes into two palette
 * roles, so both labels and text widgets follow it. Each picker from pickerRow also gets a key
 * filter, parented to the picker, that keeps page-navigation keys from changing its choice.
 */
#include "gui/widget_style.h"

#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QObject>
#include <QPalette>
#include <QVBoxLayout>
#include <QWidget>

namespace WidgetStyle {

namespace {

// Owned by the combo box it watches. It holds back only four navigation keys and lets every other
// event through unchanged.
class PageKeyFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress) {
            switch (static_cast<QKeyEvent *>(event)->key()) {
            case Qt::Key_PageUp:
            case Qt::Key_PageDown:
            case Qt::Key_Home:
            case Qt::Key_End:
                // ignore() leaves the event unaccepted and returning true keeps it from the
                // picker, so Qt offers the key to the picker's parent widgets instead.
                event->ignore();
                return true;
            default:
                break;
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

}  // namespace

QFont scaledFont(QFont font, qreal factor, QFont::Weight weight)
{
    // A font sized in pixels reports a negative point size, so it is scaled through its pixel size
    // instead; e.g. factor 1.4 on 10 px gives qRound(14.0) = 14 px.
    if (font.pointSizeF() > 0)
        font.setPointSizeF(font.pointSizeF() * factor);
    else
        font.setPixelSize(qRound(font.pixelSize() * factor));
    font.setWeight(weight);
    return font;
}

void setTextColour(QWidget *widget, const QColor &colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, colour);
    palette.setColor(QPalette::Text, colour);
    widget->setPalette(palette);
}

void ignorePageKeys(QComboBox *picker)
{
    // Parented to the picker, so the filter is deleted together with it.
    picker->installEventFilter(new PageKeyFilter(picker));
}

QWidget *pickerRow(QWidget *parent, const QString &title, QComboBox *&picker, const QString &name)
{
    auto *row = new QWidget(parent);
    auto *layout = new QVBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    auto *label = new QLabel(title, row);
    picker = new QComboBox(row);
    picker->setObjectName(name);
    // The title's & marker is dropped for screen readers, e.g. "&Bank" becomes "Bank".
    picker->setAccessibleName(QString(title).remove(QLatin1Char('&')));
    // Its longest item does not set the pane's width: the pane never scrolls sideways.
    picker->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    picker->setMinimumContentsLength(8);
    ignorePageKeys(picker);
    // The title's mnemonic then moves focus to the picker.
    label->setBuddy(picker);
    layout->addWidget(label);
    layout->addWidget(picker);
    return row;
}

}  // namespace WidgetStyle
