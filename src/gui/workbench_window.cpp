#include "gui/workbench_window.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFontDatabase>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>
#include <QStackedWidget>
#include <QStringListModel>
#include <QTableView>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

#include "gui/row_table_model.h"

namespace {

const QColor orange(0xE0, 0x7A, 0x00);
const QColor green(0x1E, 0x8E, 0x3E);

QString qs(const std::string &text)
{
    return QString::fromStdString(text);
}

QString qs(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QFont scaledFont(QFont font, qreal factor, QFont::Weight weight = QFont::Normal)
{
    if (font.pointSizeF() > 0)
        font.setPointSizeF(font.pointSizeF() * factor);
    else
        font.setPixelSize(qRound(font.pixelSize() * factor));
    font.setWeight(weight);
    return font;
}

void setSecondary(QWidget *widget)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, palette.color(QPalette::PlaceholderText));
    widget->setPalette(palette);
}

void setTextColour(QWidget *widget, const QColor &colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, colour);
    widget->setPalette(palette);
}

// Small icons drawn here, so the window looks the same on every desktop theme.
QPixmap circleIcon(const QColor &colour, bool check, int size)
{
    QPixmap pixmap(size * 2, size * 2);
    pixmap.setDevicePixelRatio(2);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(colour, size / 9.0 + 0.8);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    painter.setPen(pen);
    const qreal s = size;
    painter.drawEllipse(QRectF(s * 0.08, s * 0.08, s * 0.84, s * 0.84));
    if (check) {
        QPainterPath path;
        path.moveTo(s * 0.3, s * 0.52);
        path.lineTo(s * 0.44, s * 0.66);
        path.lineTo(s * 0.7, s * 0.36);
        painter.drawPath(path);
    } else {
        painter.drawLine(QPointF(s * 0.5, s * 0.28), QPointF(s * 0.5, s * 0.56));
        painter.drawPoint(QPointF(s * 0.5, s * 0.71));
    }
    return pixmap;
}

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

// A titled text field: the title above the field, the placeholder inside it.
QWidget *fieldRow(QWidget *parent, const QString &title, const QString &placeholder, QLineEdit *&field,
                  const QString &name)
{
    auto *row = new QWidget(parent);
    auto *layout = new QVBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    auto *label = new QLabel(title, row);
    field = new QLineEdit(row);
    field->setPlaceholderText(placeholder);
    field->setObjectName(name);
    field->setAccessibleName(title);
    // Files dropped on a field go to the window's import, not into the text.
    field->setAcceptDrops(false);
    label->setBuddy(field);
    layout->addWidget(label);
    layout->addWidget(field);
    return row;
}

// `mnemonic` gives the picker an Alt+first-letter shortcut where the platform has them.
QWidget *pickerRow(QWidget *parent, const QString &title, QComboBox *&picker, const QString &name,
                   bool mnemonic = false)
{
    auto *row = new QWidget(parent);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *label = new QLabel(mnemonic ? QStringLiteral("&") + title : title, row);
    label->setMinimumWidth(label->fontMetrics().horizontalAdvance(QStringLiteral("Account type")) + 12);
    picker = new QComboBox(row);
    picker->setObjectName(name);
    picker->setAccessibleName(title);
    label->setBuddy(picker);
    layout->addWidget(label);
    layout->addWidget(picker, 1);
    return row;
}

QString accountTypeLabel(BankAccountType type)
{
    const QString raw = qs(rawValue(type)).toLower();
    return raw.left(1).toUpper() + raw.mid(1);
}

void setFieldText(QLineEdit *field, const std::string &text)
{
    // Rewriting an equal text would move the cursor while the user types.
    const QString value = qs(text);
    if (field->text() != value)
        field->setText(value);
}

// Local files only; an empty list for anything else.
std::vector<std::filesystem::path> localFiles(const QMimeData *mime)
{
    std::vector<std::filesystem::path> files;
    if (!mime || !mime->hasUrls())
        return files;
    for (const QUrl &url : mime->urls()) {
        if (!url.isLocalFile())
            return {};
        files.emplace_back(url.toLocalFile().toStdU16String());
    }
    return files;
}

}  // namespace

