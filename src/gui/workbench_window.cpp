/*
 * Builds and runs the main window: a menu bar, a row of import controls, a progress row, a stack
 * that shows either an empty-state page or a splitter with the statement and review panes, and a
 * status area at the bottom. The window owns the import and export runners and the Workbench built
 * over them, and sends commands that change statements or settings to it. The Workbench's change
 * handler calls refresh, which redraws the controls from the Workbench's view. Saved CSV profiles
 * are reloaded before each import, drop and mapping dialog, so profile files changed on disk take
 * effect.
 */
#include "gui/workbench_window.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QStackedWidget>
#include <QUrl>
#include <QVBoxLayout>

#include <unicode/uvernum.h>

#include "gui/column_remap.h"
#include "gui/flow_layout.h"
#include "gui/help_window.h"
#include "gui/map_columns_dialog.h"
#include "gui/palette_colours.h"
#include "gui/profiles_dialog.h"
#include "gui/review_pane.h"
#include "gui/row_table_model.h"
#include "gui/row_table_view.h"
#include "gui/statement_pane.h"
#include "gui/status_area.h"
#include "gui/widget_style.h"
#include "import/csv/csv_profiles.h"

#ifndef OSTREL_VERSION
// Shown in the About box when the build gives no version.
#define OSTREL_VERSION "development"
#endif

using WidgetStyle::scaledFont;
using WidgetStyle::setTextColour;

// Q_INIT_RESOURCE cannot be used inside a namespace, so it is wrapped in a file-scope function.
static void loadIconResources()
{
    Q_INIT_RESOURCE(ostrel);
}

