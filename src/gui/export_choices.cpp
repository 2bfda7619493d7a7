/*
 * Two review-pane widgets that mirror the Workbench's state: RangeControls edits the date range,
 * and ExportChoiceControls edits the date form, encoding, QuickBooks Online size and file split.
 * Both follow one cycle: a user edit goes straight to a Workbench setter through a signal, and
 * draw() later copies the Workbench's state back into the widgets. draw() must not feed its own
 * writes back, so it compares text before writing or blocks signals while it writes.
 */
#include "gui/export_choices.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

#include "app/workbench.h"
#include "gui/palette_colours.h"
#include "gui/widget_style.h"

namespace {

// A date entry with the ISO form as placeholder and drops turned off, so text arrives only by
// typing or pasting.
QLineEdit *dateField(QWidget *parent, const QString &name, const QString &accessible)
{
    auto *field = new QLineEdit(parent);
    field->setObjectName(name);
    field->setAccessibleName(accessible);
    field->setPlaceholderText(QStringLiteral("YYYY-MM-DD"));
    field->setAcceptDrops(false);
    return field;
}

// Writes only when the text differs, so draw() does not move the cursor of a field being typed in.
// setText does not emit textEdited, so no setter runs again.
void setText(QLineEdit *field, const std::string &text)
{
    const QString value = QString::fromStdString(text);
    if (field->text() != value)
        field->setText(value);
}

}  // namespace

// Each label is made the buddy of its field, so the label's mnemonic focuses the field.
RangeControls::RangeControls(Workbench &bench, QWidget *parent) : QWidget(parent), m_bench(bench)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    auto *row = new QHBoxLayout();
    row->setSpacing(6);
    auto *fromLabel = new QLabel(tr("From"), this);
    m_from = dateField(this, QStringLiteral("rangeFromField"), tr("From"));
    auto *toLabel = new QLabel(tr("To"), this);
    m_to = dateField(this, QStringLiteral("rangeToField"), tr("To"));
    fromLabel->setBuddy(m_from);
    toLabel->setBuddy(m_to);
    row->addWidget(fromLabel);
    row->addWidget(m_from, 1);
    row->addWidget(toLabel);
    row->addWidget(m_to, 1);
    layout->addLayout(row);
    m_message = new QLabel(QString::fromUtf8(WorkbenchText::rangeEntry), this);
    m_message->setObjectName(QStringLiteral("rangeMessage"));
    m_message->setWordWrap(true);
    layout->addWidget(m_message);
    setToolTip(tr("Only rows from From to To are shown and exported; empty means the whole statement."));
    // textEdited fires only for user edits and not for setText in draw(), so drawing never writes
    // back to the bench. The text is trimmed before it is stored.
    connect(m_from, &QLineEdit::textEdited, this,
            [this](const QString &text) { m_bench.setRangeFrom(text.trimmed().toStdString()); });
    connect(m_to, &QLineEdit::textEdited, this,
            [this](const QString &text) { m_bench.setRangeTo(text.trimmed().toStdString()); });
}

void RangeControls::draw()
{
    setText(m_from, m_bench.rangeFrom());
    setText(m_to, m_bench.rangeTo());
    // The hint shows only while the bench's view marks the entry invalid; its colour is taken from
    // the current palette on each draw.
    m_message->setVisible(m_bench.view().rangeEntryInvalid);
    WidgetStyle::setTextColour(m_message, PaletteColours::warning(palette()));
}