WorkbenchWindow::WorkbenchWindow(std::unique_ptr<FilePicker> picker, std::unique_ptr<SaveDialog> saveDialog,
                                 std::unique_ptr<FileWriter> writer, QWidget *parent)
    : QWidget(parent), m_runner(std::make_unique<QtImportRunner>()),
      m_bench(std::make_unique<Workbench>(*m_runner)),
      m_picker(picker ? std::move(picker) : std::make_unique<QtFilePicker>()),
      m_saveDialog(saveDialog ? std::move(saveDialog) : std::make_unique<QtSaveDialog>(this)),
      m_writer(writer ? std::move(writer) : std::make_unique<QtFileWriter>())
{
    setObjectName(QStringLiteral("workbench"));
    setWindowTitle(QStringLiteral("Ostrel"));
    setMinimumSize(830, 600);
    resize(1040, 715);
    setAcceptDrops(true);

    auto *content = new QVBoxLayout(this);
    content->setContentsMargins(20, 20, 20, 20);
    content->setSpacing(14);

    auto *title = new QLabel(QStringLiteral("Ostrel"), this);
    title->setFont(scaledFont(font(), 2.0, QFont::DemiBold));
    content->addWidget(title);

    auto *controls = new QHBoxLayout();
    m_importButton = new QPushButton(QStringLiteral("Import Statements\u2026"), this);
    m_importButton->setObjectName(QStringLiteral("importButton"));
    auto *importAction = new QAction(this);
    importAction->setShortcut(QKeySequence::Open);
    importAction->setShortcutContext(Qt::WindowShortcut);
    addAction(importAction);
    connect(importAction, &QAction::triggered, this, &WorkbenchWindow::requestImport);
    m_importButton->setToolTip(QStringLiteral("Import Statements (%1)")
                                   .arg(QKeySequence(QKeySequence::Open).toString(QKeySequence::NativeText)));
    m_clearButton = new QPushButton(QStringLiteral("Clear"), this);
    m_clearButton->setObjectName(QStringLiteral("clearButton"));
    auto *dateOrderLabel = new QLabel(QStringLiteral("CSV / PDF dates"), this);
    m_dateOrderPicker = new QComboBox(this);
    m_dateOrderPicker->setObjectName(QStringLiteral("dateOrderPicker"));
    m_dateOrderPicker->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    for (DateOrder order : allDateOrders)
        m_dateOrderPicker->addItem(qs(rawValue(order)));
    dateOrderLabel->setBuddy(m_dateOrderPicker);
    m_invertSwitch = new QCheckBox(QStringLiteral("Invert signed amounts on import"), this);
    m_invertSwitch->setObjectName(QStringLiteral("invertSwitch"));
    m_maskedSwitch = new QCheckBox(QStringLiteral("Redact for sharing"), this);
    m_maskedSwitch->setObjectName(QStringLiteral("maskedSwitch"));
    controls->addWidget(m_importButton);
    controls->addWidget(m_clearButton);
    controls->addWidget(dateOrderLabel);
    controls->addWidget(m_dateOrderPicker);
    controls->addWidget(m_invertSwitch);
    controls->addStretch(1);
    controls->addWidget(m_maskedSwitch);
    content->addLayout(controls);

    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("progress"));
    m_progress->setRange(0, 0);
    m_progress->setTextVisible(false);
    m_progress->setMaximumSize(120, 8);
    content->addWidget(m_progress);

    m_mainArea = new QStackedWidget(this);
    m_emptyState = buildEmptyState();
    m_split = new QSplitter(Qt::Horizontal, this);
    m_split->setObjectName(QStringLiteral("split"));
    m_split->setChildrenCollapsible(false);
    m_split->addWidget(buildStatementPane());
    m_split->addWidget(buildReviewPane());
    m_split->setStretchFactor(0, 1);
    m_split->setStretchFactor(1, 0);
    m_split->setSizes({1040 - 40 - 320, 320});
    m_mainArea->addWidget(m_emptyState);
    m_mainArea->addWidget(m_split);
    content->addWidget(m_mainArea, 1);

    m_statusLine = new QLabel(this);
    m_statusLine->setObjectName(QStringLiteral("statusLine"));
    m_statusLine->setFont(scaledFont(font(), 0.92));
    m_statusLine->setWordWrap(true);
    m_statusLine->setTextInteractionFlags(Qt::TextSelectableByMouse);
    setSecondary(m_statusLine);
    content->addWidget(m_statusLine);

    connectControls();
    m_bench->setChangeHandler([this] { refresh(); });
    refresh();
}

