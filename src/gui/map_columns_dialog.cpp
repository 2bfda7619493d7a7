/*
 * A dialog in which the user describes how a CSV file's columns are read and sees the result
 * before import. m_mapping is the shared state. showControls copies it into the controls and
 * readControls copies the controls back. refreshGrid reads raw records under the mapping and
 * rebuilds one role picker per column. refreshPreview parses the whole file into statements and
 * shows rows and a summary. The m_updating flag keeps showControls' writes from starting
 * readControls. saveProfile stores the mapping as a named profile.
 */
#include "gui/map_columns_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

#include "import/csv/csv_profiles.h"
#include "model/ostrel_error.h"
#include "values/ostrel_value.h"

namespace {

// Cap on the records shown in the raw grid and on the rows shown in the preview; the preview still
// counts every row for its summary.
constexpr int shownRecords = 100;

// A picker's index is a position in this list, while refreshGrid selects the item by casting the
// stored role to int. The two agree only while allRoles[i] has the value i.
constexpr CSVRole allRoles[] = {CSVRole::ignored, CSVRole::date,      CSVRole::description,
                                CSVRole::payee,   CSVRole::reference, CSVRole::amount,
                                CSVRole::debit,   CSVRole::credit,    CSVRole::direction,
                                CSVRole::balance, CSVRole::account,   CSVRole::currency};

// Names stored as item data in the encoding picker. The empty first entry is shown as the
// automatic choice, and showControls falls back to it when a mapping's encoding is not listed.
const char *const encodings[] = {"",
                                 "UTF-8",
                                 "UTF-16LE",
                                 "UTF-16BE",
                                 "windows-1250",
                                 "windows-1251",
                                 "windows-1252",
                                 "windows-1253",
                                 "windows-1254",
                                 "windows-1255",
                                 "windows-1256",
                                 "windows-1257",
                                 "windows-1258",
                                 "ISO-8859-1",
                                 "ISO-8859-2",
                                 "ISO-8859-5",
                                 "ISO-8859-7",
                                 "ISO-8859-9",
                                 "ISO-8859-15",
                                 "KOI8-R",
                                 "IBM437",
                                 "IBM850",
                                 "IBM852",
                                 "macintosh"};

// Each character is stored as item data in the delimiter picker, and its label is marked for
// translation.
const std::pair<char, const char *> delimiters[] = {{',', QT_TRANSLATE_NOOP("MapColumnsDialog", "Comma")},
                                                    {';', QT_TRANSLATE_NOOP("MapColumnsDialog", "Semicolon")},
                                                    {'\t', QT_TRANSLATE_NOOP("MapColumnsDialog", "Tab")},
                                                    {'|', QT_TRANSLATE_NOOP("MapColumnsDialog", "Bar")}};

// The role names as the picker shows them, in the order of allRoles.
const char *const roleLabels[] = {
    QT_TRANSLATE_NOOP("MapColumnsDialog", "Ignored"),     QT_TRANSLATE_NOOP("MapColumnsDialog", "Date"),
    QT_TRANSLATE_NOOP("MapColumnsDialog", "Description"), QT_TRANSLATE_NOOP("MapColumnsDialog", "Payee"),
    QT_TRANSLATE_NOOP("MapColumnsDialog", "Reference"),   QT_TRANSLATE_NOOP("MapColumnsDialog", "Amount"),
    QT_TRANSLATE_NOOP("MapColumnsDialog", "Debit"),       QT_TRANSLATE_NOOP("MapColumnsDialog", "Credit"),
    QT_TRANSLATE_NOOP("MapColumnsDialog", "Direction"),   QT_TRANSLATE_NOOP("MapColumnsDialog", "Balance"),
    QT_TRANSLATE_NOOP("MapColumnsDialog", "Account"),     QT_TRANSLATE_NOOP("MapColumnsDialog", "Currency")};
static_assert(std::size(roleLabels) == std::size(allRoles));

// Translates at call time, so the labels follow the installed translation.
QString roleLabel(int index)
{
    return QCoreApplication::translate("MapColumnsDialog", roleLabels[index]);
}

// Splits on spaces and drops empty pieces, so "  DR  debit " gives {"DR", "debit"}; joined puts
// such a list back with single spaces.
std::vector<std::string> words(const QString &text)
{
    std::vector<std::string> list;
    for (const QString &word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        list.push_back(word.toStdString());
    return list;
}

QString joined(const std::vector<std::string> &list)
{
    QStringList parts;
    for (const std::string &word : list)
        parts << QString::fromStdString(word);
    return parts.join(QLatin1Char(' '));
}

}  // namespace

MapColumnsDialog::MapColumnsDialog(std::filesystem::path file, std::string bytes, QWidget *parent,
                                   const CSVMapping *start)
    : QDialog(parent), m_file(std::move(file)), m_bytes(std::move(bytes))
{
    setObjectName(QStringLiteral("mapColumnsDialog"));
    setWindowTitle(tr("Map Columns"));
    // Within the screen at any scale, with room for a title bar.
    QSize size(980, 720);
    // Fits the 980×720 default into the available screen area less 16×80; on an available
    // 1366×728, for example, the dialog becomes 980×648.
    if (const QScreen *screen = parent ? parent->screen() : QGuiApplication::primaryScreen())
        size = size.boundedTo(screen->availableGeometry().size() - QSize(16, 80));
    resize(size);
    // A given mapping is copied. Otherwise the mapping is guessed from the bytes, and when the
    // guess throws or finds nothing, m_mapping keeps its default values.
    if (start) {
        m_mapping = *start;
    } else {
        try {
            if (std::optional<CSVMapping> guessed =
                    CSVStatement::guessedMapping(CSVStatement::decodedForMapping(m_bytes, "")))
                m_mapping = std::move(*guessed);
        } catch (const OstrelError &) {
            // Text in no encoding the guess reads: the user chooses the encoding first.
        }
    }

    auto *layout = new QVBoxLayout(this);
    auto *controls = new QFormLayout;
    m_encoding = new QComboBox(this);
    m_encoding->setObjectName(QStringLiteral("encoding"));
    // Item data carries the name stored in the mapping; only the empty entry shows a label
    // different from its data.
    for (const char *name : encodings)
        m_encoding->addItem(*name ? QString::fromLatin1(name) : tr("UTF-8, else Windows-1252"),
                            QString::fromLatin1(name));
    m_delimiter = new QComboBox(this);
    m_delimiter->setObjectName(QStringLiteral("delimiter"));
    for (const auto &[c, label] : delimiters)
        m_delimiter->addItem(tr(label), QChar::fromLatin1(c));
    m_header = new QCheckBox(tr("The first line read is a header"), this);
    m_header->setObjectName(QStringLiteral("header"));
    m_linesBefore = new QSpinBox(this);
    m_linesBefore->setObjectName(QStringLiteral("linesBefore"));
    m_linesBefore->setRange(0, 200);
    m_dateOrder = new QComboBox(this);
    m_dateOrder->setObjectName(QStringLiteral("dateOrder"));
    m_dateOrder->addItems({tr("Day first"), tr("Month first"), tr("Year first")});
    m_datePattern = new QLineEdit(this);
    m_datePattern->setObjectName(QStringLiteral("datePattern"));
    m_datePattern->setPlaceholderText(tr("a pattern such as dd.MM.yy, or empty"));
    m_decimal = new QComboBox(this);
    m_decimal->setObjectName(QStringLiteral("decimal"));
    m_decimal->addItems({tr("Automatic"), tr("Point"), tr("Comma")});
    m_sign = new QComboBox(this);
    m_sign->setObjectName(QStringLiteral("sign"));
    m_sign->addItems({tr("As written"), tr("Inverted"), tr("Card: charges negative")});
    m_outWords = new QLineEdit(this);
    m_outWords->setPlaceholderText(tr("words of a Direction column meaning money out"));
    m_inWords = new QLineEdit(this);
    m_inWords->setPlaceholderText(tr("words meaning money in"));
    controls->addRow(tr("Encoding:"), m_encoding);
    controls->addRow(tr("Delimiter:"), m_delimiter);
    controls->addRow(tr("Lines above the header:"), m_linesBefore);
    controls->addRow(QString(), m_header);
    controls->addRow(tr("Dates:"), m_dateOrder);
    controls->addRow(tr("Date pattern:"), m_datePattern);
    controls->addRow(tr("Decimal separator:"), m_decimal);
    controls->addRow(tr("Signs:"), m_sign);
    controls->addRow(tr("Money out:"), m_outWords);
    controls->addRow(tr("Money in:"), m_inWords);
    // Records that are no rows, such as pending ones: the chosen column holds the given text.
    auto *skipRow = new QHBoxLayout;
    m_skipColumn = new QComboBox(this);
    m_skipColumn->setObjectName(QStringLiteral("skipColumn"));
    m_skipColumn->setAccessibleName(tr("Column to look in"));
    // In a narrow dialog the column's name gives way before the text to look for.
    m_skipColumn->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_skipColumn->setMinimumContentsLength(9);
    m_skipText = new QLineEdit(this);
    m_skipText->setObjectName(QStringLiteral("skipText"));
    m_skipText->setAccessibleName(tr("Text of records to skip"));
    m_skipText->setPlaceholderText(tr("text such as Pending"));
    m_skipText->setMinimumWidth(m_skipText->fontMetrics().averageCharWidth() * 16);
    auto *addSkip = new QPushButton(tr("&Add"), this);
    addSkip->setObjectName(QStringLiteral("addSkipRule"));
    auto *removeSkip = new QPushButton(tr("Re&move"), this);
    removeSkip->setObjectName(QStringLiteral("removeSkipRule"));
    skipRow->addWidget(m_skipColumn);
    skipRow->addWidget(new QLabel(tr("holds"), this));
    skipRow->addWidget(m_skipText, 1);
    skipRow->addWidget(addSkip);
    skipRow->addWidget(removeSkip);
    controls->addRow(tr("Skip records where:"), skipRow);
    m_skipRules = new QListWidget(this);
    m_skipRules->setObjectName(QStringLiteral("skipRules"));
    m_skipRules->setAccessibleName(tr("Records skipped"));
    // Room for about three rules before the list scrolls.
    m_skipRules->setMaximumHeight(m_skipRules->fontMetrics().height() * 3 + 8);
    controls->addRow(QString(), m_skipRules);
    layout->addLayout(controls);
    // Adds a rule for the chosen column and the trimmed text. Empty text or no chosen column does
    // nothing, and an identical rule is not added twice. The column is stored counting from 0 and
    // shown counting from 1.
    const auto addRule = [this] {
        const QString text = m_skipText->text().trimmed();
        if (text.isEmpty() || m_skipColumn->currentIndex() < 0)
            return;
        const CSVSkipRule rule{static_cast<size_t>(m_skipColumn->currentIndex()), text.toStdString()};
        if (std::ranges::find(m_mapping.skip, rule) == m_mapping.skip.end())
            m_mapping.skip.push_back(rule);
        m_skipText->clear();
        showSkipRules();
        refreshPreview();
    };
    connect(addSkip, &QPushButton::clicked, this, addRule);
    connect(m_skipText, &QLineEdit::returnPressed, this, addRule);
    connect(removeSkip, &QPushButton::clicked, this, [this] {
        const int row = m_skipRules->currentRow();
        // A row in the list is the rule at the same index in m_mapping.skip, because showSkipRules
        // lists the rules in order.
        if (row < 0 || row >= static_cast<int>(m_mapping.skip.size()))
            return;
        m_mapping.skip.erase(m_mapping.skip.begin() + row);
        showSkipRules();
        refreshPreview();
    });

    m_grid = new QTableWidget(this);
    m_grid->setObjectName(QStringLiteral("recordGrid"));
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    layout->addWidget(m_grid, 2);
    m_summary = new QLabel(this);
    m_summary->setObjectName(QStringLiteral("mappingSummary"));
    m_summary->setWordWrap(true);
    layout->addWidget(m_summary);
    m_preview = new QTableWidget(this);
    m_preview->setObjectName(QStringLiteral("mappingPreview"));
    m_preview->setColumnCount(4);
    m_preview->setHorizontalHeaderLabels({tr("Date"), tr("Description"), tr("Payee"), tr("Amount")});
    m_preview->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_preview->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(m_preview, 2);

    auto *buttons = new QDialogButtonBox(this);
    m_acceptButton = buttons->addButton(tr("Import"), QDialogButtonBox::AcceptRole);
    m_acceptButton->setObjectName(QStringLiteral("importMapped"));
    QPushButton *saveButton = buttons->addButton(tr("Save as Profile\u2026"), QDialogButtonBox::ActionRole);
    saveButton->setObjectName(QStringLiteral("saveProfile"));
    buttons->addButton(QDialogButtonBox::Cancel);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(saveButton, &QPushButton::clicked, this, [this] {
        bool ok = false;
        // Proposes the file's stem as the name; a cancelled or blank entry saves nothing.
        const QString name =
            QInputDialog::getText(this, tr("Save as Profile"), tr("Name of the profile:"), QLineEdit::Normal,
                                  QString::fromStdString(m_file.stem().string()), &ok);
        if (ok && !name.trimmed().isEmpty())
            saveProfile(name.trimmed());
    });

    // The controls, grid and preview are filled before the change handlers are connected.
    showControls();
    refreshGrid();
    refreshPreview();
    // Any control change reads all controls into the mapping, then rebuilds the grid, whose
    // columns can change with the encoding, delimiter or lines skipped, and then the preview.
    const auto changed = [this] {
        if (m_updating)
            return;
        readControls();
        refreshGrid();
        refreshPreview();
    };
    connect(m_encoding, &QComboBox::currentIndexChanged, this, changed);
    connect(m_delimiter, &QComboBox::currentIndexChanged, this, changed);
    connect(m_header, &QCheckBox::toggled, this, changed);
    connect(m_linesBefore, &QSpinBox::valueChanged, this, changed);
    connect(m_dateOrder, &QComboBox::currentIndexChanged, this, changed);
    connect(m_datePattern, &QLineEdit::textChanged, this, changed);
    connect(m_decimal, &QComboBox::currentIndexChanged, this, changed);
    connect(m_sign, &QComboBox::currentIndexChanged, this, changed);
    connect(m_outWords, &QLineEdit::textChanged, this, changed);
    connect(m_inWords, &QLineEdit::textChanged, this, changed);
}

void MapColumnsDialog::setAcceptText(const QString &text)
{
    m_acceptButton->setText(text);
}

// Role pickers sit in row 0 of the grid; records start at row 1.
QComboBox *MapColumnsDialog::rolePicker(int column) const
{
    return qobject_cast<QComboBox *>(m_grid->cellWidget(0, column));
}

void MapColumnsDialog::showControls()
{
    // Setting the controls fires their change signals; the flag makes the shared handler return at
    // once, so a half-written state is not read back.
    m_updating = true;
    // findData gives −1 for a value not listed, and max with 0 then selects the first item.
    m_encoding->setCurrentIndex(
        std::max(0, m_encoding->findData(QString::fromStdString(m_mapping.encoding))));
    m_delimiter->setCurrentIndex(std::max(0, m_delimiter->findData(QChar::fromLatin1(m_mapping.delimiter))));
    m_header->setChecked(m_mapping.hasHeader);
    m_linesBefore->setValue(static_cast<int>(m_mapping.linesBeforeHeader));
    // Each combo index is cast straight from the stored enum, so the item order is taken to be the
    // enum's value order; readControls casts back the same way.
    m_dateOrder->setCurrentIndex(static_cast<int>(m_mapping.dateOrder));
    m_datePattern->setText(QString::fromStdString(m_mapping.datePattern));
    m_decimal->setCurrentIndex(static_cast<int>(m_mapping.decimal));
    m_sign->setCurrentIndex(static_cast<int>(m_mapping.sign));
    m_outWords->setText(joined(m_mapping.outWords));
    m_inWords->setText(joined(m_mapping.inWords));
    m_updating = false;
}

void MapColumnsDialog::readControls()
{
    m_mapping.encoding = m_encoding->currentData().toString().toStdString();
    m_mapping.delimiter = m_delimiter->currentData().toChar().toLatin1();
    m_mapping.hasHeader = m_header->isChecked();
    m_mapping.linesBeforeHeader = static_cast<size_t>(m_linesBefore->value());
    m_mapping.dateOrder = static_cast<CSVDateOrder>(m_dateOrder->currentIndex());
    m_mapping.datePattern = m_datePattern->text().trimmed().toStdString();
    m_mapping.decimal = static_cast<CSVDecimal>(m_decimal->currentIndex());
    m_mapping.sign = static_cast<CSVSign>(m_sign->currentIndex());
    m_mapping.outWords = words(m_outWords->text());
    m_mapping.inWords = words(m_inWords->text());
}

void MapColumnsDialog::refreshGrid()
{
    // A decode or read failure leaves records empty, and the grid then shows only pickers for the
    // roles already known.
    std::vector<std::vector<std::string>> records;
    try {
        records = CSVStatement::mappedRecords(CSVStatement::decodedForMapping(m_bytes, m_mapping.encoding),
                                              m_mapping, shownRecords);
    } catch (const OstrelError &) {
    }
    // The grid is as wide as the longest record or the known roles, whichever is more. roles grows
    // with Ignored and is never shrunk here: roles for 3 columns and a 5-field record give 5
    // pickers, the last two Ignored.
    size_t width = m_mapping.roles.size();
    for (const auto &record : records)
        width = std::max(width, record.size());
    m_mapping.roles.resize(width, CSVRole::ignored);
    m_grid->clear();
    m_grid->setColumnCount(static_cast<int>(width));
    m_grid->setRowCount(static_cast<int>(records.size()) + 1);
    for (int c = 0; c < static_cast<int>(width); ++c) {
        auto *picker = new QComboBox(m_grid);
        picker->setObjectName(QStringLiteral("role%1").arg(c + 1));
        for (int role = 0; role < static_cast<int>(std::size(allRoles)); ++role)
            picker->addItem(roleLabel(role));
        picker->setCurrentIndex(static_cast<int>(m_mapping.roles[static_cast<size_t>(c)]));
        // A picker writes its column's role through allRoles and refreshes only the preview, since
        // roles do not change the raw records.
        connect(picker, &QComboBox::currentIndexChanged, this, [this, c](int index) {
            m_mapping.roles[static_cast<size_t>(c)] = allRoles[index];
            refreshPreview();
        });
        m_grid->setCellWidget(0, c, picker);
    }
    // The chosen skip column is kept across the rebuild and moved to the last column if the width
    // shrank; with no columns the index becomes −1, and nothing is selected.
    const int chosenColumn = m_skipColumn->currentIndex();
    m_skipColumn->clear();
    for (size_t c = 0; c < width; ++c) {
        // A column takes its header text as a label only when the mapping has a header, the first
        // record reaches that column and the text is not empty.
        const bool named = m_mapping.hasHeader && !records.empty() && c < records.front().size() &&
                           !records.front()[c].empty();
        m_skipColumn->addItem(
            named ? tr("Column %1 (%2)").arg(c + 1).arg(QString::fromStdString(records.front()[c]))
                  : tr("Column %1").arg(c + 1));
    }
    m_skipColumn->setCurrentIndex(std::min(chosenColumn, m_skipColumn->count() - 1));
    showSkipRules();
    // Records fill rows from 1 down under the pickers; a short record leaves its trailing cells
    // empty.
    for (size_t r = 0; r < records.size(); ++r) {
        for (size_t c = 0; c < records[r].size(); ++c)
            m_grid->setItem(static_cast<int>(r) + 1, static_cast<int>(c),
                            new QTableWidgetItem(QString::fromStdString(records[r][c])));
    }
}

// Parses the whole file with the current mapping. Rows beyond shownRecords are counted but not
// shown. If the parse throws, the preview stays empty and the summary shows the error's message.
void MapColumnsDialog::refreshPreview()
{
    m_preview->setRowCount(0);
    try {
        const std::vector<Statement> statements = CSVStatement::parseMappedBytes(m_bytes, m_mapping);
        size_t rows = 0;
        QStringList notes;
        for (const Statement &statement : statements) {
            for (const BankRow &row : statement.rows) {
                if (m_preview->rowCount() < shownRecords) {
                    const int at = m_preview->rowCount();
                    m_preview->insertRow(at);
                    m_preview->setItem(at, 0, new QTableWidgetItem(QString::fromStdString(row.date)));
                    m_preview->setItem(at, 1, new QTableWidgetItem(QString::fromStdString(row.description)));
                    m_preview->setItem(at, 2, new QTableWidgetItem(QString::fromStdString(row.payee)));
                    m_preview->setItem(
                        at, 3,
                        new QTableWidgetItem(QString::fromStdString(OstrelValue::formatCents(row.cents))));
                }
                ++rows;
            }
            for (const std::string &warning : statement.warnings)
                notes << QString::fromStdString(warning);
            // Balances are noted only when a statement has both the opening and the closing one.
            if (statement.opening && statement.closing)
                notes << tr("Opening balance %1, closing balance %2.")
                             .arg(QString::fromStdString(OstrelValue::formatCents(*statement.opening)),
                                  QString::fromStdString(OstrelValue::formatCents(*statement.closing)));
        }
        // Several statements can give the same warning; it is shown only once.
        notes.removeDuplicates();
        m_summary->setText(
            tr("%1 rows read.").arg(rows) +
            (notes.isEmpty() ? QString() : QStringLiteral(" ") + notes.join(QLatin1Char(' '))));
    } catch (const OstrelError &error) {
        m_summary->setText(QString::fromUtf8(error.what()));
    }
}

// The list follows the order of m_mapping.skip, which the remove button relies on, and is hidden
// when there are no rules.
void MapColumnsDialog::showSkipRules()
{
    m_skipRules->clear();
    for (const CSVSkipRule &rule : m_mapping.skip)
        m_skipRules->addItem(
            tr("Column %1 holds \u201C%2\u201D").arg(rule.column + 1).arg(QString::fromStdString(rule.text)));
    m_skipRules->setVisible(!m_mapping.skip.empty());
}

// Builds the profile, then checks the mapping, and saves only if both succeed. Any std::exception,
// not only an OstrelError, is shown in the summary and gives false. m_savedProfile is set only
// after a save succeeds.
bool MapColumnsDialog::saveProfile(const QString &name)
{
    try {
        const CSVProfile profile =
            CSVProfiles::madeFor(m_mapping, name.toStdString(), m_bytes, m_file.filename().string());
        CSVStatement::checkMapping(m_mapping);
        CSVProfiles::save(profile, CSVProfiles::folder());
        m_savedProfile = profile.name;
        m_summary->setText(tr("Saved the profile \"%1\".").arg(name));
        return true;
    } catch (const std::exception &error) {
        m_summary->setText(tr("The profile could not be saved: %1").arg(QString::fromUtf8(error.what())));
        return false;
    }
}