// The split switch, amount and unit all go through applySplit, so a change to any one of them
// rebuilds the whole limit from all three.
ExportChoiceControls::ExportChoiceControls(Workbench &bench, QWidget *parent)
    : QWidget(parent), m_bench(bench)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    m_dateFormRow =
        WidgetStyle::pickerRow(this, tr("Date form"), m_dateForm, QStringLiteral("dateFormPicker"));
    // Index 0 is month first and index 1 day first; the change handler and draw() both rely on
    // this order.
    m_dateForm->addItem(QString::fromUtf8(rawValue(DateForm::monthFirst).data()));
    m_dateForm->addItem(QString::fromUtf8(rawValue(DateForm::dayFirst).data()));
    m_encodingRow =
        WidgetStyle::pickerRow(this, tr("Encoding"), m_encoding, QStringLiteral("encodingPicker"));
    // Index 0 is UTF-8 and index 1 Windows-1252, matching the bool that setWindows1252 receives.
    m_encoding->addItem(QStringLiteral("UTF-8"));
    m_encoding->addItem(QStringLiteral("Windows-1252"));
    m_quickBooksOnline = new QCheckBox(tr("QuickBooks Online (files of at most 350 KB)"), this);
    m_quickBooksOnline->setObjectName(QStringLiteral("quickBooksOnlineSwitch"));
    // Switch texts give way to the pane's width (the pane never scrolls sideways); the
    // tooltips keep them readable where they are cut.
    m_quickBooksOnline->setToolTip(m_quickBooksOnline->text());
    m_quickBooksOnline->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    auto *splitRow = new QHBoxLayout();
    splitRow->setSpacing(6);
    m_split = new QCheckBox(tr("Split into files of at most"), this);
    m_split->setObjectName(QStringLiteral("splitSwitch"));
    m_split->setToolTip(m_split->text());
    m_split->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    m_splitAmount = new QSpinBox(this);
    m_splitAmount->setObjectName(QStringLiteral("splitAmount"));
    m_splitAmount->setAccessibleName(tr("Most per file"));
    m_splitAmount->setRange(1, 1'000'000);
    m_splitAmount->setValue(1000);
    m_splitUnit = new QComboBox(this);
    m_splitUnit->setObjectName(QStringLiteral("splitUnit"));
    m_splitUnit->setAccessibleName(tr("Unit"));
    m_splitUnit->addItem(tr("rows"));
    m_splitUnit->addItem(tr("KB"));
    splitRow->addWidget(m_split, 1);
    splitRow->addWidget(m_splitAmount);
    splitRow->addWidget(m_splitUnit);
    layout->addWidget(m_dateFormRow);
    layout->addWidget(m_encodingRow);
    layout->addWidget(m_quickBooksOnline);
    layout->addLayout(splitRow);

    connect(m_dateForm, &QComboBox::currentIndexChanged, this, [this](int index) {
        m_bench.setDateForm(index == 1 ? DateForm::dayFirst : DateForm::monthFirst);
    });
    connect(m_encoding, &QComboBox::currentIndexChanged, this,
            [this](int index) { m_bench.setWindows1252(index == 1); });
    connect(m_quickBooksOnline, &QCheckBox::toggled, this, [this](bool on) {
        // On sets a byte limit of quickBooksOnlineBytes, which replaces any split; off clears the
        // limit entirely, including a split shown in the controls.
        m_bench.setSplitLimit(on ? SplitLimit{.bytes = quickBooksOnlineBytes} : SplitLimit{});
    });
    connect(m_split, &QCheckBox::toggled, this, [this] { applySplit(); });
    connect(m_splitAmount, &QSpinBox::valueChanged, this, [this] { applySplit(); });
    connect(m_splitUnit, &QComboBox::currentIndexChanged, this, [this] { applySplit(); });
}

// Unchecked clears the limit. Otherwise the rows unit gives a row limit, and the KB unit gives a
// byte limit of amount × 1000; for example, 250 KB gives 250,000 bytes. Only one of rows or bytes
// is ever set from here.
void ExportChoiceControls::applySplit()
{
    if (!m_split->isChecked()) {
        m_bench.setSplitLimit({});
        return;
    }
    const auto amount = static_cast<std::size_t>(m_splitAmount->value());
    m_bench.setSplitLimit(m_splitUnit->currentIndex() == 1 ? SplitLimit{.bytes = amount * 1000}
                                                           : SplitLimit{.rows = amount});
}

void ExportChoiceControls::draw()
{
    const WorkbenchView &view = m_bench.view();
    const SplitLimit &limit = m_bench.splitLimit();
    // The QuickBooks Online switch is shown only for the two QuickBooks formats.
    const bool qbo = m_bench.format() == ExportFormat::qboSGML || m_bench.format() == ExportFormat::qboXML;
    // The limit counts as QuickBooks Online only when it equals that exact byte limit, so a user
    // split of the same bytes reads the same way.
    const bool online = limit == SplitLimit{.bytes = quickBooksOnlineBytes};
    // Blocks every control's signals while they are written, so setCurrentIndex, setChecked and
    // setValue do not call back into the bench and overwrite its state.
    const QSignalBlocker blockDate(m_dateForm), blockEncoding(m_encoding), blockOnline(m_quickBooksOnline),
        blockSplit(m_split), blockAmount(m_splitAmount), blockUnit(m_splitUnit);
    m_dateFormRow->setVisible(view.form.dateForm);
    m_dateForm->setCurrentIndex(m_bench.dateForm() == DateForm::dayFirst ? 1 : 0);
    m_encodingRow->setVisible(view.form.encoding);
    m_encoding->setCurrentIndex(m_bench.windows1252() ? 1 : 0);
    m_quickBooksOnline->setVisible(qbo);
    m_quickBooksOnline->setChecked(online);
    // The QuickBooks Online size is its own choice: the split controls keep what they showed.
    const bool split = !limit.none() && !(qbo && online);
    m_split->setChecked(split);
    // A row limit shows in rows; otherwise the byte limit shows in KB, with integer division
    // dropping any remainder, so 1,500 bytes shows as 1. When split is off, the amount and unit
    // keep their last values.
    if (split && limit.rows != 0) {
        m_splitUnit->setCurrentIndex(0);
        m_splitAmount->setValue(static_cast<int>(limit.rows));
    } else if (split) {
        m_splitUnit->setCurrentIndex(1);
        m_splitAmount->setValue(static_cast<int>(limit.bytes / 1000));
    }
}