WorkbenchWindow::~WorkbenchWindow()
{
    // No redraw of a half-destroyed window if a last change arrives.
    m_bench->setChangeHandler(nullptr);
}

QWidget *WorkbenchWindow::buildEmptyState()
{
    auto *view = new QWidget(this);
    view->setObjectName(QStringLiteral("emptyState"));
    auto *layout = new QVBoxLayout(view);
    layout->addStretch(1);
    auto *icon = new QLabel(view);
    icon->setPixmap(documentSearchIcon(palette().color(QPalette::PlaceholderText), 48));
    icon->setAlignment(Qt::AlignCenter);
    auto *heading = new QLabel(QStringLiteral("Drop bank statements here"), view);
    heading->setFont(scaledFont(font(), 1.4, QFont::DemiBold));
    heading->setAlignment(Qt::AlignCenter);
#ifdef Q_OS_MACOS
    const QString where = QStringLiteral("Statements stay on this Mac.");
#else
    const QString where = QStringLiteral("Statements stay on this computer.");
#endif
    auto *description =
        new QLabel(QStringLiteral("Import CSV, MT940, BAI2 or a PDF with a text layer. ") + where, view);
    description->setObjectName(QStringLiteral("emptyStateDescription"));
    description->setAlignment(Qt::AlignCenter);
    description->setWordWrap(true);
    setSecondary(description);
    layout->addWidget(icon);
    layout->addWidget(heading);
    layout->addWidget(description);
    layout->addStretch(1);
    return view;
}

QWidget *WorkbenchWindow::buildStatementPane()
{
    auto *pane = new QWidget(this);
    pane->setObjectName(QStringLiteral("statementPane"));
    pane->setMinimumWidth(440);
    auto *layout = new QVBoxLayout(pane);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);

    layout->addWidget(pickerRow(pane, QStringLiteral("Statement"), m_statementPicker,
                                QStringLiteral("statementPicker")));

    m_rows = new RowTableModel(this);
    m_table = new QTableView(pane);
    m_table->setObjectName(QStringLiteral("rowTable"));
    m_table->setModel(m_rows);
    m_table->setSelectionMode(QAbstractItemView::NoSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSortingEnabled(false);
    m_table->setFocusPolicy(Qt::NoFocus);
    m_table->setWordWrap(false);
    m_table->verticalHeader()->hide();
    // Sizing rows or columns to their contents would visit every row of a large statement.
    m_table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_table->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    QHeaderView *header = m_table->horizontalHeader();
    header->setMinimumSectionSize(75);
    header->setSectionResizeMode(RowTableModel::dateColumn, QHeaderView::Interactive);
    header->setSectionResizeMode(RowTableModel::descriptionColumn, QHeaderView::Stretch);
    header->setSectionResizeMode(RowTableModel::amountColumn, QHeaderView::Interactive);
    header->resizeSection(RowTableModel::dateColumn, 98);
    header->resizeSection(RowTableModel::amountColumn, 98);
    header->setSectionsClickable(false);
    // The user may widen the dates, never narrow them below what a date needs.
    connect(header, &QHeaderView::sectionResized, this, [header](int section, int, int size) {
        if (section == RowTableModel::dateColumn && size < 88)
            header->resizeSection(section, 88);
    });
    layout->addWidget(m_table, 1);

    m_warningsGroup = new QWidget(pane);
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
    m_warningsToggle->setAutoRaise(true);
    m_warnings = new QStringListModel(this);
    auto *list = new QListView(m_warningsGroup);
    list->setObjectName(QStringLiteral("warningsList"));
    list->setModel(m_warnings);
    list->setFont(scaledFont(font(), 0.85));
    list->setUniformItemSizes(true);
    list->setSelectionMode(QAbstractItemView::NoSelection);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setFocusPolicy(Qt::NoFocus);
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    list->setFrameShape(QFrame::NoFrame);
    list->setAutoFillBackground(false);
    list->viewport()->setAutoFillBackground(false);
    m_warningsBody = list;
    m_warningsBody->setVisible(false);
    groupLayout->addWidget(m_warningsToggle);
    groupLayout->addWidget(m_warningsBody);
    connect(m_warningsToggle, &QToolButton::toggled, this, [this](bool open) {
        m_warningsToggle->setArrowType(open ? Qt::DownArrow : Qt::RightArrow);
        m_warningsBody->setVisible(open);
    });
    layout->addWidget(m_warningsGroup);
    return pane;
}

