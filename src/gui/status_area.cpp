/*
 * Shows the status strip, hidden while the report is empty. It holds one summary line beside an
 * Open Folder button, and under them a short, scrolling list of detail lines, each coloured as an
 * error or as plain text. draw refills the strip from a FormRules::StatusReport and a folder.
 * setMappableFiles gives paths indexed like the detail rows: m_mappable[i] goes with row i, where
 * an empty path means that row has nothing to map. The Map Columns button appears only when the
 * current row has a path, and a click emits mapColumnsRequested with it.
 */
#include "gui/status_area.h"

#include <algorithm>

#include <QDesktopServices>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

#include "gui/palette_colours.h"
#include "gui/widget_style.h"

namespace {

// The number of detail lines shown before the list scrolls.
constexpr int visibleDetailLines = 4;

}  // namespace

StatusArea::StatusArea(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("statusArea"));
    // Maximum keeps the strip from growing taller than its size hint.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    m_summary = new QLabel(this);
    m_summary->setObjectName(QStringLiteral("statusLine"));
    // One line: a wrapping label asks the window for height as if it were narrow. A longer text
    // than the window is wide stays readable in the tooltip and by selecting it.
    m_summary->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    m_summary->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_summary->setAccessibleName(tr("Status"));
    m_details = new QListWidget(this);
    m_details->setObjectName(QStringLiteral("statusDetails"));
    m_details->setAccessibleName(tr("Files that could not be read"));
    m_details->setWordWrap(true);
    m_details->setSelectionMode(QAbstractItemView::SingleSelection);
    m_details->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_details->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_details->setResizeMode(QListView::Adjust);
    m_details->setFocusPolicy(Qt::TabFocus);
    m_mapButton = new QPushButton(tr("Map Columns\u2026"), this);
    m_mapButton->setObjectName(QStringLiteral("mapColumnsButton"));
    m_mapButton->setToolTip(tr("Say which column of the selected CSV file is which, and import it"));
    m_mapButton->setVisible(false);
    m_openFolder = new QPushButton(tr("Open Folder"), this);
    m_openFolder->setObjectName(QStringLiteral("openFolderButton"));
    m_openFolder->setToolTip(tr("Show the exported file's folder in the file manager"));
    // Opens the folder last passed to draw; draw hides the button when that folder is empty.
    connect(m_openFolder, &QPushButton::clicked, this,
            [this] { QDesktopServices::openUrl(QUrl::fromLocalFile(m_folder)); });
    auto *summaryRow = new QHBoxLayout();
    summaryRow->setContentsMargins(0, 0, 0, 0);
    summaryRow->addWidget(m_summary, 1);
    summaryRow->addWidget(m_openFolder);
    layout->addLayout(summaryRow);
    auto *detailsRow = new QHBoxLayout;
    detailsRow->addWidget(m_details, 1);
    detailsRow->addWidget(m_mapButton, 0, Qt::AlignTop);
    layout->addLayout(detailsRow);
    connect(m_details, &QListWidget::currentRowChanged, this, [this] { showMapButton(); });
    connect(m_mapButton, &QPushButton::clicked, this, [this] {
        // With no current row (-1), row 0 is used, the same as in showMapButton; if the first line
        // has a path, the button shows and maps that file.
        const int row = std::max(0, m_details->currentRow());
        if (row < static_cast<int>(m_mappable.size()) && !m_mappable[static_cast<std::size_t>(row)].empty())
            emit mapColumnsRequested(m_mappable[static_cast<std::size_t>(row)]);
    });
    setVisible(false);
}

void StatusArea::setMappableFiles(std::vector<std::filesystem::path> files)
{
    m_mappable = std::move(files);
    showMapButton();
}

void StatusArea::showMapButton()
{
    const int row = std::max(0, m_details->currentRow());
    // isVisibleTo(this) asks only whether the list is shown inside the strip, so the answer holds
    // even while the strip itself is hidden.
    m_mapButton->setVisible(m_details->isVisibleTo(this) && row < static_cast<int>(m_mappable.size()) &&
                            !m_mappable[static_cast<std::size_t>(row)].empty());
}

void StatusArea::draw(const FormRules::StatusReport &report, const QString &folder)
{
    // An empty report hides the strip, but its contents are still refreshed below.
    setVisible(!report.empty());
    m_folder = folder;
    m_openFolder->setVisible(!folder.isEmpty());
    const QPalette &colours = palette();
    m_summary->setText(QString::fromStdString(report.summary.text));
    m_summary->setToolTip(m_summary->text());
    WidgetStyle::setTextColour(m_summary, report.summary.error ? PaletteColours::error(colours)
                                                               : PaletteColours::secondary(colours));
    m_details->setVisible(!report.details.empty());
    bool same = m_details->count() == static_cast<int>(report.details.size());
    // Lines are compared by text alone; equal texts keep the list, its scroll position and its
    // current row.
    for (int i = 0; same && i < m_details->count(); ++i)
        same = m_details->item(i)->text() ==
               QString::fromStdString(report.details[static_cast<std::size_t>(i)].text);
    if (same)
        return;
    m_details->clear();
    const QColor error = PaletteColours::error(colours);
    const QColor neutral = colours.color(QPalette::Text);
    for (const FormRules::StatusLine &line : report.details) {
        auto *item = new QListWidgetItem(QString::fromStdString(line.text), m_details);
        item->setForeground(line.error ? error : neutral);
        item->setToolTip(item->text());
    }
    // A few lines, then the list scrolls: many failed files never push the table away.
    const int lineHeight = m_details->fontMetrics().height() + 4;
    const int lines = std::min<int>(visibleDetailLines, static_cast<int>(report.details.size()));
    // With an 18 px line height (font 14 + 4) and six details, four lines are shown: 72 px, plus
    // twice the frame width, plus 4.
    m_details->setFixedHeight(lines * lineHeight + 2 * m_details->frameWidth() + 4);
    if (m_details->count() > 0)
        m_details->setCurrentRow(0, QItemSelectionModel::NoUpdate);
}