namespace {

QString qs(const std::string &text)
{
    return QString::fromStdString(text);
}

// Draws a page with three text lines and a magnifying glass at twice the size with a device pixel
// ratio of 2, so it stays sharp on high-DPI screens. Coordinates are fractions of size; for size
// 48 the lens centre lies at (31.68, 32.64) with radius 6.24, and the pen is 48/22 ≈ 2.2 wide.
QPixmap documentSearchIcon(const QColor &colour, int size)
{
    QPixmap pixmap(size * 2, size * 2);
    pixmap.setDevicePixelRatio(2);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal s = size;
    QPen pen(colour, s / 22.0);
    pen.setJoinStyle(Qt::RoundJoin);
    pen.setCapStyle(Qt::RoundCap);
    painter.setPen(pen);
    QPainterPath page;
    page.moveTo(s * 0.2, s * 0.08);
    page.lineTo(s * 0.58, s * 0.08);
    page.lineTo(s * 0.76, s * 0.26);
    page.lineTo(s * 0.76, s * 0.5);
    // The page's right edge stops at half height and the bottom edge starts at 0.5, which leaves a
    // gap where the lens sits.
    page.moveTo(s * 0.5, s * 0.92);
    page.lineTo(s * 0.2, s * 0.92);
    page.lineTo(s * 0.2, s * 0.08);
    painter.drawPath(page);
    for (qreal y : {0.3, 0.42, 0.54})
        painter.drawLine(QPointF(s * 0.3, s * y), QPointF(s * 0.52, s * y));
    painter.drawEllipse(QPointF(s * 0.66, s * 0.68), s * 0.13, s * 0.13);
    painter.drawLine(QPointF(s * 0.76, s * 0.78), QPointF(s * 0.88, s * 0.9));
    return pixmap;
}

// Local files only; an empty list for anything else.
std::vector<std::filesystem::path> localFiles(const QMimeData *mime)
{
    std::vector<std::filesystem::path> files;
    if (!mime || !mime->hasUrls())
        return files;
    for (const QUrl &url : mime->urls()) {
        // One non-local URL rejects the whole drag, so a mixed drop imports nothing.
        if (!url.isLocalFile())
            return {};
        // Built from UTF-16, so names with non-ASCII characters do not pass through an 8-bit
        // conversion.
        files.emplace_back(url.toLocalFile().toStdU16String());
    }
    return files;
}

QIcon applicationIcon()
{
    loadIconResources();
    QIcon icon;
    // Each PNG is registered at its own size, so Qt can pick the closest one for a title bar,
    // taskbar or dock.
    for (int size : {16, 24, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/icons/ostrel-%1.png").arg(size), QSize(size, size));
    return icon;
}

}  // namespace

// The picker, save dialog and writer may be injected; a null one falls back to the Qt or atomic
// default. m_bench is built from both runners, so they have to be declared before it in the class,
// since members are initialised in declaration order.
WorkbenchWindow::WorkbenchWindow(std::unique_ptr<FilePicker> picker, std::unique_ptr<SaveDialog> saveDialog,
                                 std::unique_ptr<FileWriter> writer, QWidget *parent)
    : QWidget(parent), m_importRunner(std::make_unique<QtImportRunner>()),
      m_exportRunner(std::make_unique<QtExportRunner>()),
      m_bench(std::make_unique<Workbench>(*m_importRunner, m_exportRunner.get())),
      m_picker(picker ? std::move(picker) : std::make_unique<QtFilePicker>()),
      m_saveDialog(saveDialog ? std::move(saveDialog) : std::make_unique<QtSaveDialog>(this)),
      m_writer(writer ? std::move(writer) : std::make_unique<AtomicFileWriter>())
{
    setObjectName(QStringLiteral("workbench"));
    setWindowTitle(QStringLiteral("Ostrel"));
    setWindowIcon(applicationIcon());
    setAccessibleName(QStringLiteral("Ostrel"));
    // Small enough for 1366x768 at 100 % and 1920x1080 at 200 % with room for a title bar.
    setMinimumSize(790, 500);
    // Bounded by the screen's free area less room for frame and title bar, then raised back to the
    // minimum; e.g. a 1366×728 free area gives 1040×648.
    QSize start(1040, 715);
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        start = start.boundedTo(screen->availableGeometry().size() - QSize(16, 80));
    resize(start.expandedTo(minimumSize()));
    setAcceptDrops(true);
    // The profiles have to be loaded before the first import that the Workbench could start.
    loadProfiles();
    m_bench->setRememberedSettingsFolder(CSVProfiles::folder());

    auto *content = new QVBoxLayout(this);
    content->setContentsMargins(20, 12, 20, 16);
    content->setSpacing(10);
    // The layout puts the menu bar at its top, outside the content margins.
    content->setMenuBar(buildMenuBar());

    auto *title = new QLabel(QStringLiteral("Ostrel"), this);
    title->setFont(scaledFont(font(), 1.8, QFont::DemiBold));
    content->addWidget(title);

    auto *controlsHolder = new QWidget(this);
    auto *controls = new FlowLayout(controlsHolder, 8);
    m_importButton = new QPushButton(tr("Import Statements\u2026"), this);
    m_importButton->setObjectName(QStringLiteral("importButton"));
    // Shows the platform's own text for the Open shortcut, e.g. Ctrl+O or ⌘O.
    m_importButton->setToolTip(tr("Import Statements (%1)")
                                   .arg(QKeySequence(QKeySequence::Open).toString(QKeySequence::NativeText)));
    m_clearButton = new QPushButton(tr("Clear"), this);
    m_clearButton->setObjectName(QStringLiteral("clearButton"));
    auto *dates = new QWidget(this);
    auto *datesLayout = new QHBoxLayout(dates);
    datesLayout->setContentsMargins(0, 0, 0, 0);
    auto *dateOrderLabel = new QLabel(tr("CSV / PDF &dates"), dates);
    m_dateOrderPicker = new QComboBox(dates);
    m_dateOrderPicker->setObjectName(QStringLiteral("dateOrderPicker"));
    m_dateOrderPicker->setAccessibleName(tr("CSV / PDF dates"));
    m_dateOrderPicker->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // Items follow the order of allDateOrders, so a combo index maps straight to an entry there in
    // connectControls and refresh. The raw values are used as translation source text.
    for (DateOrder order : allDateOrders)
        m_dateOrderPicker->addItem(tr(std::string(rawValue(order)).c_str()));
    WidgetStyle::ignorePageKeys(m_dateOrderPicker);
    dateOrderLabel->setBuddy(m_dateOrderPicker);
    m_readOrder = new QLabel(dates);
    m_readOrder->setObjectName(QStringLiteral("readDateOrder"));
    m_readOrder->setToolTip(tr("The order the shown statement's own dates proved; the choice "
                               "on the left applies to the next import."));
    datesLayout->addWidget(dateOrderLabel);
    datesLayout->addWidget(m_dateOrderPicker);
    datesLayout->addWidget(m_readOrder);
    m_invertSwitch = new QCheckBox(tr("Invert signed amounts on import"), this);
    m_invertSwitch->setObjectName(QStringLiteral("invertSwitch"));
    m_maskedSwitch = new QCheckBox(tr("Redact for sharing"), this);
    m_maskedSwitch->setObjectName(QStringLiteral("maskedSwitch"));
    controls->addWidget(m_importButton);
    controls->addWidget(m_clearButton);
    controls->addWidget(dates);
    controls->addWidget(m_invertSwitch);
    controls->addTrailingBreak();
    controls->addWidget(m_maskedSwitch);
    content->addWidget(controlsHolder);

    m_progressRow = new QWidget(this);
    m_progressRow->setObjectName(QStringLiteral("progressRow"));
    auto *progressLayout = new QHBoxLayout(m_progressRow);
    progressLayout->setContentsMargins(0, 0, 0, 0);
    m_progressText = new QLabel(m_progressRow);
    m_progressText->setObjectName(QStringLiteral("progressText"));
    m_progress = new QProgressBar(m_progressRow);
    m_progress->setObjectName(QStringLiteral("progress"));
    m_progress->setAccessibleName(tr("Import progress"));
    // A 0..0 range shows a busy bar until refresh learns how many files there are.
    m_progress->setRange(0, 0);
    m_progress->setTextVisible(false);
    m_progress->setMaximumWidth(240);
    m_cancelButton = new QPushButton(tr("Cancel"), m_progressRow);
    m_cancelButton->setObjectName(QStringLiteral("cancelButton"));
    m_cancelButton->setAccessibleName(tr("Cancel import"));
    m_cancelButton->setToolTip(tr("Stop reading; nothing of this import is kept (Esc)"));
    m_cancelButton->setShortcut(QKeySequence(Qt::Key_Escape));
    // An ignored width lets a long file name be cut off rather than widen the window.
    m_progressText->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    progressLayout->addWidget(m_progressText, 2);
    progressLayout->addWidget(m_progress, 1);
    progressLayout->addWidget(m_cancelButton);
    content->addWidget(m_progressRow);

    m_mainArea = new QStackedWidget(this);
    m_emptyState = buildEmptyState();
    m_split = new QSplitter(Qt::Horizontal, this);
    m_split->setObjectName(QStringLiteral("split"));
    // Neither pane can be dragged down to nothing.
    m_split->setChildrenCollapsible(false);
    m_statementPane = new StatementPane(m_split);
    m_reviewPane = new ReviewPane(*m_bench, m_split);
    m_split->addWidget(m_statementPane);
    m_split->addWidget(m_reviewPane);
    // Extra width goes to the statement pane. The start sizes are 680 and 320: the 1040 starting
    // width less the 40 of side margins, shared between the two.
    m_split->setStretchFactor(0, 1);
    m_split->setStretchFactor(1, 0);
    m_split->setSizes({1040 - 40 - 320, 320});
    m_mainArea->addWidget(m_emptyState);
    m_mainArea->addWidget(m_split);
    content->addWidget(m_mainArea, 1);

    m_statusArea = new StatusArea(this);
    content->addWidget(m_statusArea);
    // A line in the status area for a refused CSV file opens the mapping dialog for that file.
    connect(m_statusArea, &StatusArea::mapColumnsRequested, this,
            [this](const std::filesystem::path &file) { importWithMapping(file); });

    // Shown over the whole window while files are dragged over it.
    m_dropTarget = new QLabel(this);
    m_dropTarget->setObjectName(QStringLiteral("dropTarget"));
    m_dropTarget->setAlignment(Qt::AlignCenter);
    // The overlay does not take the pointer's events, so the window keeps receiving the drag.
    m_dropTarget->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_dropTarget->setFont(scaledFont(font(), 1.4, QFont::DemiBold));
    m_dropTarget->hide();

    // The title is picked by comparing the question with the quit text, so closeEvent has to pass
    // exactly that translated string. Cancel is the default button, so pressing Enter keeps the
    // typed entries.
    m_askDiscard = [this](const QString &question) {
        const bool quitting =
            question == tr("Quit Ostrel and lose the balances and bank settings you typed?");
        return QMessageBox::question(this, quitting ? tr("Quit Ostrel") : tr("Clear Statements"), question,
                                     QMessageBox::Discard | QMessageBox::Cancel,
                                     QMessageBox::Cancel) == QMessageBox::Discard;
    };
    // Installed on the whole application, so eventFilter also sees key events meant for text
    // fields; the destructor removes it again.
    qApp->installEventFilter(this);
    connectControls();
    // The first refresh draws the state before any change arrives.
    m_bench->setChangeHandler([this] { refresh(); });
    refresh();
}

WorkbenchWindow::~WorkbenchWindow()
{
    // No redraw of a half-destroyed window if a last change arrives.
    m_bench->setChangeHandler(nullptr);
    // A reading still running ends at its next look at the stop flag, so the worker pool,
    // which waits for it as the window goes, lets the program quit at once.
    m_bench->cancelImport();
    qApp->removeEventFilter(this);
}

QMenuBar *WorkbenchWindow::buildMenuBar()
{
    auto *bar = new QMenuBar(this);
    bar->setObjectName(QStringLiteral("menuBar"));
    QMenu *file = bar->addMenu(tr("&File"));
    QAction *import = file->addAction(tr("&Import Statements\u2026"), this, &WorkbenchWindow::requestImport);
    import->setShortcut(QKeySequence::Open);
    m_exportAction = file->addAction(tr("&Export\u2026"), this, &WorkbenchWindow::exportShownStatement);
    // eventFilter keeps text fields from taking Ctrl+E for themselves.
    m_exportAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
    file->addAction(tr("Import with Column &Mapping\u2026"), this, [this] {
        const QString chosen =
            QFileDialog::getOpenFileName(this, tr("Import with Column Mapping"), QString(),
                                         tr("CSV files (*.csv *.tsv *.txt);;All files (*)"));
        // An empty name means the dialog was cancelled.
        if (!chosen.isEmpty())
            importWithMapping(chosen.toStdString());
    });
    file->addAction(tr("&Profiles\u2026"), this, [this] {
        ProfilesDialog dialog(CSVProfiles::folder(), this);
        dialog.exec();
        // Reloaded whatever the dialog's result, since profiles may have been edited or removed in
        // it.
        loadProfiles();
    });
    m_clearAction = file->addAction(tr("&Clear"), this, &WorkbenchWindow::clearStatements);
    file->addSeparator();
    QAction *close = file->addAction(tr("Close &Window"), this, &QWidget::close);
    close->setShortcut(QKeySequence::Close);
    QAction *quit = file->addAction(tr("&Quit"), qApp, &QApplication::closeAllWindows);
    quit->setShortcut(QKeySequence::Quit);
    quit->setMenuRole(QAction::QuitRole);

    QMenu *edit = bar->addMenu(tr("&Edit"));
    m_copyAction = edit->addAction(tr("&Copy Rows"), this, [this] {
        if (m_mainArea->currentWidget() == m_split)
            m_statementPane->copySelectedRows();
    });
    m_copyAction->setShortcut(QKeySequence::Copy);
    // Text fields keep Ctrl+C for their own selection.
    m_copyAction->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    m_findAction = edit->addAction(tr("&Find"), this, [this] { m_statementPane->focusFind(); });
    m_findAction->setShortcut(QKeySequence::Find);

    // Alt+S belongs to the statement picker.
    QMenu *statement = bar->addMenu(tr("S&tatement"));
    m_remapAction = statement->addAction(tr("&Remap Columns\u2026"), this, &WorkbenchWindow::remapStatement);
    m_closeStatementAction = statement->addAction(
        tr("&Close Statement"), this, [this] { closeStatement(static_cast<int>(m_bench->selected())); });

    // The table's order from the keyboard: the same choice again turns the order round.
    m_sortMenu = bar->addMenu(tr("&View"));
    const std::pair<const char *, int> sorts[] = {
        {QT_TR_NOOP("Sort by &Date"), RowTableModel::dateColumn},
        {QT_TR_NOOP("Sort by &Payee"), RowTableModel::payeeColumn},
        {QT_TR_NOOP("Sort by D&escription"), RowTableModel::descriptionColumn},
        {QT_TR_NOOP("Sort by &Amount"), RowTableModel::amountColumn},
        {QT_TR_NOOP("&Statement Order"), -1}};
    QList<QAction *> sortActions;
    for (const auto &[title, column] : sorts) {
        // Each action keeps its own column. Pressing the same choice again reverses the order
        // through sortTable.
        QAction *action =
            m_sortMenu->addAction(tr(title), this, [this, column = column] { sortTable(column); });
        // Ctrl plus the digit one above the column index; Statement Order, column -1, takes
        // Ctrl+0.
        action->setShortcut(QKeySequence(Qt::CTRL | (column < 0 ? Qt::Key_0 : Qt::Key(Qt::Key_1 + column))));
        sortActions << action;
    }

    QMenu *help = bar->addMenu(tr("&Help"));
    QAction *howTo = help->addAction(tr("&How to Use Ostrel"), this, &WorkbenchWindow::showHelp);
    howTo->setShortcut(QKeySequence::HelpContents);
    QAction *about = help->addAction(tr("&About Ostrel"), this, &WorkbenchWindow::showAbout);
    about->setMenuRole(QAction::AboutRole);
    // Shortcuts work while the menus are closed.
    for (QAction *action : {import, m_exportAction, m_clearAction, close, quit, m_findAction, howTo})
        addAction(action);
    addActions(sortActions);
    return bar;
}

QWidget *WorkbenchWindow::buildEmptyState()
{
    auto *view = new QWidget(this);
    view->setObjectName(QStringLiteral("emptyState"));
    auto *layout = new QVBoxLayout(view);
    layout->addStretch(1);
    auto *icon = new QLabel(view);
    // The colour is read from the palette once, when the page is built.
    icon->setPixmap(documentSearchIcon(PaletteColours::secondary(palette()), 48));
    icon->setAlignment(Qt::AlignCenter);
    m_emptyHeading = new QLabel(view);
    m_emptyHeading->setObjectName(QStringLiteral("emptyStateHeading"));
    m_emptyHeading->setFont(scaledFont(font(), 1.4, QFont::DemiBold));
    m_emptyHeading->setAlignment(Qt::AlignCenter);
    m_emptyDescription = new QLabel(view);
    m_emptyDescription->setObjectName(QStringLiteral("emptyStateDescription"));
    m_emptyDescription->setAlignment(Qt::AlignCenter);
    m_emptyDescription->setWordWrap(true);
    layout->addWidget(icon);
    layout->addWidget(m_emptyHeading);
    layout->addWidget(m_emptyDescription);
    layout->addStretch(1);
    return view;
}

void WorkbenchWindow::connectControls()
{
    Workbench &bench = *m_bench;
    connect(m_importButton, &QPushButton::clicked, this, &WorkbenchWindow::requestImport);
    connect(m_clearButton, &QPushButton::clicked, this, &WorkbenchWindow::clearStatements);
    connect(m_dateOrderPicker, &QComboBox::currentIndexChanged, this, [&bench](int index) {
        // A combo reports -1 when it has no current item, and that value cannot index
        // allDateOrders.
        if (index >= 0)
            bench.setDateOrder(allDateOrders[static_cast<std::size_t>(index)]);
    });
    // These lambdas hold the Workbench by reference. Their connections end with the window, which
    // owns the Workbench.
    connect(m_invertSwitch, &QCheckBox::toggled, this, [&bench](bool on) { bench.setInvert(on); });
    connect(m_maskedSwitch, &QCheckBox::toggled, this, [&bench](bool on) { bench.setMasked(on); });
    connect(m_statementPane, &StatementPane::statementChosen, this,
            [&bench](int index) { bench.setSelected(index); });
    connect(m_statementPane, &StatementPane::combineChosen, this,
            [&bench](bool on) { bench.setCombine(on); });
    connect(m_statementPane, &StatementPane::closeRequested, this, &WorkbenchWindow::closeStatement);
    connect(m_reviewPane, &ReviewPane::exportRequested, this, &WorkbenchWindow::exportShownStatement);
    connect(m_reviewPane, &ReviewPane::showRemovedChosen, m_statementPane, &StatementPane::setShowRemoved);
    connect(m_cancelButton, &QPushButton::clicked, this, [&bench] { bench.cancelImport(); });
}

void WorkbenchWindow::requestImport()
{
    std::optional<std::vector<std::filesystem::path>> chosen = m_picker->pickFiles(this);
    // No value means the picker was cancelled, and then nothing changes.
    if (chosen) {
        // Profiles saved or mended since the last import apply to this one.
        loadProfiles();
        m_bench->handlePickedFiles(chosen);
    }
}

void WorkbenchWindow::loadProfiles()
{
    CSVProfiles::Loaded loaded = CSVProfiles::load(CSVProfiles::folder());
    // The problems are kept for the status report after the next import.
    m_profileProblems = std::move(loaded.problems);
    // A copy is kept here because the loaded profiles are moved into the shared vector.
    // importWithMapping and remapStatement build on this copy.
    m_savedProfiles = loaded.profiles;
    // The null second argument means no one-off mapped profile.
    m_bench->setProfiles(std::make_shared<const std::vector<CSVProfile>>(std::move(loaded.profiles)),
                         nullptr);
}

void WorkbenchWindow::importWithMapping(const std::filesystem::path &file)
{
    // The whole file is read as raw bytes for the dialog's preview; a file that cannot be opened
    // gives an empty string.
    std::string bytes;
    {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        bytes = text.str();
    }
    MapColumnsDialog dialog(file, std::move(bytes), this);
    const bool accepted = dialog.exec() == QDialog::Accepted;
    // Reloaded even when cancelled, since the dialog may have saved a profile.
    loadProfiles();
    if (!accepted)
        return;
    // The mapping reads this one file as a profile named for it; the saved profiles stay for later imports.
    auto mapped = std::make_shared<CSVProfile>();
    mapped->name = dialog.savedProfile().empty() ? "Column mapping" : dialog.savedProfile();
    mapped->mapping = dialog.mapping();
    std::error_code ignored;
    // Keyed by the weakly canonical path, so other spellings of the same file find it. The
    // error-code form keeps a failure from throwing.
    m_fileMappings[std::filesystem::weakly_canonical(file, ignored)] = dialog.mapping();
    auto saved = std::make_shared<const std::vector<CSVProfile>>(m_savedProfiles);
    // The one-off profile is set only around beginImport and removed right after, so later imports
    // use the saved profiles alone.
    m_bench->setProfiles(saved, mapped);
    m_bench->beginImport({file});
    m_bench->setProfiles(saved, nullptr);
}

void WorkbenchWindow::remapStatement()
{
    Workbench &bench = *m_bench;
    // Guards against the shortcut firing while the action is disabled and against a selection
    // outside the list.
    if (!m_remapAction->isEnabled() || bench.selected() < 0 ||
        static_cast<std::size_t>(bench.selected()) >= bench.statements().size())
        return;
    const auto index = static_cast<std::size_t>(bench.selected());
    // Points into the statement list. It is only used before anything can change that list.
    const Statement *statement = &bench.statements()[index];
    const std::filesystem::path file = bench.statementFile(index);
    std::string bytes;
    {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        bytes = text.str();
    }
    loadProfiles();
    std::optional<CSVMapping> start;
    // The mapping that was last confirmed for this file comes first. Otherwise ColumnRemap works
    // it out from how the statement was read, using the current date order and sign setting. It
    // may find none, and then the dialog starts without one.
    if (const auto known = m_fileMappings.find(file); known != m_fileMappings.end())
        start = known->second;
    else
        start = ColumnRemap::mappingReadWith(*statement, bytes, m_savedProfiles, bench.dateOrder(),
                                             bench.invert());
    // A null start means the dialog begins without a mapping.
    MapColumnsDialog dialog(file, std::move(bytes), this, start ? &*start : nullptr);
    dialog.setWindowTitle(tr("Remap Columns"));
    dialog.setAcceptText(tr("Read Again"));
    const bool accepted = dialog.exec() == QDialog::Accepted;
    loadProfiles();
    if (!accepted)
        return;
    // Remembered so the next remap of this file starts from the mapping just confirmed.
    m_fileMappings[file] = dialog.mapping();
    auto mapped = std::make_shared<CSVProfile>();
    mapped->name = dialog.savedProfile().empty() ? "Column mapping" : dialog.savedProfile();
    mapped->mapping = dialog.mapping();
    // Read off the window's thread like any import, queued and cancelled as one; the statement
    // is replaced when it is done, if it is still open then.
    m_bench->rereadStatement(index, ReadOptions{.dateOrder = bench.dateOrder(),
                                                .invert = bench.invert(),
                                                .leniency = bench.leniency(),
                                                .profile = std::move(mapped)});
}

void WorkbenchWindow::openFiles(const std::vector<std::filesystem::path> &files)
{
    // Profiles are reloaded first, as for a picked import.
    loadProfiles();
    m_bench->handleDrop(files);
}

void WorkbenchWindow::clearStatements()
{
    // Asks only when clearing would throw away typed balances or bank settings; Cancel keeps
    // everything.
    if (!m_bench->canClear())
        return;
    if (m_bench->clearDiscardsEntries() &&
        !m_askDiscard(tr("Clear the statements and the balances and bank settings you typed?")))
        return;
    m_bench->clearStatements();
    // The Clear button is gone from the tab chain now; the import command is the next step.
    m_importButton->setFocus(Qt::OtherFocusReason);
}

void WorkbenchWindow::closeStatement(int index)
{
    // Closing is refused while files are being read, as is a negative index meaning no selection.
    if (index < 0 || m_bench->reading())
        return;
    m_bench->closeStatement(static_cast<std::size_t>(index));
    // The empty page replaces the panes, so focus goes to the import button instead of a hidden
    // widget.
    if (m_bench->statements().empty())
        m_importButton->setFocus(Qt::OtherFocusReason);
}

void WorkbenchWindow::sortTable(int column)
{
    QHeaderView *header = m_statementPane->table()->horizontalHeader();
    Qt::SortOrder order = Qt::AscendingOrder;
    // Only a repeat of the ascending column reverses it: Ctrl+1 twice gives ascending, then
    // descending, and a third press gives ascending again. Column -1 is always ascending.
    if (column >= 0 && header->sortIndicatorSection() == column &&
        header->sortIndicatorOrder() == Qt::AscendingOrder)
        order = Qt::DescendingOrder;
    // The header's indicator sorts the model and shows which column orders the rows.
    header->setSortIndicator(column, order);
}

void WorkbenchWindow::closeEvent(QCloseEvent *event)
{
    if (m_bench->quitDiscardsEntries() &&
        !m_askDiscard(tr("Quit Ostrel and lose the balances and bank settings you typed?"))) {
        // An ignored close event leaves the window open.
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

bool WorkbenchWindow::eventFilter(QObject *watched, QEvent *event)
{
    // A text field takes Ctrl+E as "end of line"; in this window it exports from anywhere.
    if (event->type() == QEvent::ShortcutOverride && qobject_cast<QLineEdit *>(watched) &&
        isAncestorOf(static_cast<QWidget *>(watched))) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->keyCombination() == QKeyCombination(Qt::CTRL, Qt::Key_E)) {
            // Unaccepted, the override lets the shortcut system fire the Export action; returning
            // true keeps the field from accepting it first.
            event->ignore();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void WorkbenchWindow::exportShownStatement()
{
    // The dialog opens at once; a large statement renders on a worker thread meanwhile.
    m_exportPressed = m_bench->view().canExport;
    m_bench->exportShown(*m_saveDialog, *m_writer);
}

void WorkbenchWindow::refresh()
{
    const Workbench &bench = *m_bench;
    const WorkbenchView &view = bench.view();
    m_statementPane->draw(bench);

    m_clearButton->setEnabled(view.canClear);
    m_clearAction->setEnabled(view.canClear);
    m_closeStatementAction->setEnabled(static_cast<bool>(view.shown) && !view.reading);
    // Null unless a statement is shown and the selection indexes the list.
    const Statement *selected = view.shown && bench.selected() >= 0 &&
                                        static_cast<std::size_t>(bench.selected()) < bench.statements().size()
                                    ? &bench.statements()[static_cast<std::size_t>(bench.selected())]
                                    : nullptr;
    // The check reads at most the first 4096 bytes, and only when the shown statement changes, not
    // on every refresh.
    if (selected != m_remapChecked) {
        // Looked at once per statement shown: a CSV extension, and a start no other reader claims.
        m_remapChecked = selected;
        m_remappable = false;
        if (selected) {
            const std::filesystem::path &from =
                bench.statementFile(static_cast<std::size_t>(bench.selected()));
            std::ifstream in(from, std::ios::binary);
            std::string start(4096, '\0');
            in.read(start.data(), static_cast<std::streamsize>(start.size()));
            // gcount gives the bytes actually read, e.g. 300 for a 300-byte file. A negative value
            // is treated as 0.
            start.resize(static_cast<std::size_t>(std::max<std::streamsize>(0, in.gcount())));
            // An empty path means the statement has no file to read again.
            m_remappable = !from.empty() && ColumnRemap::readAsCSV(from, start);
        }
    }
    // Remapping, closing and clearing stay off while a reading runs.
    m_remapAction->setEnabled(m_remappable && !view.reading);
    m_sortMenu->setEnabled(static_cast<bool>(view.shown));
    for (QAction *action : m_sortMenu->actions())
        action->setEnabled(static_cast<bool>(view.shown));
    m_exportAction->setEnabled(view.canExport);
    m_copyAction->setEnabled(static_cast<bool>(view.shown));
    m_findAction->setEnabled(static_cast<bool>(view.shown));
    {
        // The blockers keep these updates from emitting change signals back into the Workbench,
        // which would otherwise be written the same values again.
        const QSignalBlocker blockDates(m_dateOrderPicker), blockInvert(m_invertSwitch),
            blockMasked(m_maskedSwitch);
        m_dateOrderPicker->setCurrentIndex(
            static_cast<int>(std::ranges::find(allDateOrders, bench.dateOrder()) - allDateOrders.begin()));
        m_invertSwitch->setChecked(bench.invert());
        m_maskedSwitch->setChecked(bench.masked());
    }

    // The file being read, its place among the import's files, and what waits behind it.
    m_progressRow->setVisible(view.reading || view.exporting);
    m_cancelButton->setVisible(view.reading);
    QString progress = tr("Exporting\u2026");
    if (view.reading) {
        progress = tr("Reading statements\u2026");
        m_progress->setRange(0, 0);
        // With a count, the bar counts files already done: file 2 of 5 gives range 0..5 and value
        // 1.
        if (view.progress && view.progress->count > 0) {
            progress = tr("Reading %1 (%2 of %3)")
                           .arg(qs(view.progress->fileName))
                           .arg(view.progress->position)
                           .arg(view.progress->count);
            m_progress->setRange(0, static_cast<int>(view.progress->count));
            m_progress->setValue(static_cast<int>(view.progress->position) - 1);
        }
        // Queued imports are added to the text, e.g. " · 3 more imports waiting".
        if (view.queuedImports > 0)
            progress += view.queuedImports == 1
                            ? tr(" \u00B7 1 more import waiting")
                            : tr(" \u00B7 %1 more imports waiting").arg(view.queuedImports);
    } else {
        // Exporting, or idle, shows the busy bar again.
        m_progress->setRange(0, 0);
    }
    m_progressText->setText(progress);
    m_progressText->setToolTip(progress);

    // The cast gives both branches of the ternary one pointer type.
    m_mainArea->setCurrentWidget(view.shown ? static_cast<QWidget *>(m_split) : m_emptyState);
    if (view.reading) {
        m_emptyHeading->setText(tr("Reading statements\u2026"));
        m_emptyDescription->setText(tr("The table appears when the files are read."));
    } else {
        m_emptyHeading->setText(tr("Drop bank statements here"));
#ifdef Q_OS_MACOS
        const QString where = tr("Statements stay on this Mac.");
#else
        const QString where = tr("Statements stay on this computer.");
#endif
        m_emptyDescription->setText(tr("Import CSV, MT940, BAI2, camt, OFX or a PDF with a text layer. ") +
                                    where);
    }
    // Set on every refresh, so a theme change reaches the secondary colour too.
    setTextColour(m_emptyDescription, PaletteColours::secondary(palette()));

    // Fields are marked while the status shows the QBO settings refusal, until they are right;
    // a field filled in or typed that breaks its rule says so at once.
    std::vector<FormRules::FieldProblem> problems;
    // A refusal counts only while a statement is shown and the status is the QBO settings refusal.
    const bool refused = view.shown && bench.statusKind() == StatusKind::exportSettingsInvalid;
    if (view.shown) {
        problems = FormRules::qboFieldProblems(FormRules::ExportForm{
            .format = bench.format(),
            .accountType = bench.accountType(),
            .masked = bench.masked(),
            .accountID = bench.accountID(),
            .bankID = bench.bankID(),
            .currency = bench.currency(),
            .bid = bench.bid(),
            .institution = bench.institution(),
            .hasClosingBalance = view.shown.closing().has_value(),
        });
        if (!refused) {
            // Before a refusal, only problems in fields that are not empty are kept, and only for
            // the four checked fields. A mistyped account ID shows at once, while an empty bank ID
            // is not marked until an export is refused.
            std::erase_if(problems, [&bench](const FormRules::FieldProblem &problem) {
                switch (problem.field) {
                case FormRules::QBOField::accountID:
                    return bench.accountID().empty();
                case FormRules::QBOField::bankID:
                    return bench.bankID().empty();
                case FormRules::QBOField::currency:
                    return bench.currency().empty();
                case FormRules::QBOField::intubid:
                    return bench.bid().empty();
                default:
                    return true;
                }
            });
        }
    }
    m_reviewPane->draw(problems, refused);
    // A refused export puts the keyboard in the first field to put right.
    if (m_exportPressed && !view.exporting) {
        m_exportPressed = false;
        if (refused && !problems.empty())
            m_reviewPane->focusField(problems.front().field);
    }

    // The order of day and month that the shown statement's dates proved, beside the choice
    // for the next import.
    const std::optional<DateOrder> readOrder = view.shown ? view.shown.stored().dateOrder : std::nullopt;
    m_readOrder->setVisible(readOrder.has_value());
    if (readOrder) {
        m_readOrder->setText(tr("This statement: %1").arg(tr(std::string(rawValue(*readOrder)).c_str())));
        setTextColour(m_readOrder, PaletteColours::secondary(palette()));
    }

    FormRules::StatusReport report =
        FormRules::statusReport(bench.status(), bench.statusKind(), bench.statements().size(),
                                bench.importErrors(), bench.skippedFiles());
    // A profile file that could not be read was passed over by the import: it says which and why.
    if (bench.statusKind() == StatusKind::imported)
        for (const std::string &problem : m_profileProblems)
            report.details.push_back({problem, true});
    // An Open Folder target is offered only after an export was written, as the folder that holds
    // it.
    m_statusArea->draw(report,
                       bench.statusKind() == StatusKind::exportWritten && bench.lastExport()
                           ? QString::fromStdU16String(bench.lastExport()->location.parent_path().u16string())
                           : QString());
    // A refused CSV file can be opened in the Map Columns dialog from its line.
    std::vector<std::filesystem::path> mappable;
    if (bench.statusKind() == StatusKind::imported) {
        for (const FileFailure &failure : bench.importErrors()) {
            // The extension is compared in lower case, so "Statement.TSV" counts as ".tsv".
            std::string extension = failure.file.extension().string();
            std::transform(extension.begin(), extension.end(), extension.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
            const bool csv = extension == ".csv" || extension == ".tsv" || extension == ".txt";
            // An empty path for a non-CSV failure keeps one entry per import error.
            mappable.push_back(csv ? failure.file : std::filesystem::path());
        }
    }
    m_statusArea->setMappableFiles(std::move(mappable));
}

void WorkbenchWindow::showDropTarget(bool show)
{
    if (!show) {
        m_dropTarget->hide();
        return;
    }
    // Built from the current palette each time the overlay is shown, so it follows the theme. An
    // alpha of 235 of 255 leaves the window faintly visible behind it.
    const QColor accent = palette().color(QPalette::Highlight);
    QColor wash = palette().color(QPalette::Window);
    wash.setAlpha(235);
    m_dropTarget->setStyleSheet(QStringLiteral("QLabel#dropTarget { border: 3px dashed %1; border-radius: "
                                               "12px; background: rgba(%2, %3, %4, %5); color: %6; }")
                                    .arg(accent.name())
                                    .arg(wash.red())
                                    .arg(wash.green())
                                    .arg(wash.blue())
                                    .arg(wash.alpha())
                                    .arg(palette().color(QPalette::WindowText).name()));
    // While reading, a drop is queued behind the current files, and the text says so.
    m_dropTarget->setText(m_bench->reading() ? tr("Drop to import after the current files")
                                             : tr("Drop to import statements"));
    // Covers the window with an 8 px inset, above every other child.
    m_dropTarget->setGeometry(rect().adjusted(8, 8, -8, -8));
    m_dropTarget->raise();
    m_dropTarget->show();
}

void WorkbenchWindow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Keeps the overlay covering the window while it is resized during a drag.
    if (m_dropTarget->isVisible())
        m_dropTarget->setGeometry(rect().adjusted(8, 8, -8, -8));
}

void WorkbenchWindow::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // Colours come from the palette, so a theme change redraws them.
    if (event->type() == QEvent::PaletteChange && m_bench)
        refresh();
}

void WorkbenchWindow::showAbout()
{
    // Shows the build's version, the Qt version the program runs with and the ICU version it was
    // built against.
    const QString text =
        tr("<h3>Ostrel %1</h3>"
           "<p>Converts bank statements on this computer: CSV, MT940, BAI2, camt, OFX and PDF "
           "statements in; QBO, Xero CSV and Excel CSV out. No statement data leaves the machine.</p>"
           "<p>Ostrel is free software: you can redistribute it and/or modify it under the terms of "
           "the GNU General Public License, version 3 or (at your option) any later version. It comes "
           "with no warranty.</p>"
           "<p>Built with these libraries, under their licences:</p><ul>"
           "<li>Qt %2 \u2014 GNU LGPL version 3</li>"
           "<li>ICU %3 \u2014 Unicode licence</li>"
           "<li>Poppler \u2014 GNU GPL version 2 or later</li>"
           "<li>OpenSSL \u2014 Apache License 2.0</li>"
           "<li>libxml2 \u2014 MIT licence</li>"
           "<li>libseccomp \u2014 GNU LGPL version 2.1</li></ul>")
            .arg(QStringLiteral(OSTREL_VERSION), QString::fromLatin1(qVersion()),
                 QStringLiteral(U_ICU_VERSION));
    QMessageBox::about(this, tr("About Ostrel"), text);
}

void WorkbenchWindow::showHelp()
{
    HelpWindow::showFor(this);
}

void WorkbenchWindow::dragEnterEvent(QDragEnterEvent *event)
{
    // Dragging over the window causes no reaction of the state; only local files are welcome.
    if (!localFiles(event->mimeData()).empty()) {
        event->acceptProposedAction();
        showDropTarget(true);
    } else {
        event->ignore();
    }
}

void WorkbenchWindow::dragMoveEvent(QDragMoveEvent *event)
{
    // Each move has to be accepted again, or Qt refuses the drop at that position.
    if (!localFiles(event->mimeData()).empty())
        event->acceptProposedAction();
    else
        event->ignore();
}

void WorkbenchWindow::dragLeaveEvent(QDragLeaveEvent *event)
{
    // Hides the overlay when the drag leaves or is cancelled.
    showDropTarget(false);
    QWidget::dragLeaveEvent(event);
}

void WorkbenchWindow::dropEvent(QDropEvent *event)
{
    showDropTarget(false);
    // Profiles are reloaded only for a drop of local files.
    if (!localFiles(event->mimeData()).empty())
        loadProfiles();
    // handleDrop decides whether the drop is taken. A drop with any non-local file reaches it as
    // an empty list.
    if (m_bench->handleDrop(localFiles(event->mimeData())))
        event->acceptProposedAction();
    else
        event->ignore();
}