QWidget *WorkbenchWindow::buildReviewPane()
{
    m_reviewPane = new QScrollArea(this);
    m_reviewPane->setObjectName(QStringLiteral("reviewPane"));
    m_reviewPane->setMinimumWidth(300);
    m_reviewPane->setWidgetResizable(true);
    m_reviewPane->setFrameShape(QFrame::NoFrame);
    m_reviewPane->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_reviewPane->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    auto *body = new QWidget(m_reviewPane);
    auto *layout = new QVBoxLayout(body);
    layout->setContentsMargins(10, 0, 10, 10);
    layout->setSpacing(10);
    const QFont headline = scaledFont(font(), 1.1, QFont::DemiBold);
    const QFont caption = scaledFont(font(), 0.85);

    auto *reconciliationHeading = new QLabel(QStringLiteral("Reconciliation"), body);
    reconciliationHeading->setFont(headline);
    layout->addWidget(reconciliationHeading);
    layout->addWidget(fieldRow(body, QStringLiteral("Opening balance"), QStringLiteral("Opening balance"),
                               m_openingField, QStringLiteral("openingField")));
    layout->addWidget(fieldRow(body, QStringLiteral("Closing balance"), QStringLiteral("Closing balance"),
                               m_closingField, QStringLiteral("closingField")));
    m_balanceMessage = new QLabel(qs(std::string(WorkbenchText::balanceEntry)), body);
    m_balanceMessage->setObjectName(QStringLiteral("balanceMessage"));
    m_balanceMessage->setFont(caption);
    m_balanceMessage->setWordWrap(true);
    setTextColour(m_balanceMessage, orange);
    layout->addWidget(m_balanceMessage);

    m_reconciliationArea = new QWidget(body);
    m_reconciliationArea->setObjectName(QStringLiteral("reconciliationArea"));
    auto *reconciliationLayout = new QVBoxLayout(m_reconciliationArea);
    reconciliationLayout->setContentsMargins(0, 0, 0, 0);
    reconciliationLayout->setSpacing(4);
    m_creditsLine = new QLabel(m_reconciliationArea);
    m_creditsLine->setObjectName(QStringLiteral("creditsLine"));
    QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    fixed.setPointSizeF(scaledFont(font(), 0.92).pointSizeF());
    m_creditsLine->setFont(fixed);
    auto *verdictRow = new QHBoxLayout();
    verdictRow->setSpacing(6);
    m_verdictIcon = new QLabel(m_reconciliationArea);
    m_verdictText = new QLabel(m_reconciliationArea);
    m_verdictText->setObjectName(QStringLiteral("verdict"));
    m_verdictText->setWordWrap(true);
    verdictRow->addWidget(m_verdictIcon);
    verdictRow->addWidget(m_verdictText, 1);
    reconciliationLayout->addWidget(m_creditsLine);
    reconciliationLayout->addLayout(verdictRow);
    layout->addWidget(m_reconciliationArea);

    m_removeExactSwitch = new QCheckBox(QStringLiteral("Remove repeated bank references"), body);
    m_removeExactSwitch->setObjectName(QStringLiteral("removeExactSwitch"));
    m_removeUnreferencedSwitch = new QCheckBox(QStringLiteral("Remove matching rows without references"), body);
    m_removeUnreferencedSwitch->setObjectName(QStringLiteral("removeUnreferencedSwitch"));
    m_removeUnreferencedSwitch->setToolTip(
        QStringLiteral("Matching rows may be separate purchases. Verify the resulting balance."));
    m_skippedLine = new QLabel(body);
    m_skippedLine->setObjectName(QStringLiteral("skippedLine"));
    m_skippedLine->setFont(caption);
    setSecondary(m_skippedLine);
    layout->addWidget(m_removeExactSwitch);
    layout->addWidget(m_removeUnreferencedSwitch);
    layout->addWidget(m_skippedLine);

    auto *divider = new QFrame(body);
    divider->setFrameShape(QFrame::HLine);
    divider->setFrameShadow(QFrame::Sunken);
    layout->addWidget(divider);

    auto *exportHeading = new QLabel(QStringLiteral("Export"), body);
    exportHeading->setFont(headline);
    layout->addWidget(exportHeading);
    layout->addWidget(
        pickerRow(body, QStringLiteral("Format"), m_formatPicker, QStringLiteral("formatPicker"), true));
    for (ExportFormat format : allExportFormats)
        m_formatPicker->addItem(qs(rawValue(format)));
    m_accountTypeRow =
        pickerRow(body, QStringLiteral("Account type"), m_accountTypePicker, QStringLiteral("accountTypePicker"));
    for (BankAccountType type : allBankAccountTypes)
        m_accountTypePicker->addItem(accountTypeLabel(type));
    layout->addWidget(m_accountTypeRow);
    m_accountIDRow = fieldRow(body, QStringLiteral("Account ID"), QStringLiteral("Account ID"), m_accountIDField,
                              QStringLiteral("accountIDField"));
    m_bankIDRow = fieldRow(body, QStringLiteral("Bank ID / routing number"),
                           QStringLiteral("Bank ID / routing number"), m_bankIDField, QStringLiteral("bankIDField"));
    m_currencyRow = fieldRow(body, QStringLiteral("Currency"), QStringLiteral("Currency, e.g. USD"), m_currencyField,
                             QStringLiteral("currencyField"));
    m_bidRow = fieldRow(body, QStringLiteral("QuickBooks INTU.BID"), QStringLiteral("QuickBooks INTU.BID"),
                        m_bidField, QStringLiteral("bidField"));
    m_institutionRow = fieldRow(body, QStringLiteral("Institution name"), QStringLiteral("Institution name"),
                                m_institutionField, QStringLiteral("institutionField"));
    for (QWidget *row : {m_accountIDRow, m_bankIDRow, m_currencyRow, m_bidRow, m_institutionRow})
        layout->addWidget(row);
    m_sharingNote = new QLabel(
        QStringLiteral("Sharing mode replaces descriptions and account IDs and removes transaction references."),
        body);
    m_sharingNote->setObjectName(QStringLiteral("sharingNote"));
    m_sharingNote->setFont(caption);
    m_sharingNote->setWordWrap(true);
    setSecondary(m_sharingNote);
    layout->addWidget(m_sharingNote);
    m_exportButton = new QPushButton(QStringLiteral("&Export\u2026"), body);
    m_exportButton->setObjectName(QStringLiteral("exportButton"));
    m_exportButton->setDefault(true);
    m_exportButton->setFont(scaledFont(font(), 1.0, QFont::DemiBold));
    layout->addWidget(m_exportButton, 0, Qt::AlignLeft);
    layout->addStretch(1);

    m_reviewPane->setWidget(body);
    return m_reviewPane;
}

