/*
 * Builds the left pane and refreshes it from a Workbench each time draw is called. Picking a
 * statement, toggling the combine switch and pressing Delete in the picker leave the pane as
 * signals. The find text, by contrast, is applied straight to the RowTableModel after a short
 * pause in typing, and the match count is redrawn from the model. draw compares what it is given
 * with what was drawn last time (titles, warnings, the selected statement and the statement
 * count). Unchanged state therefore keeps the picker items, the warnings list, the selection and
 * the scroll position as they are.
 */
#include "gui/statement_pane.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStringListModel>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/form_rules.h"
#include "app/workbench.h"
#include "gui/row_table_model.h"
#include "gui/row_table_view.h"
#include "gui/widget_style.h"

StatementPane::StatementPane(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("statementPane"));
    setMinimumWidth(440);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);

    auto *pickerRow = new QHBoxLayout();
    auto *pickerLabel = new QLabel(tr("&Statement"), this);
    m_picker = new QComboBox(this);
    m_picker->setObjectName(QStringLiteral("statementPicker"));
    m_picker->setAccessibleName(tr("Statement"));
    // Long titles are cut in the closed picker (the tooltip and the open list show them whole).
    m_picker->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_picker->setMinimumContentsLength(20);
    m_picker->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    WidgetStyle::ignorePageKeys(m_picker);
    pickerLabel->setBuddy(m_picker);
    pickerRow->addWidget(pickerLabel);
    pickerRow->addWidget(m_picker, 1);
    m_combine = new QCheckBox(tr("Combine statements of this account"), this);
    m_combine->setObjectName(QStringLiteral("combineSwitch"));
    // draw sets this box under a QSignalBlocker, so only user toggles emit combineChosen.
    connect(m_combine, &QCheckBox::toggled, this, &StatementPane::combineChosen);
    layout->addLayout(pickerRow);
    // On its own line: beside the picker it was cut at the narrowest width, and more so in
    // languages with longer words.
    layout->addWidget(m_combine);

    auto *findRow = new QHBoxLayout();
    m_find = new QLineEdit(this);
    m_find->setObjectName(QStringLiteral("findField"));
    m_find->setPlaceholderText(tr("Find in payees, descriptions and references"));
    m_find->setAccessibleName(tr("Find rows"));
    m_find->setClearButtonEnabled(true);
    m_find->setAcceptDrops(false);
    m_findCount = new QLabel(this);
    m_findCount->setObjectName(QStringLiteral("findCount"));
    findRow->addWidget(m_find, 1);
    findRow->addWidget(m_findCount);
    layout->addLayout(findRow);

    m_rows = new RowTableModel(this);
    m_table = new RowTableView(m_rows, this);
    m_table->setObjectName(QStringLiteral("rowTable"));
    m_table->setAccessibleName(tr("Transactions"));
    layout->addWidget(m_table, 1);

    // Finding waits for a pause in typing: each search visits every row.
    m_findDelay = new QTimer(this);
    m_findDelay->setSingleShot(true);
    m_findDelay->setInterval(150);
    // Each change restarts the single-shot timer, so the filter is applied 150 ms after the last
    // keystroke; qOverload<> picks start() with no argument, which keeps the interval set above.
    connect(m_find, &QLineEdit::textChanged, m_findDelay, qOverload<>(&QTimer::start));
    const auto applyFind = [this] {
        // Stopping the timer keeps Return during the pause from filtering twice. The trimmed text
        // means spaces alone clear the filter.
        m_findDelay->stop();
        m_rows->setFilter(m_find->text().trimmed());
        drawFindCount();
    };
    connect(m_findDelay, &QTimer::timeout, this, applyFind);
    connect(m_find, &QLineEdit::returnPressed, this, [this, applyFind] {
        applyFind();
        focusTable();
    });
    // drawFindCount shows it whenever a filter applies.
    m_findCount->hide();

    m_warningsGroup = new QWidget(this);
    m_warningsGroup->setObjectName(QStringLiteral("warningsGroup"));
    auto *groupLayout = new QVBoxLayout(m_warningsGroup);
    groupLayout->setContentsMargins(0, 0, 0, 0);
    groupLayout->setSpacing(4);
    m_warningsToggle = new QToolButton(m_warningsGroup);
    m_warningsToggle->setObjectName(QStringLiteral("warningsToggle"));
    m_warningsToggle->setCheckable(true);
    m_warningsToggle->setChecked(false);
    m_warningsToggle->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_warningsToggle->setArrowType(Qt::RightArrow);
    m_warnings = new QStringListModel(this);
    m_warningsBody = new QListView(m_warningsGroup);
    m_warningsBody->setObjectName(QStringLiteral("warningsList"));
    m_warningsBody->setAccessibleName(tr("Import warnings"));
    m_warningsBody->setModel(m_warnings);
    m_warningsBody->setFont(WidgetStyle::scaledFont(font(), 0.9));
    // Long warnings wrap rather than being cut; the list scrolls past 100 pixels.
    m_warningsBody->setWordWrap(true);
    // Adjust re-lays out the items when the list is resized, so the wrapping follows the width.
    m_warningsBody->setResizeMode(QListView::Adjust);
    m_warningsBody->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_warningsBody->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_warningsBody->setVisible(false);
    groupLayout->addWidget(m_warningsToggle);
    groupLayout->addWidget(m_warningsBody);
    connect(m_warningsToggle, &QToolButton::toggled, this, [this](bool open) {
        m_warningsToggle->setArrowType(open ? Qt::DownArrow : Qt::RightArrow);
        m_warningsBody->setVisible(open);
    });
    layout->addWidget(m_warningsGroup);

    // drawTitles changes the picker under a QSignalBlocker, so this fires only for user choices;
    // -1 (no item) is never forwarded.
    connect(m_picker, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0)
            emit statementChosen(index);
    });
    // The filter handles Delete in the picker and Escape in the find field.
    m_picker->installEventFilter(this);
    m_find->installEventFilter(this);
}

