/*
 * Builds the pane that holds reconciliation, duplicate removal and export settings, and keeps it
 * in step with a Workbench. Edits flow one way. Controls call the Workbench's setters: text fields
 * only on textEdited, pickers and switches on their change signals. draw pulls the Workbench's
 * state and view back into every widget, blocking signals or relying on setText not emitting
 * textEdited, so redrawing never reaches a setter. Field problems passed to draw are shown per
 * field by mark, and focusField moves to the field a problem names. The Export button, and Enter
 * in any export field while Export is enabled, both emit exportRequested.
 */
#include "gui/review_pane.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "app/workbench.h"
#include "gui/export_choices.h"
#include "gui/palette_colours.h"
#include "gui/widget_style.h"

using WidgetStyle::scaledFont;
using WidgetStyle::setTextColour;

namespace {

QString qs(const std::string &text)
{
    // Copies the bytes of a std::string into a QString.
    return QString::fromStdString(text);
}

QString qs(std::string_view text)
{
    // Passes an explicit length because a string_view need not be null-terminated.
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Small icons drawn here, so the window looks the same on every desktop theme.
QPixmap circleIcon(const QColor &colour, bool check, int size)
{
    // Drawn at twice the size with a device pixel ratio of 2. A size of 16 gives a 32-pixel bitmap
    // that lays out as 16 and stays sharp on high-density screens.
    QPixmap pixmap(size * 2, size * 2);
    pixmap.setDevicePixelRatio(2);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // The stroke widens with the icon: size 16 gives 16 / 9 + 0.8 ≈ 2.6.
    QPen pen(colour, size / 9.0 + 0.8);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    painter.setPen(pen);
    const qreal s = size;
    // The ring is inset by 8% on each side so the round stroke is not clipped at the bitmap's
    // edge.
    painter.drawEllipse(QRectF(s * 0.08, s * 0.08, s * 0.84, s * 0.84));
    // check draws a tick; otherwise a vertical bar with a dot below it is drawn. draw uses the
    // tick for a balanced verdict and the other mark for a variance.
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

// A titled text field: the title above the field, the placeholder inside it.
QWidget *fieldRow(QWidget *parent, const QString &title, const QString &placeholder, QLineEdit *&field,
                  const QString &name)
{
    // field is an out-parameter: the new line edit is written into the caller's pointer. The names
    // given here (name + "Label" and name) are what mark later looks up.
    auto *row = new QWidget(parent);
    auto *layout = new QVBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    auto *label = new QLabel(title, row);
    label->setObjectName(name + QStringLiteral("Label"));
    label->setWordWrap(true);
    field = new QLineEdit(row);
    field->setPlaceholderText(placeholder);
    field->setObjectName(name);
    // The accessible name keeps the plain title, which mark uses as the base when it rewrites the
    // label.
    field->setAccessibleName(title);
    // Files dropped on a field go to the window's import, not into the text.
    field->setAcceptDrops(false);
    // The buddy lets a mnemonic in the title move focus to the field.
    label->setBuddy(field);
    layout->addWidget(label);
    layout->addWidget(field);
    return row;
}

// The line under a field that says what it is and what it accepts, or what must change.
QLabel *helpLine(QWidget *row, const QString &name, const std::string &text)
{
    // Appended to the row's existing layout, so the row must already have one. The name + "Help"
    // is what mark finds to replace the text.
    auto *help = new QLabel(QString::fromStdString(text), row);
    help->setObjectName(name + QStringLiteral("Help"));
    help->setWordWrap(true);
    help->setFont(scaledFont(row->font(), 0.85));
    row->layout()->addWidget(help);
    return help;
}

QString accountTypeLabel(BankAccountType type)
{
    // Lowercases the raw value and capitalises its first letter, so "CHECKING" or "checking" both
    // give "Checking"; an empty value stays empty.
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

QCheckBox *wrappingSwitch(QWidget *parent, const QString &text, const QString &name)
{
    auto *box = new QCheckBox(text, parent);
    box->setObjectName(name);
    // A switch text wider than the pane would be cut; the tooltip keeps it readable.
    box->setToolTip(text);
    // It gives way to the pane's width: the pane never scrolls sideways.
    box->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    return box;
}

}  // namespace

ReviewPane::ReviewPane(Workbench &bench, QWidget *parent) : QWidget(parent), m_bench(bench)
{
    setObjectName(QStringLiteral("reviewPane"));
    setMinimumWidth(300);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("reviewScroll"));
    // The body follows the area's width. With the horizontal bar off and the switches' Ignored
    // width policy, a long text never widens the body past the viewport.
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    // The area itself takes no focus: Tab goes to its fields, each of which shows focus.
    m_scroll->setFocusPolicy(Qt::NoFocus);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // buildBody parents its widgets to m_scroll, so it runs only after the area exists.
    m_scroll->setWidget(buildBody());
    layout->addWidget(m_scroll, 1);

    auto *divider = new QFrame(this);
    divider->setFrameShape(QFrame::HLine);
    divider->setFrameShadow(QFrame::Sunken);
    layout->addWidget(divider);
    auto *footer = new QWidget(this);
    footer->setObjectName(QStringLiteral("exportFooter"));
    auto *footerLayout = new QVBoxLayout(footer);
    footerLayout->setContentsMargins(10, 8, 10, 2);
    footerLayout->setSpacing(6);
    m_fieldsMessage = new QLabel(footer);
    m_fieldsMessage->setObjectName(QStringLiteral("fieldsMessage"));
    m_fieldsMessage->setWordWrap(true);
    // Holds either the reason export is blocked or a request to check marked fields; draw decides
    // which.
    m_fieldsMessage->setFont(scaledFont(font(), 0.9));
    // No mnemonic: Alt+E opens the Edit menu; Ctrl+E exports.
    m_exportButton = new QPushButton(tr("Export\u2026"), footer);
    m_exportButton->setToolTip(
        tr("Export (%1)").arg(QKeySequence(Qt::CTRL | Qt::Key_E).toString(QKeySequence::NativeText)));
    m_exportButton->setObjectName(QStringLiteral("exportButton"));
    m_exportButton->setAccessibleName(tr("Export"));
    m_exportButton->setDefault(true);
    m_exportButton->setFont(scaledFont(font(), 1.0, QFont::DemiBold));
    m_rememberSwitch = new QCheckBox(tr("Remember these settings for this account"), footer);
    m_rememberSwitch->setObjectName(QStringLiteral("rememberSwitch"));
    footerLayout->addWidget(m_fieldsMessage);
    footerLayout->addWidget(m_rememberSwitch);
    footerLayout->addWidget(m_exportButton, 0, Qt::AlignLeft);
    layout->addWidget(footer);

    // The connections need every widget made by buildBody and the footer, so they come last.
    connectControls();
}

QWidget *ReviewPane::buildBody()
{
    auto *body = new QWidget(m_scroll);
    body->setObjectName(QStringLiteral("reviewBody"));
    auto *layout = new QVBoxLayout(body);
    layout->setContentsMargins(10, 0, 10, 10);
    layout->setSpacing(10);
    const QFont headline = scaledFont(font(), 1.1, QFont::DemiBold);
    const QFont caption = scaledFont(font(), 0.9);

    auto *reconciliationHeading = new QLabel(tr("Reconciliation"), body);
    reconciliationHeading->setFont(headline);
    layout->addWidget(reconciliationHeading);
    // RangeControls and ExportChoiceControls draw themselves; draw calls their draw at its end.
    m_range = new RangeControls(m_bench, body);
    layout->addWidget(m_range);
    layout->addWidget(fieldRow(body, tr("Opening balance"), tr("Opening balance"), m_openingField,
                               QStringLiteral("openingField")));
    layout->addWidget(fieldRow(body, tr("Closing balance"), tr("Closing balance"), m_closingField,
                               QStringLiteral("closingField")));
    // draw shows this only while view.balanceEntryInvalid is set.
    m_balanceMessage = new QLabel(qs(std::string(WorkbenchText::balanceEntry)), body);
    m_balanceMessage->setObjectName(QStringLiteral("balanceMessage"));
    m_balanceMessage->setFont(caption);
    m_balanceMessage->setWordWrap(true);
    layout->addWidget(m_balanceMessage);

    m_reconciliationArea = new QWidget(body);
    m_reconciliationArea->setObjectName(QStringLiteral("reconciliationArea"));
    auto *reconciliationLayout = new QVBoxLayout(m_reconciliationArea);
    reconciliationLayout->setContentsMargins(0, 0, 0, 0);
    reconciliationLayout->setSpacing(4);
    m_creditsLine = new QLabel(m_reconciliationArea);
    m_creditsLine->setObjectName(QStringLiteral("creditsLine"));
    m_creditsLine->setWordWrap(true);
    QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    // A fixed-pitch font lines up the figures in the credits line, sized at 0.92 of the pane's
    // font.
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

    // Only toggled reaches the Workbench; draw sets both switches with signals blocked.
    m_removeExactSwitch =
        wrappingSwitch(body, tr("Remove repeated bank references"), QStringLiteral("removeExactSwitch"));
    m_removeUnreferencedSwitch = wrappingSwitch(body, tr("Remove matching rows without references"),
                                                QStringLiteral("removeUnreferencedSwitch"));
    m_removeUnreferencedSwitch->setToolTip(
        tr("Matching rows may be separate purchases. Verify the resulting balance."));
    m_skippedLine = new QLabel(body);
    m_skippedLine->setObjectName(QStringLiteral("skippedLine"));
    m_skippedLine->setFont(caption);
    layout->addWidget(m_removeExactSwitch);
    layout->addWidget(m_removeUnreferencedSwitch);
    layout->addWidget(m_skippedLine);
    // The ampersand gives the switch Alt+W.
    m_showRemovedSwitch = wrappingSwitch(body, tr("Sho&w removed rows"), QStringLiteral("showRemovedSwitch"));
    m_showRemovedSwitch->setToolTip(tr("List the rows that duplicate removal took out, and in sharing mode "
                                       "the texts that redaction takes out, greyed in the table. They are "
                                       "never exported."));
    layout->addWidget(m_showRemovedSwitch);

    auto *divider = new QFrame(body);
    divider->setFrameShape(QFrame::HLine);
    divider->setFrameShadow(QFrame::Sunken);
    layout->addWidget(divider);

    auto *exportHeading = new QLabel(tr("Export"), body);
    exportHeading->setFont(headline);
    layout->addWidget(exportHeading);
    // Alt+F belongs to the File menu; the format picker answers to Alt+O.
    layout->addWidget(
        WidgetStyle::pickerRow(body, tr("F&ormat"), m_formatPicker, QStringLiteral("formatPicker")));
    // Items are added in allExportFormats order, so a picker index maps directly to a format.
    for (ExportFormat format : allExportFormats)
        m_formatPicker->addItem(qs(rawValue(format)));
    // The open list shows every format name whole; closed, the picker shows enough of it.
    m_formatPicker->setMinimumContentsLength(14);
    m_accountTypeRow = WidgetStyle::pickerRow(body, tr("Account type"), m_accountTypePicker,
                                              QStringLiteral("accountTypePicker"));
    // Standing help only; mark is never called for the account type, so this text does not change.
    helpLine(m_accountTypeRow, QStringLiteral("accountTypePicker"),
             "Checking or Savings for a bank account, Creditcard for a card account.");
    // Same ordering rule as the formats: the index maps into allBankAccountTypes.
    for (BankAccountType type : allBankAccountTypes)
        m_accountTypePicker->addItem(tr(accountTypeLabel(type).toUtf8().constData()));
    layout->addWidget(m_accountTypeRow);
    m_accountIDRow = fieldRow(body, tr("Account ID"), tr("Account ID"), m_accountIDField,
                              QStringLiteral("accountIDField"));
    m_bankIDRow = fieldRow(body, tr("Bank ID / routing number"), tr("Bank ID / routing number"),
                           m_bankIDField, QStringLiteral("bankIDField"));
    m_currencyRow = fieldRow(body, tr("Currency"), tr("Currency, e.g. USD"), m_currencyField,
                             QStringLiteral("currencyField"));
    m_bidRow = fieldRow(body, tr("QuickBooks INTU.BID"), tr("QuickBooks INTU.BID"), m_bidField,
                        QStringLiteral("bidField"));
    m_institutionRow = fieldRow(body, tr("Institution name"), tr("Institution name"), m_institutionField,
                                QStringLiteral("institutionField"));
    for (QWidget *row : {m_accountIDRow, m_bankIDRow, m_currencyRow, m_bidRow, m_institutionRow})
        layout->addWidget(row);
    // Each QBO field gets its standing help line here; mark later swaps in a problem text or
    // restores this one.
    const std::pair<QLineEdit *, FormRules::QBOField> helped[] = {
        {m_accountIDField, FormRules::QBOField::accountID},
        {m_bankIDField, FormRules::QBOField::bankID},
        {m_currencyField, FormRules::QBOField::currency},
        {m_bidField, FormRules::QBOField::intubid},
        {m_institutionField, FormRules::QBOField::institution}};
    for (const auto &[field, which] : helped)
        helpLine(field->parentWidget(), field->objectName(), FormRules::fieldHelp(which));
    // The closing balance says nothing until a QBO export needs it.
    helpLine(m_closingField->parentWidget(), m_closingField->objectName(), "")->hide();
    m_choices = new ExportChoiceControls(m_bench, body);
    layout->addWidget(m_choices);
    m_sharingNote = new QLabel(
        QStringLiteral(
            "Sharing mode replaces descriptions and account IDs and removes transaction references."),
        body);
    m_sharingNote->setObjectName(QStringLiteral("sharingNote"));
    m_sharingNote->setFont(caption);
    m_sharingNote->setWordWrap(true);
    layout->addWidget(m_sharingNote);
    layout->addStretch(1);
    return body;
}

void ReviewPane::connectControls()
{
    // The lambdas capture the Workbench by reference; the pane holds it as m_bench for its own
    // lifetime.
    Workbench &bench = m_bench;
    connect(m_removeExactSwitch, &QCheckBox::toggled, this, [&bench](bool on) { bench.setRemoveExact(on); });
    connect(m_removeUnreferencedSwitch, &QCheckBox::toggled, this,
            [&bench](bool on) { bench.setRemoveUnreferenced(on); });
    connect(m_rememberSwitch, &QCheckBox::toggled, this, [&bench](bool on) { bench.setRemember(on); });
    connect(m_showRemovedSwitch, &QCheckBox::toggled, this, &ReviewPane::showRemovedChosen);
    // An index of -1 arrives when the picker has no current item, so it is ignored rather than
    // used to index the format array.
    connect(m_formatPicker, &QComboBox::currentIndexChanged, this, [&bench](int index) {
        if (index >= 0)
            bench.setFormat(allExportFormats[static_cast<std::size_t>(index)]);
    });
    connect(m_accountTypePicker, &QComboBox::currentIndexChanged, this, [&bench](int index) {
        if (index >= 0)
            bench.setAccountType(allBankAccountTypes[static_cast<std::size_t>(index)]);
    });
    // Binds a field to a Workbench setter through a member pointer. textEdited fires only on user
    // edits, not on setText, so draw writing the fields never calls the setters back.
    const auto bindField = [this](QLineEdit *field, void (Workbench::*setter)(std::string)) {
        connect(field, &QLineEdit::textEdited, this,
                [this, setter](const QString &text) { (m_bench.*setter)(text.toStdString()); });
    };
    bindField(m_openingField, &Workbench::setOpening);
    bindField(m_closingField, &Workbench::setClosing);
    bindField(m_accountIDField, &Workbench::setAccountID);
    bindField(m_bankIDField, &Workbench::setBankID);
    bindField(m_currencyField, &Workbench::setCurrency);
    bindField(m_bidField, &Workbench::setBid);
    bindField(m_institutionField, &Workbench::setInstitution);
    connect(m_exportButton, &QPushButton::clicked, this, &ReviewPane::exportRequested);
    // Enter in the export form presses its default button, Export….
    for (QLineEdit *field :
         {m_accountIDField, m_bankIDField, m_currencyField, m_bidField, m_institutionField})
        connect(field, &QLineEdit::returnPressed, this, [this] {
            // Enter emits only while Export is enabled, so it cannot export a statement the view
            // forbids.
            if (m_exportButton->isEnabled())
                emit exportRequested();
        });
}

// A red border and "check this field" appear only when the field has a problem and the export was
// refused. Before a refusal a problem shows only in the help line, in the warning colour. Without
// a problem the help line shows the field's standing help. The closing balance has no standing
// help, so its line stays hidden until it has a problem.
void ReviewPane::mark(QLineEdit *field, FormRules::QBOField which, const std::string *problem, bool refused)
{
    // Label and help are found by the names fieldRow and helpLine gave them. Either may be absent,
    // so each is tested before use.
    auto *label = field->parentWidget()->findChild<QLabel *>(field->objectName() + QStringLiteral("Label"));
    auto *help = field->parentWidget()->findChild<QLabel *>(field->objectName() + QStringLiteral("Help"));
    const QColor error = PaletteColours::error(palette());
    const QString base = field->accessibleName();
    const bool wrong = problem && refused;
    if (wrong) {
        field->setStyleSheet(
            QStringLiteral("QLineEdit { border: 2px solid %1; border-radius: 2px; padding: 1px; }")
                .arg(error.name()));
    } else if (!field->styleSheet().isEmpty()) {
        field->setStyleSheet(QString());
    }
    // The problem also becomes the field's accessible description, and it is cleared when the
    // problem goes.
    field->setAccessibleDescription(problem ? qs(*problem) : QString());
    if (label) {
        // Built from accessibleName each time, so marking repeatedly never stacks the suffix.
        label->setText(wrong ? base + tr(" \u2014 check this field") : base);
        if (wrong)
            setTextColour(label, error);
        else
            label->setPalette(QPalette());
    }
    if (help) {
        // The field's own words: what is wrong with it, else what it is.
        const bool closing = which == FormRules::QBOField::closingBalance;
        help->setText(problem ? qs(*problem) : closing ? QString() : qs(FormRules::fieldHelp(which)));
        help->setVisible(problem || !closing);
        setTextColour(help, wrong     ? error
                            : problem ? PaletteColours::warning(palette())
                                      : PaletteColours::secondary(palette()));
    }
}

void ReviewPane::focusField(FormRules::QBOField field)
{
    // Starts at the closing field, which is what closingBalance leaves in place.
    QLineEdit *target = m_closingField;
    switch (field) {
    case FormRules::QBOField::accountID:
        target = m_accountIDField;
        break;
    case FormRules::QBOField::bankID:
        target = m_bankIDField;
        break;
    case FormRules::QBOField::currency:
        target = m_currencyField;
        break;
    case FormRules::QBOField::intubid:
        target = m_bidField;
        break;
    case FormRules::QBOField::institution:
        target = m_institutionField;
        break;
    case FormRules::QBOField::closingBalance:
        break;
    }
    target->setFocus(Qt::OtherFocusReason);
    target->selectAll();
    // The target may be scrolled out of sight in the body, so the area scrolls to it.
    m_scroll->ensureWidgetVisible(target);
}

// Redraws every widget from the Workbench and its view. It can run any number of times: values are
// written with signals blocked or through setText, so no setter is reached.
void ReviewPane::draw(const std::vector<FormRules::FieldProblem> &problems, bool refused)
{
    const Workbench &bench = m_bench;
    const WorkbenchView &view = bench.view();
    const QPalette &colours = palette();
    const bool entryInvalid = view.balanceEntryInvalid;
    const std::optional<Reconciliation> &reconciliation = view.reconciliation;
    const std::size_t skipped = view.skippedRowCount;

    setFieldText(m_openingField, bench.opening());
    setFieldText(m_closingField, bench.closing());
    m_balanceMessage->setVisible(entryInvalid);
    setTextColour(m_balanceMessage, PaletteColours::warning(colours));
    m_reconciliationArea->setVisible(reconciliation.has_value());
    // The area and its texts appear only when the view has a reconciliation.
    if (reconciliation) {
        m_creditsLine->setText(qs(Workbench::creditsLine(*reconciliation)));
        m_verdictText->setText(qs(Workbench::verdictText(*reconciliation)));
        // The icon is as tall as a line of the pane's text.
        const int iconSize = fontMetrics().height();
        switch (Workbench::verdict(*reconciliation)) {
        // Incomplete: no icon, and the text is smaller and dimmed.
        case Workbench::Verdict::incomplete:
            m_verdictIcon->hide();
            m_verdictText->setFont(scaledFont(font(), 0.9));
            setTextColour(m_verdictText, PaletteColours::secondary(colours));
            break;
        case Workbench::Verdict::balanced:
            m_verdictIcon->setPixmap(circleIcon(PaletteColours::success(colours), true, iconSize));
            m_verdictIcon->show();
            m_verdictText->setFont(font());
            setTextColour(m_verdictText, PaletteColours::success(colours));
            break;
        case Workbench::Verdict::variance:
            m_verdictIcon->setPixmap(circleIcon(PaletteColours::warning(colours), false, iconSize));
            m_verdictIcon->show();
            m_verdictText->setFont(font());
            setTextColour(m_verdictText, PaletteColours::warning(colours));
            break;
        }
    }
    {
        // Blocked so restoring the checks does not call the Workbench setters back.
        const QSignalBlocker blockExact(m_removeExactSwitch), blockUnreferenced(m_removeUnreferencedSwitch);
        m_removeExactSwitch->setChecked(bench.removeExact());
        m_removeUnreferencedSwitch->setChecked(bench.removeUnreferenced());
    }
    {
        const QSignalBlocker blockRemember(m_rememberSwitch);
        m_rememberSwitch->setChecked(bench.remember());
    }
    m_skippedLine->setText(qs(Workbench::skippedRowText(skipped)));
    // Hidden when no rows were skipped.
    m_skippedLine->setVisible(skipped > 0);
    setTextColour(m_skippedLine, PaletteColours::secondary(colours));

    {
        const QSignalBlocker blockFormat(m_formatPicker), blockType(m_accountTypePicker);
        // Selects the index whose value equals the Workbench's; if none matches, the picker keeps
        // its previous index.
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
    // Each row is shown only when the view's form asks for that field.
    m_accountTypeRow->setVisible(view.form.accountType);
    m_accountIDRow->setVisible(view.form.accountID);
    m_bankIDRow->setVisible(view.form.bankID);
    m_currencyRow->setVisible(view.form.currency);
    m_bidRow->setVisible(view.form.bid);
    m_institutionRow->setVisible(view.form.institution);
    m_sharingNote->setVisible(view.form.sharingNote);
    setTextColour(m_sharingNote, PaletteColours::secondary(colours));

    // Gives the reason of the first problem for a field, or nullptr when it has none.
    const auto problem = [&problems](FormRules::QBOField field) -> const std::string * {
        for (const FormRules::FieldProblem &found : problems) {
            if (found.field == field)
                return &found.reason;
        }
        return nullptr;
    };
    const std::pair<QLineEdit *, FormRules::QBOField> fields[] = {
        {m_accountIDField, FormRules::QBOField::accountID},
        {m_bankIDField, FormRules::QBOField::bankID},
        {m_currencyField, FormRules::QBOField::currency},
        {m_bidField, FormRules::QBOField::intubid},
        {m_institutionField, FormRules::QBOField::institution},
        {m_closingField, FormRules::QBOField::closingBalance}};
    // The closing field is marked too, so its hidden help line appears once it has a problem.
    for (const auto &[field, which] : fields)
        mark(field, which, problem(which), refused);
    // A statement without rows says why Export is unavailable.
    const bool blocked = !view.exportBlocked.empty();
    // Shown when export is blocked, or after a refused export that left problems; the blocked
    // reason takes precedence in the text.
    m_fieldsMessage->setVisible(blocked || (refused && !problems.empty()));
    m_fieldsMessage->setText(blocked ? qs(view.exportBlocked) : tr("Check the marked fields."));
    setTextColour(m_fieldsMessage, PaletteColours::error(colours));
    m_exportButton->setEnabled(view.canExport);
    // The sub-controls are redrawn after the pane's own widgets.
    m_range->draw();
    m_choices->draw();
}