void WorkbenchWindow::connectControls()
{
    Workbench &bench = *m_bench;
    connect(m_importButton, &QPushButton::clicked, this, &WorkbenchWindow::requestImport);
    connect(m_clearButton, &QPushButton::clicked, this, [&bench] { bench.clearStatements(); });
    connect(m_dateOrderPicker, &QComboBox::currentIndexChanged, this, [&bench](int index) {
        if (index >= 0)
            bench.setDateOrder(allDateOrders[static_cast<std::size_t>(index)]);
    });
    connect(m_invertSwitch, &QCheckBox::toggled, this, [&bench](bool on) { bench.setInvert(on); });
    connect(m_maskedSwitch, &QCheckBox::toggled, this, [&bench](bool on) { bench.setMasked(on); });
    connect(m_statementPicker, &QComboBox::currentIndexChanged, this, [&bench](int index) {
        if (index >= 0)
            bench.setSelected(index);
    });
    connect(m_removeExactSwitch, &QCheckBox::toggled, this, [&bench](bool on) { bench.setRemoveExact(on); });
    connect(m_removeUnreferencedSwitch, &QCheckBox::toggled, this,
            [&bench](bool on) { bench.setRemoveUnreferenced(on); });
    connect(m_formatPicker, &QComboBox::currentIndexChanged, this, [&bench](int index) {
        if (index >= 0)
            bench.setFormat(allExportFormats[static_cast<std::size_t>(index)]);
    });
    connect(m_accountTypePicker, &QComboBox::currentIndexChanged, this, [&bench](int index) {
        if (index >= 0)
            bench.setAccountType(allBankAccountTypes[static_cast<std::size_t>(index)]);
    });
    const auto bindField = [this](QLineEdit *field, void (Workbench::*setter)(std::string)) {
        connect(field, &QLineEdit::textEdited, this,
                [this, setter](const QString &text) { ((*m_bench).*setter)(text.toStdString()); });
    };
    bindField(m_openingField, &Workbench::setOpening);
    bindField(m_closingField, &Workbench::setClosing);
    bindField(m_accountIDField, &Workbench::setAccountID);
    bindField(m_bankIDField, &Workbench::setBankID);
    bindField(m_currencyField, &Workbench::setCurrency);
    bindField(m_bidField, &Workbench::setBid);
    bindField(m_institutionField, &Workbench::setInstitution);
    connect(m_exportButton, &QPushButton::clicked, this, &WorkbenchWindow::exportShownStatement);
}