bool StatementPane::eventFilter(QObject *watched, QEvent *event)
{
    // Both ShortcutOverride and KeyPress are accepted. Accepting the override keeps a window
    // shortcut on the same key from taking it, and the action itself runs only on the KeyPress, so
    // it happens once.
    const bool override = event->type() == QEvent::ShortcutOverride;
    if (!override && event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    // The keypad modifier is ignored, so keypad Delete and Escape count as plain; any other
    // modifier lets the key through.
    const bool plain = (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (watched == m_picker && plain && key->key() == Qt::Key_Delete && m_picker->currentIndex() >= 0) {
        if (!override)
            emit closeRequested(m_picker->currentIndex());
        event->accept();
        return true;
    }
    // Escape empties the find field; it still cancels an import when there is nothing to empty.
    if (watched == m_find && plain && key->key() == Qt::Key_Escape && !m_find->text().isEmpty()) {
        if (!override) {
            // clear() emits textChanged and starts the timer, so the stop must come after it; the
            // filter is then emptied at once.
            m_find->clear();
            m_findDelay->stop();
            m_rows->setFilter(QString());
            drawFindCount();
        }
        event->accept();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void StatementPane::draw(const Workbench &bench)
{
    const WorkbenchView &view = bench.view();
    // An unchanged rowsRevision leaves the table's order, selection and scroll position alone.
    m_rows->setShown(view.shown, view.rowsRevision);
    drawFindCount();
    {
        const QSignalBlocker block(m_combine);
        m_combine->setChecked(bench.combine());
    }
    // Enabled with more than one statement, or while combining is already on so that it can be
    // turned off.
    m_combine->setEnabled(bench.statements().size() > 1 || bench.combine());

    // Another statement starts at its top, with nothing selected.
    if (bench.selected() != m_lastSelected || bench.statements().size() < m_lastCount) {
        m_table->clearSelection();
        m_table->setCurrentIndex({});
        m_table->scrollToTop();
        m_table->horizontalScrollBar()->setValue(0);
    }
    // Recorded only after the comparison above, for use by the next draw.
    m_lastSelected = bench.selected();
    m_lastCount = bench.statements().size();

    drawTitles(bench);
    drawWarnings(view.shown);
}

void StatementPane::drawTitles(const Workbench &bench)
{
    const std::vector<std::string> &titles = bench.view().titles;
    // m_titles is rebuilt only when a title differs, compared as UTF-8 text through c_str.
    if (titles.size() != m_titles.size() ||
        !std::equal(titles.begin(), titles.end(), m_titles.begin(),
                    [](const std::string &title, const QString &drawn) { return drawn == title.c_str(); })) {
        m_titles.clear();
        for (const std::string &title : titles)
            m_titles.push_back(QString::fromStdString(title));
    }

    const QSignalBlocker block(m_picker);
    // The picker's items are replaced only when their texts differ from m_titles; otherwise only
    // the current index is set.
    bool same = m_picker->count() == static_cast<int>(m_titles.size());
    for (int i = 0; same && i < m_picker->count(); ++i)
        same = m_picker->itemText(i) == m_titles[static_cast<std::size_t>(i)];
    if (!same) {
        m_picker->clear();
        QStringList titles;
        titles.reserve(static_cast<qsizetype>(m_titles.size()));
        for (const QString &title : m_titles)
            titles << title;
        m_picker->addItems(titles);
    }
    // A negative or out-of-range selection leaves the picker showing no item.
    const bool valid = bench.selected() >= 0 && bench.selected() < static_cast<int64_t>(m_titles.size());
    m_picker->setCurrentIndex(valid ? static_cast<int>(bench.selected()) : -1);
    // The closed picker cuts long titles, so the tooltip carries the whole current one.
    m_picker->setToolTip(m_picker->currentText());
}

void StatementPane::drawWarnings(const ShownStatement &shown)
{
    // No shown statement, or one without warnings, hides the whole group, including its toggle.
    if (!shown || shown.warnings().empty()) {
        m_warningsGroup->setVisible(false);
        return;
    }
    // The count stays in the toggle's text while the list is folded away.
    m_warningsToggle->setText(tr("Import warnings (%1)").arg(shown.warnings().size()));
    QStringList warnings;
    warnings.reserve(static_cast<qsizetype>(shown.warnings().size()));
    for (const std::string &warning : shown.warnings())
        warnings << QString::fromStdString(warning);
    // The list is replaced only when the warnings change, which keeps its scroll position. With a
    // 14 px font the line height is 16: 3 warnings give 56 px, while 7 give 120, which is capped
    // at 100.
    if (m_warnings->stringList() != warnings) {
        m_warnings->setStringList(warnings);
        const int lineHeight = QFontMetrics(m_warningsBody->font()).height() + 2;
        m_warningsBody->setFixedHeight(
            std::min<int>(100, lineHeight * static_cast<int>(warnings.size()) + 8));
    }
    m_warningsGroup->setVisible(true);
}

void StatementPane::drawFindCount()
{
    const bool finding = !m_rows->filter().isEmpty();
    // rowCount is the filtered number of table rows, and statementRowCount is the unfiltered one,
    // which includes removed rows while they are shown, as in "12 of 340 rows".
    m_findCount->setText(
        finding ? tr("%1 of %2 rows").arg(m_rows->rowCount()).arg(m_rows->statementRowCount()) : QString());
    m_findCount->setVisible(finding);
}

void StatementPane::setShowRemoved(bool on)
{
    m_rows->setShowRemoved(on);
    // Showing or hiding removed rows changes both numbers of the count.
    drawFindCount();
}

void StatementPane::focusFind()
{
    m_find->setFocus(Qt::ShortcutFocusReason);
    // Selecting the old text lets typing replace the previous search.
    m_find->selectAll();
}

void StatementPane::focusTable()
{
    m_table->setFocus(Qt::OtherFocusReason);
}

int StatementPane::copySelectedRows()
{
    return m_table->copySelectedRows();
}