void WorkbenchWindow::requestImport()
{
    m_bench->requestImport();
    std::optional<std::vector<std::filesystem::path>> chosen = m_picker->pickFiles(this);
    m_bench->setImporting(false);
    if (chosen)
        m_bench->handlePickedFiles(chosen);
}

void WorkbenchWindow::exportShownStatement()
{
    // A large statement renders on a worker thread; meanwhile the view says it is exporting.
    auto *runner = findChild<QtExportRunner *>(QString(), Qt::FindDirectChildrenOnly);
    if (!runner) {
        runner = new QtExportRunner(this);
        m_bench->setExportRunner(*runner);
    }
    m_bench->exportShown(*m_saveDialog, *m_writer);
}

void WorkbenchWindow::refresh()
{
    const Workbench &bench = *m_bench;
    // The table takes the statement derived for this redraw, and the rest reads it there.
    m_rows->setStatement([&bench] { return bench.shownStatement(); });
    const std::optional<Statement> &shown = m_rows->statement();

    m_clearButton->setEnabled(bench.canClear());
    {
        const QSignalBlocker blockDates(m_dateOrderPicker), blockInvert(m_invertSwitch),
            blockMasked(m_maskedSwitch);
        m_dateOrderPicker->setCurrentIndex(bench.dateOrder() == DateOrder::monthFirst ? 0 : 1);
        m_invertSwitch->setChecked(bench.invert());
        m_maskedSwitch->setChecked(bench.masked());
    }
    m_progress->setVisible(bench.reading());
    m_statusLine->setText(qs(bench.status()));
    m_statusLine->setVisible(!bench.status().empty());
    m_mainArea->setCurrentWidget(shown ? static_cast<QWidget *>(m_split) : m_emptyState);

    {
        const QSignalBlocker block(m_statementPicker);
        QStringList titles;
        for (std::size_t i = 0; i < bench.statements().size(); ++i)
            titles << qs(bench.statementTitle(i));
        QStringList current;
        for (int i = 0; i < m_statementPicker->count(); ++i)
            current << m_statementPicker->itemText(i);
        if (titles != current) {
            m_statementPicker->clear();
            m_statementPicker->addItems(titles);
        }
        const bool valid = bench.selected() >= 0 && bench.selected() < static_cast<int64_t>(titles.size());
        m_statementPicker->setCurrentIndex(valid ? static_cast<int>(bench.selected()) : -1);
    }

    const bool entryInvalid = bench.balanceEntryInvalid(shown);
    const std::optional<Reconciliation> reconciliation = bench.reconciliation(shown);
    const std::size_t skipped = bench.skippedRowCount(shown);
    const bool exportable = Workbench::canExport(shown);

    if (shown && !shown->warnings.empty()) {
        m_warningsToggle->setText(QStringLiteral("Import warnings (%1)").arg(shown->warnings.size()));
        QStringList warnings;
        warnings.reserve(static_cast<qsizetype>(shown->warnings.size()));
        for (const std::string &warning : shown->warnings)
            warnings << qs(warning);
        if (m_warnings->stringList() != warnings) {
            m_warnings->setStringList(warnings);
            const int lineHeight = QFontMetrics(m_warningsBody->font()).height() + 2;
            m_warningsBody->setFixedHeight(std::min<int>(100, lineHeight * static_cast<int>(warnings.size()) + 6));
        }
        m_warningsGroup->setVisible(true);
    } else {
        m_warningsGroup->setVisible(false);
    }

    setFieldText(m_openingField, bench.opening());
    setFieldText(m_closingField, bench.closing());
    m_balanceMessage->setVisible(entryInvalid);
    m_reconciliationArea->setVisible(reconciliation.has_value());
    if (reconciliation) {
        m_creditsLine->setText(qs(Workbench::creditsLine(*reconciliation)));
        const Workbench::Verdict verdict = Workbench::verdict(*reconciliation);
        m_verdictText->setText(qs(Workbench::verdictText(*reconciliation)));
        const int iconSize = fontMetrics().height();
        switch (verdict) {
        case Workbench::Verdict::incomplete:
            m_verdictIcon->hide();
            m_verdictText->setFont(scaledFont(font(), 0.85));
            setSecondary(m_verdictText);
            break;
        case Workbench::Verdict::balanced:
            m_verdictIcon->setPixmap(circleIcon(green, true, iconSize));
            m_verdictIcon->show();
            m_verdictText->setFont(font());
            setTextColour(m_verdictText, green);
            break;
        case Workbench::Verdict::variance:
            m_verdictIcon->setPixmap(circleIcon(orange, false, iconSize));
            m_verdictIcon->show();
            m_verdictText->setFont(font());
            setTextColour(m_verdictText, orange);
            break;
        }
    }
    {
        const QSignalBlocker blockExact(m_removeExactSwitch), blockUnreferenced(m_removeUnreferencedSwitch);
        m_removeExactSwitch->setChecked(bench.removeExact());
        m_removeUnreferencedSwitch->setChecked(bench.removeUnreferenced());
    }
    m_skippedLine->setText(qs(Workbench::skippedRowText(skipped)));
    m_skippedLine->setVisible(skipped > 0);

    const bool qbo = bench.format() == ExportFormat::qboSGML || bench.format() == ExportFormat::qboXML;
    {
        const QSignalBlocker blockFormat(m_formatPicker), blockType(m_accountTypePicker);
        for (std::size_t i = 0; i < allExportFormats.size(); ++i) {
            if (allExportFormats[i] == bench.format())
                m_formatPicker->setCurrentIndex(static_cast<int>(i));
        }
        for (std::size_t i = 0; i < allBankAccountTypes.size(); ++i) {
            if (allBankAccountTypes[i] == bench.accountType())
                m_accountTypePicker->setCurrentIndex(static_cast<int>(i));
        }
    }
    setFieldText(m_accountIDField, bench.accountID());
    setFieldText(m_bankIDField, bench.bankID());
    setFieldText(m_currencyField, bench.currency());
    setFieldText(m_bidField, bench.bid());
    setFieldText(m_institutionField, bench.institution());
    m_accountTypeRow->setVisible(qbo);
    m_accountIDRow->setVisible(qbo && !bench.masked());
    m_bankIDRow->setVisible(qbo && bench.accountType() != BankAccountType::creditCard);
    m_currencyRow->setVisible(qbo);
    m_bidRow->setVisible(qbo);
    m_institutionRow->setVisible(qbo);
    m_sharingNote->setVisible(bench.masked());
    m_exportButton->setEnabled(exportable);
}

void WorkbenchWindow::dragEnterEvent(QDragEnterEvent *event)
{
    // Dragging over the window causes no reaction of the state; only local files are welcome.
    if (!localFiles(event->mimeData()).empty())
        event->acceptProposedAction();
    else
        event->ignore();
}

void WorkbenchWindow::dragMoveEvent(QDragMoveEvent *event)
{
    if (!localFiles(event->mimeData()).empty())
        event->acceptProposedAction();
    else
        event->ignore();
}

void WorkbenchWindow::dropEvent(QDropEvent *event)
{
    if (m_bench->handleDrop(localFiles(event->mimeData())))
        event->acceptProposedAction();
    else
        event->ignore();
}
