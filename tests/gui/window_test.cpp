/*
 * Drives the workbench window and its dialogs through Qt Test under GoogleTest. Each test checks
 * that widgets, found by object name, follow the workbench state, and that the state follows what
 * is typed, clicked, dropped or pressed. Most tests build a WorkbenchWindow and load statements
 * either with finishImport or from files written to a ScratchFolder. Imports and exports finish
 * through the event loop, so tests wait on reading(), exporting() or lastExport() with
 * QTest::qWaitFor. CountingPicker and CountingSaveDialog are handed to the window's constructor as
 * its file picker and save dialog, and count each call. Tests that save profiles or remembered
 * settings set XDG_CONFIG_HOME first and unset it at their end.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QSplitter>
#include <QStackedWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
#include <QUrl>

#include "gui/map_columns_dialog.h"
#include "gui/profiles_dialog.h"
#include "gui/row_table_model.h"
#include "gui/translations.h"
#include "gui/workbench_window.h"
#include "import/csv/csv_profiles.h"
#include "support/scratch_folder.h"
#include "test_application.h"

namespace fs = std::filesystem;

namespace {

using TestGui::application;

// File picker that counts each call in a caller-owned int and returns a fixed answer. A test can
// then see whether a shortcut opened the picker and which files the window went on to read.
class CountingPicker : public FilePicker {
public:
    // opened is held by reference, so the int must outlive the picker; answer defaults to nullopt.
    explicit CountingPicker(int &opened, std::optional<std::vector<fs::path>> answer = std::nullopt)
        : m_opened(opened), m_answer(std::move(answer))
    {
    }
    std::optional<std::vector<fs::path>> pickFiles(QWidget *) override
    {
        ++m_opened;
        // The stored answer is returned by value, so every call yields the same files.
        return m_answer;
    }

private:
    int &m_opened;
    std::optional<std::vector<fs::path>> m_answer;
};

// Builds a two-row statement whose balances agree: 10000 + 5000 - 2000 = 13000 cents, so a fresh
// load reads as balanced. The warnings argument lets a test attach import warnings.
Statement sampleStatement(std::vector<std::string> warnings = {})
{
    return Statement{
        .account = "12345678",
        .opening = 10000,
        .closing = 13000,
        .rows = {BankRow("2024-03-01", "Salary", 5000, "R1"), BankRow("2024-03-02", "Shop", -2000, "R2")},
        .warnings = std::move(warnings)};
}

// The same two rows as sampleStatement in decimal form, for tests that go through a real CSV
// import. It has no account column.
const std::string sampleCsv = "Date,Description,Amount\n2024-03-01,Salary,50.00\n2024-03-02,Shop,-20.00\n";

// Imitates dragging local files onto the window by sending a drag-enter and then a drop event, as
// in a real drag. accepted reports whether the drop event was accepted; for an empty list the
// tests expect it to be false.
void dropFiles(QWidget &window, const std::vector<fs::path> &files, bool &accepted)
{
    // The mime data lives on the stack, which works because sendEvent delivers synchronously, so
    // both events are handled before it goes out of scope.
    QMimeData mime;
    QList<QUrl> urls;
    for (const fs::path &file : files)
        urls << QUrl::fromLocalFile(QString::fromStdString(file.string()));
    mime.setUrls(urls);
    QDragEnterEvent enter(QPoint(50, 50), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &enter);
    QDropEvent drop(QPointF(50, 50), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &drop);
    accepted = drop.isAccepted();
}

// Looks up a descendant by object name and type. A missing or differently typed widget records a
// non-fatal failure naming it and yields nullptr, so the test goes on and reports every missing
// name.
template <typename T> T *child(QWidget &window, const char *name)
{
    T *found = window.findChild<T *>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

// isVisibleTo asks whether the widget would be visible whenever the window is, independent of the
// window being on screen. A missing widget counts as not shown, after child() has already recorded
// the failure.
bool shown(QWidget &window, const char *name)
{
    QWidget *widget = child<QWidget>(window, name);
    return widget && widget->isVisibleTo(&window);
}

struct WindowTest : ::testing::Test {
    // Qt widgets need an application object, so every test makes sure it exists before building
    // any.
    void SetUp() override { application(); }
};

}  // namespace

TEST_F(WindowTest, RowModelKeepsTheModelContract)
{
    RowTableModel model;
    // The tester watches every signal the model emits from here on. In Fatal mode it aborts on the
    // first breach of the model contract, so setStatement, sort, setFilter and the reset to
    // nullopt are all checked as they happen.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    EXPECT_EQ(model.rowCount(), 0);
    model.setStatement(sampleStatement());
    ASSERT_EQ(model.rowCount(), 2);
    // Four columns: Date, Payee, Description and Amount. The sample rows carry no payee, so column
    // 1 stays empty.
    EXPECT_EQ(model.columnCount(), 4);
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), "Date");
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), "Payee");
    EXPECT_EQ(model.headerData(2, Qt::Horizontal).toString(), "Description");
    EXPECT_EQ(model.headerData(3, Qt::Horizontal).toString(), "Amount");
    EXPECT_EQ(model.data(model.index(1, 0)).toString(), "2024-03-02");
    EXPECT_EQ(model.data(model.index(1, 2)).toString(), "Shop");
    // Amount is shown as cents over 100 with two decimals, so -2000 becomes "-20.00", while
    // centsRole keeps the raw integer.
    EXPECT_EQ(model.data(model.index(1, 3)).toString(), "-20.00");
    EXPECT_EQ(model.data(model.index(1, 3), RowTableModel::centsRole).toLongLong(), -2000);
    EXPECT_TRUE(model.flags(model.index(0, 0)) & Qt::ItemIsSelectable);
    EXPECT_FALSE(model.flags(model.index(0, 0)) & Qt::ItemIsEditable);

    // Sorting and finding change the rows on screen, never the statement.
    model.sort(RowTableModel::amountColumn, Qt::AscendingOrder);
    // Ascending by amount puts Shop (-2000) ahead of Salary (5000). statementRowRole still reports
    // Shop's index 1 in the statement, and shown() keeps statement order, so index 0 there is
    // still Salary.
    EXPECT_EQ(model.data(model.index(0, 2)).toString(), "Shop");
    EXPECT_EQ(model.data(model.index(0, 0), RowTableModel::statementRowRole).toULongLong(), 1u);
    EXPECT_EQ(model.shown().description(0), "Salary");
    // "r1" keeps only Salary, whose reference is R1. Neither description contains "r1", so the
    // match ignores case and reaches the reference, which has no column of its own.
    model.setFilter("r1");
    ASSERT_EQ(model.rowCount(), 1);
    EXPECT_EQ(model.data(model.index(0, 2)).toString(), "Salary");
    model.setFilter("");
    // sort(-1) drops the sort column, bringing back statement order.
    model.sort(-1);
    EXPECT_EQ(model.data(model.index(0, 2)).toString(), "Salary");
    // rowsAsText takes statement row indices. With {1, 0, 1} the duplicate 1 appears once and the
    // lines come out in statement order. Each line is tab-separated, with the empty payee between
    // date and description.
    EXPECT_EQ(model.rowsAsText({1, 0, 1}), "2024-03-01\t\tSalary\t50.00\n2024-03-02\t\tShop\t-20.00\n");
    model.setStatement(std::nullopt);
    EXPECT_EQ(model.rowCount(), 0);
}

TEST_F(WindowTest, NewWindowShowsTheEmptyStateAndKeepsItsMinimumSizes)
{
    WorkbenchWindow window;
    window.show();
    EXPECT_EQ(window.windowTitle(), "Ostrel");
    // The starting size, on a screen with room for it.
    EXPECT_EQ(window.size(),
              QSize(1040, 715)
                  .boundedTo(QGuiApplication::primaryScreen()->availableGeometry().size() - QSize(16, 80))
                  .expandedTo(window.minimumSize()));
    // With nothing loaded the clear button is disabled and only the empty state is visible; the
    // split view, status line and progress bar wait for a read or a load.
    EXPECT_FALSE(child<QPushButton>(window, "clearButton")->isEnabled());
    EXPECT_TRUE(shown(window, "emptyState"));
    EXPECT_FALSE(shown(window, "split"));
    EXPECT_FALSE(shown(window, "statusLine"));
    EXPECT_FALSE(shown(window, "progress"));
    EXPECT_TRUE(
        child<QLabel>(window, "emptyStateDescription")
            ->text()
            .startsWith(
                "Import CSV, MT940, BAI2, camt, OFX or a PDF with a text layer. Statements stay on this "));

    // A 100 by 100 request is clamped to the window's minimum size, which must be at least 790 by
    // 500.
    window.resize(100, 100);
    EXPECT_GE(window.width(), 790);
    EXPECT_GE(window.height(), 500);
    // Loads one statement with a warning plus one file error, so the minimum sizes below are
    // measured with both panes and their messages present.
    window.workbench().finishImport(
        {sampleStatement({"CSV row 3: skipped."})},
        {{2, "/a/lloyds.csv", {ProblemCode::unsupportedExtension, "Unsupported file extension."}}});
    // Everything fits 1366x768 at 100 % and 1920x1080 at 200 %, title bar included.
    QApplication::processEvents();
    // The effective minimum is the larger of the set minimum and the layout's hint in each
    // direction; both must stay within 940 by 520.
    const QSize least = window.minimumSize().expandedTo(window.minimumSizeHint());
    EXPECT_LE(least.width(), 940);
    EXPECT_LE(least.height(), 520);
    EXPECT_GE(child<QWidget>(window, "statementPane")->minimumWidth(), 440);
    EXPECT_GE(child<QWidget>(window, "reviewPane")->minimumWidth(), 300);
    // Another event-loop turn lets the splitter hand out widths before the actual pane widths are
    // compared with their minimums.
    QApplication::processEvents();
    EXPECT_GE(child<QWidget>(window, "statementPane")->width(), 440);
    EXPECT_GE(child<QWidget>(window, "reviewPane")->width(), 300);
}

TEST_F(WindowTest, ShortcutOpensThePickerAndPickedFilesAreImported)
{
    // Declared before the window, so that it outlives any read the window started.
    const TestSupport::ScratchFolder folder("gui");
    int opened = 0;
    const fs::path file = folder.write("picked.csv", sampleCsv);
    // The picker answers with the one scratch file, so the Open shortcut leads straight to an
    // import.
    WorkbenchWindow window(std::make_unique<CountingPicker>(opened, std::vector<fs::path>{file}));
    window.show();
    // Window shortcuts fire only in the active window, so the test waits for activation before
    // pressing Open.
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QTest::keySequence(&window, QKeySequence::Open);
    EXPECT_EQ(opened, 1);
    // Right after the shortcut the import is still running: progress is shown and clear stays
    // disabled until it ends.
    EXPECT_TRUE(shown(window, "progress"));
    EXPECT_FALSE(child<QPushButton>(window, "clearButton")->isEnabled());
    // Allows up to 10 seconds for the import to finish through the event loop.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window.workbench().reading(); }, 10000));
    EXPECT_FALSE(shown(window, "progress"));
    EXPECT_EQ(child<QLabel>(window, "statusLine")->text(), "1 statement loaded");
    EXPECT_TRUE(shown(window, "split"));
    EXPECT_EQ(child<QTableView>(window, "rowTable")->model()->rowCount(), 2);
}

TEST_F(WindowTest, DropImportsLocalFilesAndQueuesThoseDroppedDuringAnImport)
{
    const TestSupport::ScratchFolder folder("gui");
    const fs::path file = folder.write("dropped.csv", sampleCsv);
    WorkbenchWindow window;
    window.show();
    bool accepted = false;
    // An empty URL list is refused.
    dropFiles(window, {}, accepted);
    EXPECT_FALSE(accepted);

    dropFiles(window, {file}, accepted);
    EXPECT_TRUE(accepted);
    // reading() is already true when dropFiles returns, since the import starts during the drop.
    ASSERT_TRUE(window.workbench().reading());
    // The result only arrives through the event loop, so the first import is still running:
    // this drop waits for it and is imported when it ends.
    const fs::path second = folder.write("second.csv", sampleCsv + "2024-03-03,Fee,-1.00\n");
    dropFiles(window, {second}, accepted);
    EXPECT_TRUE(accepted);

    ASSERT_TRUE(QTest::qWaitFor([&] { return !window.workbench().reading(); }, 10000));
    // Two statements after both imports: dropped.csv with 2 rows and second.csv with 3.
    EXPECT_EQ(window.workbench().statements().size(), 2u);
    // The first statement of the last import is shown, named by its file.
    EXPECT_EQ(child<QComboBox>(window, "statementPicker")->currentText(),
              "second.csv \u00B7 2024-03-01 to 2024-03-03 \u00B7 3 rows");
    // A file open already is not added again, and the status says so.
    dropFiles(window, {file}, accepted);
    EXPECT_TRUE(accepted);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window.workbench().reading(); }, 10000));
    EXPECT_EQ(window.workbench().statements().size(), 2u);
    // The status line gives the count of loaded statements and of files skipped as already open,
    // joined by a middle dot.
    EXPECT_EQ(child<QLabel>(window, "statusLine")->text(), "2 statements loaded \u00B7 1 file open already");
}

TEST_F(WindowTest, ReviewPaneFollowsTheState)
{
    WorkbenchWindow window;
    window.show();
    Workbench &bench = window.workbench();
    // Two warnings, so the toggle below reads (2); there are no import errors.
    bench.finishImport({sampleStatement({"CSV row 3: skipped.", "CSV row 4: skipped."})}, {});

    EXPECT_EQ(child<QComboBox>(window, "statementPicker")->currentText(),
              "12345678 \u00B7 2024-03-01 to 2024-03-02 \u00B7 2 rows");
    // The opening field shows 10000 cents as 100.00.
    EXPECT_EQ(child<QLineEdit>(window, "openingField")->text(), "100.00");
    // Credits and debits are summed separately from the rows, 5000 and 2000 cents, each shown as a
    // positive amount.
    EXPECT_EQ(child<QLabel>(window, "creditsLine")->text(), "Credits 50.00 \u00B7 Debits 20.00");
    // Balanced because 100.00 + 50.00 - 20.00 equals the closing 130.00.
    EXPECT_EQ(child<QLabel>(window, "verdict")->text(), "Balanced");
    EXPECT_FALSE(shown(window, "balanceMessage"));
    EXPECT_FALSE(shown(window, "skippedLine"));
    EXPECT_TRUE(child<QPushButton>(window, "exportButton")->isEnabled());

    // The warnings group starts collapsed and opens to one line per warning.
    EXPECT_TRUE(shown(window, "warningsGroup"));
    auto *toggle = child<QToolButton>(window, "warningsToggle");
    EXPECT_EQ(toggle->text(), "Import warnings (2)");
    EXPECT_FALSE(shown(window, "warningsList"));
    toggle->click();
    EXPECT_TRUE(shown(window, "warningsList"));

    // Typing reaches the state and the verdict at once.
    auto *closing = child<QLineEdit>(window, "closingField");
    closing->selectAll();
    // selectAll followed by typing replaces the field. A closing of 120.00 against the computed
    // 130.00 gives the 10.00 variance.
    QTest::keyClicks(closing, "120.00");
    EXPECT_EQ(bench.closing(), "120.00");
    EXPECT_EQ(child<QLabel>(window, "verdict")->text(), "Variance 10.00");
    // Appending 5 leaves "120.005", which must count as no usable balance: the message shows and
    // the verdict asks for both balances.
    QTest::keyClicks(closing, "5");
    EXPECT_TRUE(shown(window, "balanceMessage"));
    EXPECT_EQ(child<QLabel>(window, "verdict")->text(), "Enter both balances to verify the statement.");

    // Export form: a CSV format hides every QBO field, sharing mode hides the account ID.
    const char *qboRows[] = {"accountTypePicker", "accountIDField", "bankIDField",
                             "currencyField",     "bidField",       "institutionField"};
    // With the default format every row in qboRows is visible and the sharing note is hidden.
    for (const char *name : qboRows)
        EXPECT_TRUE(shown(window, name)) << name;
    EXPECT_FALSE(shown(window, "sharingNote"));
    // Index 3 of the format picker must map to ExportFormat::excel; the picker writes straight
    // through to the workbench.
    child<QComboBox>(window, "formatPicker")->setCurrentIndex(3);
    EXPECT_EQ(bench.format(), ExportFormat::excel);
    for (const char *name : qboRows)
        EXPECT_FALSE(shown(window, name)) << name;
    child<QComboBox>(window, "formatPicker")->setCurrentIndex(0);
    // Back at format index 0, account type index 2 is shown as Creditcard, which hides the bank ID
    // row.
    child<QComboBox>(window, "accountTypePicker")->setCurrentIndex(2);
    EXPECT_EQ(child<QComboBox>(window, "accountTypePicker")->currentText(), "Creditcard");
    EXPECT_FALSE(shown(window, "bankIDField"));
    // The masked switch turns on sharing mode. The account ID row hides and the note appears. The
    // picker label replaces the account number with "Statement 1", and the table no longer shows
    // the plain description.
    child<QCheckBox>(window, "maskedSwitch")->click();
    EXPECT_TRUE(bench.masked());
    EXPECT_FALSE(shown(window, "accountIDField"));
    EXPECT_TRUE(shown(window, "sharingNote"));
    EXPECT_EQ(child<QComboBox>(window, "statementPicker")->currentText(),
              "Statement 1 \u00B7 2024-03-01 to 2024-03-02 \u00B7 2 rows");
    auto *table = child<QTableView>(window, "rowTable");
    EXPECT_NE(table->model()->data(table->model()->index(0, 2)).toString(), "Salary");

    // Clear empties the window again, once the typed balance may go; the switches keep their
    // values.
    int asked = 0;
    // The callback counts each question and always answers yes.
    window.setDiscardQuestion([&asked](const QString &) { return ++asked > 0; });
    // Clear asks once, because a closing balance was typed.
    child<QPushButton>(window, "clearButton")->click();
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(shown(window, "split"));
    EXPECT_FALSE(shown(window, "statusLine"));
    EXPECT_TRUE(child<QCheckBox>(window, "maskedSwitch")->isChecked());
}

// The marks follow the refusal the status line shows, not its text: another outcome there
// takes them away.
TEST_F(WindowTest, QBOSettingsRefusalMarksTheFieldsWhileItIsShown)
{
    WorkbenchWindow window;
    window.show();
    Workbench &bench = window.workbench();
    bench.finishImport({sampleStatement({})}, {});
    bench.setFormat(ExportFormat::qboSGML);
    // Emptying the bid makes the settings invalid, so the export below is refused rather than
    // written.
    bench.setBid("");
    EXPECT_FALSE(shown(window, "fieldsMessage"));
    window.exportShownStatement();
    // The export finishes through the event loop, so the refusal is seen only once exporting()
    // turns false.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !bench.exporting(); }, 10000));
    EXPECT_EQ(bench.statusKind(), StatusKind::exportSettingsInvalid);
    EXPECT_TRUE(shown(window, "fieldsMessage"));

    // A fresh import sets the status to imported, which removes the marks even though the bid is
    // still empty.
    bench.finishImport({sampleStatement({})}, {});
    EXPECT_EQ(bench.statusKind(), StatusKind::imported);
    EXPECT_FALSE(shown(window, "fieldsMessage"));
}

TEST_F(WindowTest, TypingKeepsTheTableWhereItWasScrolled)
{
    WorkbenchWindow window;
    window.show();
    Statement statement = sampleStatement();
    // 2000 extra rows with amounts of 1 to 2000 cents make the table long enough to scroll. With
    // the two sample rows the model holds 2002.
    for (int i = 0; i < 2000; ++i)
        statement.rows.push_back(
            BankRow("2024-03-03", "Row " + std::to_string(i), i + 1, "X" + std::to_string(i)));
    window.workbench().finishImport({statement}, {});
    QApplication::processEvents();
    auto *table = child<QTableView>(window, "rowTable");
    // Putting row 1500 at the top gives a nonzero scroll position to compare against after typing.
    table->scrollTo(table->model()->index(1500, 0), QAbstractItemView::PositionAtTop);
    const int scrolled = table->verticalScrollBar()->value();
    ASSERT_GT(scrolled, 0);
    // Typing a closing balance changes the verdict; the table must keep the same scroll value and
    // all 2002 rows.
    QTest::keyClicks(child<QLineEdit>(window, "closingField"), "1");
    QApplication::processEvents();
    EXPECT_EQ(table->verticalScrollBar()->value(), scrolled);
    EXPECT_EQ(table->model()->rowCount(), 2002);
}

// Save dialog that never chooses a location: it counts openings and records the suggested file
// name, so an export stops at the dialog and nothing is written.
class CountingSaveDialog : public SaveDialog {
public:
    std::optional<fs::path> chooseLocation(const std::string &name, std::string_view) override
    {
        ++opened;
        lastName = name;
        return std::nullopt;
    }
    int opened = 0;
    std::string lastName;
};

// Keys that would lose work or be taken by a text field do what the window promises.
TEST_F(WindowTest, KeyboardExportsClosesFindsAndClearsSafely)
{
    auto dialog = std::make_unique<CountingSaveDialog>();
    CountingSaveDialog &saves = *dialog;
    WorkbenchWindow window(nullptr, std::move(dialog));
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    Workbench &bench = window.workbench();
    Statement second = sampleStatement();
    second.account = "87654321";
    // Two statements for different accounts, so the one left after closing can be told apart by
    // account.
    bench.finishImport({sampleStatement(), second}, {});
    bench.setFormat(ExportFormat::excel);
    // Waits up to 5 seconds for any export to finish, then returns how many times the save dialog
    // opened, whatever the wait gave.
    const auto exported = [&] {
        QTest::qWaitFor([&] { return !bench.exporting(); }, 5000);
        return saves.opened;
    };

    // Ctrl+E inside a text field exports rather than moving to the end of the line.
    auto *closing = child<QLineEdit>(window, "closingField");
    closing->setFocus();
    // Ctrl+E is pressed with focus in the closing field.
    QTest::keyClick(closing, Qt::Key_E, Qt::ControlModifier);
    EXPECT_EQ(exported(), 1);
    // Enter in the export form exports.
    bench.setFormat(ExportFormat::qboSGML);
    auto *account = child<QLineEdit>(window, "accountIDField");
    account->setFocus();
    // Return in the account field must start an export that is refused as exportSettingsInvalid,
    // which fills the per-field help labels.
    QTest::keyClick(account, Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !bench.exporting(); }, 5000));
    EXPECT_EQ(bench.statusKind(), StatusKind::exportSettingsInvalid);
    // The refusal names each wrong field in its own words.
    EXPECT_EQ(child<QLabel>(window, "bidFieldHelp")->text(),
              "Enter the 4 or 5 digit code QuickBooks gives this bank.");
    // The account ID help is compared with FormRules::fieldHelp, so label and rule share one
    // wording.
    EXPECT_EQ(child<QLabel>(window, "accountIDFieldHelp")->text(),
              QString::fromStdString(FormRules::fieldHelp(FormRules::QBOField::accountID)));

    // Escape empties the find field.
    auto *find = child<QLineEdit>(window, "findField");
    find->setFocus();
    QTest::keyClicks(find, "Shop");
    QTest::keyClick(find, Qt::Key_Escape);
    EXPECT_TRUE(find->text().isEmpty());

    // Delete in the statement picker closes the statement it shows.
    auto *picker = child<QComboBox>(window, "statementPicker");
    picker->setFocus();
    // Delete closes the statement shown, the first one; the second, with account 87654321,
    // remains.
    QTest::keyClick(picker, Qt::Key_Delete);
    ASSERT_EQ(bench.statements().size(), 1u);
    EXPECT_EQ(bench.statements()[0].account, "87654321");

    // Clear asks first when typed balances would be lost, and a no keeps everything.
    QStringList asked;
    bool answer = false;
    window.setDiscardQuestion([&](const QString &question) {
        asked << question;
        return answer;
    });
    // With no balance typed, clear empties everything without asking.
    child<QPushButton>(window, "clearButton")->click();
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_TRUE(bench.statements().empty());
    bench.finishImport({sampleStatement()}, {});
    closing->selectAll();
    // The closing field now holds a typed 1, so clear asks, and the false answer keeps the
    // statement.
    QTest::keyClicks(closing, "1");
    child<QPushButton>(window, "clearButton")->click();
    EXPECT_EQ(asked.size(), 1);
    EXPECT_EQ(bench.statements().size(), 1u);
    // Closing the window asks the same question and is refused, so close() returns false.
    EXPECT_FALSE(window.close());
    EXPECT_EQ(asked.size(), 2);
    answer = true;
    // Now that the answer is yes, clear goes ahead.
    child<QPushButton>(window, "clearButton")->click();
    EXPECT_TRUE(bench.statements().empty());
}

// The columns fit a narrow table: Payee gives way so that Amount stays in view.
TEST_F(WindowTest, AmountStaysInViewInANarrowTable)
{
    WorkbenchWindow window;
    window.resize(790, 500);
    window.show();
    window.workbench().finishImport({sampleStatement()}, {});
    QApplication::processEvents();
    auto *table = child<QTableView>(window, "rowTable");
    // The right edge of the Amount section in viewport coordinates is its left position after any
    // scroll plus its width. It must not pass the viewport width, and no horizontal scroll bar may
    // show.
    const int right = table->horizontalHeader()->sectionViewportPosition(RowTableModel::amountColumn) +
                      table->horizontalHeader()->sectionSize(RowTableModel::amountColumn);
    EXPECT_LE(right, table->viewport()->width());
    EXPECT_FALSE(table->horizontalScrollBar()->isVisible());
}

// At the smallest size the right pane's fields fit its width in every format: nothing is cut
// at its right edge, since the pane never scrolls sideways.
TEST_F(WindowTest, ReviewPaneFitsItsWidthInEveryFormat)
{
    WorkbenchWindow window;
    window.resize(790, 500);
    window.show();
    window.workbench().finishImport({sampleStatement()}, {});
    auto *scroll = child<QScrollArea>(window, "reviewScroll");
    // Each format changes which rows the pane shows. After the layout settles, the scrolled widget
    // must be no wider than the viewport; rawValue names the format in a failure.
    for (ExportFormat format : allExportFormats) {
        window.workbench().setFormat(format);
        QApplication::processEvents();
        EXPECT_LE(scroll->widget()->width(), scroll->viewport()->width()) << rawValue(format);
    }
}

// Two-argument setColor sets a role for every color group; the last three calls then override only
// the Disabled group.
QPalette darkPalette()
{
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(0x2b, 0x2b, 0x2b));
    dark.setColor(QPalette::WindowText, QColor(0xe8, 0xe8, 0xe8));
    dark.setColor(QPalette::Base, QColor(0x1e, 0x1e, 0x1e));
    dark.setColor(QPalette::AlternateBase, QColor(0x33, 0x33, 0x33));
    dark.setColor(QPalette::Text, QColor(0xe8, 0xe8, 0xe8));
    dark.setColor(QPalette::PlaceholderText, QColor(0x80, 0x80, 0x80));
    dark.setColor(QPalette::Button, QColor(0x3a, 0x3a, 0x3a));
    dark.setColor(QPalette::ButtonText, QColor(0xe8, 0xe8, 0xe8));
    dark.setColor(QPalette::Highlight, QColor(0x3d, 0x8e, 0xc9));
    dark.setColor(QPalette::HighlightedText, Qt::white);
    dark.setColor(QPalette::ToolTipBase, QColor(0x3a, 0x3a, 0x3a));
    dark.setColor(QPalette::ToolTipText, QColor(0xe8, 0xe8, 0xe8));
    dark.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0x80, 0x80, 0x80));
    dark.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0x80, 0x80, 0x80));
    dark.setColor(QPalette::Disabled, QPalette::Text, QColor(0x80, 0x80, 0x80));
    return dark;
}

// Renders the window to PNG files when OSTREL_SCREENSHOT_DIR names a folder, at the starting
// and the minimum size in a light and a dark palette; see scripts/render-screenshots.sh.
TEST_F(WindowTest, RendersScreenshots)
{
    // Without the variable the test is skipped, so ordinary runs write no files.
    const char *folder = std::getenv("OSTREL_SCREENSHOT_DIR");
    if (!folder)
        GTEST_SKIP() << "OSTREL_SCREENSHOT_DIR is not set";
    const QDir target(QString::fromLocal8Bit(folder));
    // In the system's language, as the program shows itself (LANG=de_DE.UTF-8 renders German).
    installTranslations(application());

    // A statement of a few weeks with one unreadable row, and files that cannot be read.
    std::string csv = "Date,Description,Amount,Reference\n";
    // 28 days of card payments; days 3, 10, 17 and 24 get a long description instead.
    for (int day = 1; day <= 28; ++day) {
        const std::string date = "2024-03-" + std::string(day < 10 ? "0" : "") + std::to_string(day);
        const std::string what =
            day % 7 == 3
                ? "Direct debit NORTHERN ELECTRICITY SUPPLY COMPANY LTD customer reference 99812 March"
                : "Card payment " + std::to_string(day);
        // Each amount is an integer part plus a two-digit fraction. Day 1 gives -137/100 = -1 and
        // 11, so "-1.11"; day 28 gives -3836/100 = -38 and 38, so "-38.38". The fraction 10 + day
        // always has two digits.
        csv += date + "," + what + "," + std::to_string(-137 * day / 100) + "." + std::to_string(10 + day) +
               ",C" + std::to_string(day) + "\n";
    }
    // A salary line ends the month; the last line's date, February 30, does not exist.
    csv += "2024-03-31,Salary,2450.00,S1\n2024-02-30,Broken date,1.00,B1\n";
    const TestSupport::ScratchFolder scratch("gui");
    std::vector<fs::path> files{scratch.write("march.csv", csv)};
    // Five more files with various extensions, one name holding a space and parentheses, each with
    // text that is no statement.
    for (const char *name : {"lloyds.csv", "notes.docx", "february.sta", "export (2).csv", "scan.pdf"})
        files.push_back(scratch.write(name, "Not a statement\n"));

    // The starting palette is kept so it can be restored at the end and later tests run in it.
    const QPalette light = QApplication::palette();
    const std::pair<const char *, QPalette> palettes[] = {{"light", light}, {"dark", darkPalette()}};
    const std::pair<const char *, QSize> sizes[] = {{"1040x715", QSize(1040, 715)},
                                                    {"830x600", QSize(830, 600)}};
    for (const auto &[paletteName, palette] : palettes) {
        QApplication::setPalette(palette);
        for (const auto &[sizeName, size] : sizes) {
            // Saves the window as scene-size-palette.png in the target folder, for example
            // empty-1040x715-light.png.
            const auto save = [&](QWidget &window, const char *scene) {
                // A layout changed by this redraw settles in the next turns of the event loop.
                QApplication::processEvents();
                // activate() applies any pending layout between the two event-loop turns.
                window.layout()->activate();
                QApplication::processEvents();
                const QString name = QStringLiteral("%1-%2-%3.png").arg(scene, sizeName, paletteName);
                ASSERT_TRUE(window.grab().save(target.filePath(name))) << name.toStdString();
            };
            WorkbenchWindow window;
            window.resize(size);
            window.show();
            save(window, "empty");

            bool accepted = false;
            // The drop starts a read that is still running when the reading scene is saved.
            dropFiles(window, files, accepted);
            save(window, "reading");
            ASSERT_TRUE(QTest::qWaitFor([&] { return !window.workbench().reading(); }, 10000));
            // Opens the warnings list, so the loaded scene shows it expanded.
            window.findChild<QToolButton *>("warningsToggle")->click();
            save(window, "loaded");

            // A QBO export with settings missing marks the fields beside the message.
            window.exportShownStatement();
            ASSERT_TRUE(QTest::qWaitFor([&] { return !window.workbench().exporting(); }, 10000));
            save(window, "qbo-fields");

            // The last scene shows sharing mode with the QBO XML format.
            window.workbench().setMasked(true);
            window.workbench().setFormat(ExportFormat::qboXML);
            save(window, "sharing");
        }
    }
    QApplication::setPalette(light);
}

TEST_F(WindowTest, RangeCombineAndSplitReachTheState)
{
    WorkbenchWindow window;
    window.show();
    Workbench &bench = window.workbench();
    // April opens at 13000, March's closing, and ends at 12000 after the -1000 rent, so combining
    // the two still balances.
    Statement april{.account = "12345678",
                    .opening = 13000,
                    .closing = 12000,
                    .rows = {BankRow("2024-04-01", "Rent", -1000, "R3")}};
    bench.finishImport({sampleStatement(), april}, {});

    // From and To cut the table; a date still being typed shows the hint and stops the export.
    auto *from = child<QLineEdit>(window, "rangeFromField");
    // From 2024-03-02 leaves only the Shop row.
    QTest::keyClicks(from, "2024-03-02");
    EXPECT_EQ(bench.rangeFrom(), "2024-03-02");
    auto *table = child<QTableView>(window, "rowTable");
    EXPECT_EQ(table->model()->rowCount(), 1);
    EXPECT_EQ(child<QLabel>(window, "verdict")->text(), "Balanced");
    // Backspace leaves "2024-03-0", an incomplete date.
    QTest::keyClick(from, Qt::Key_Backspace);
    EXPECT_TRUE(shown(window, "rangeMessage"));
    EXPECT_FALSE(child<QPushButton>(window, "exportButton")->isEnabled());
    from->clear();
    // A lone space after clearing must count as no date, which hides the hint.
    QTest::keyClicks(from, " ");
    EXPECT_FALSE(shown(window, "rangeMessage"));

    // The combine switch beside the picker joins the account's two statements.
    child<QCheckBox>(window, "combineSwitch")->click();
    EXPECT_TRUE(bench.combine());
    EXPECT_EQ(table->model()->rowCount(), 3);
    EXPECT_EQ(child<QLabel>(window, "verdict")->text(), "Balanced");

    // QuickBooks Online sets 350 KB; the split choice sets rows or kilobytes.
    auto *online = child<QCheckBox>(window, "quickBooksOnlineSwitch");
    EXPECT_TRUE(online->isVisibleTo(&window));
    // Ticking the online switch sets the preset byte limit. Unticking it, then ticking splitSwitch
    // with 2 in splitAmount, sets a limit of 2 rows instead.
    online->click();
    EXPECT_EQ(bench.splitLimit(), (SplitLimit{.bytes = quickBooksOnlineBytes}));
    online->click();
    child<QSpinBox>(window, "splitAmount")->setValue(2);
    child<QCheckBox>(window, "splitSwitch")->click();
    EXPECT_EQ(bench.splitLimit(), (SplitLimit{.rows = 2}));

    // The new formats in the picker, with their own choices.
    auto *formats = child<QComboBox>(window, "formatPicker");
    // QIF is picked by text rather than index. It shows its date form and encoding pickers and
    // hides the online switch.
    formats->setCurrentIndex(formats->findText("QIF"));
    EXPECT_EQ(bench.format(), ExportFormat::qif);
    EXPECT_TRUE(shown(window, "dateFormPicker"));
    EXPECT_TRUE(shown(window, "encodingPicker"));
    EXPECT_FALSE(online->isVisibleTo(&window));
    // Index 1 of each picker must mean Windows-1252 and day-first dates.
    child<QComboBox>(window, "encodingPicker")->setCurrentIndex(1);
    child<QComboBox>(window, "dateFormPicker")->setCurrentIndex(1);
    EXPECT_TRUE(bench.windows1252());
    EXPECT_EQ(bench.dateForm(), DateForm::dayFirst);
}

// A file no automatic reading takes is mapped once, saved as a profile, and the same bank's
// next file imports by itself in a window started afterwards.
TEST_F(WindowTest, MappedColumnsSavedAsProfileReadTheBanksNextFile)
{
    const TestSupport::ScratchFolder folder("gui-profiles");
    ::setenv("XDG_CONFIG_HOME", folder.path().c_str(), 1);
    // Semicolon-separated, with comma decimals and dot grouping; the test expects automatic
    // reading to refuse this header.
    const std::string header = "Wann;Was;Wieviel\n";
    const fs::path first =
        folder.write("march.csv", header + "05.03.2024;Miete;-500,00\n06.03.2024;Gehalt;2.000,00\n");
    const fs::path second = folder.write("april.csv", header + "05.04.2024;Miete;-500,00\n");
    {
        // This first window is destroyed at the end of the block, before any profile exists.
        WorkbenchWindow window;
        window.show();
        window.openFiles({first});
        ASSERT_TRUE(QTest::qWaitFor([&] { return !window.workbench().reading(); }, 10000));
        // One import error: the refused file.
        EXPECT_EQ(window.workbench().importErrors().size(), 1u);
        // The refused CSV's line offers the dialog.
        EXPECT_TRUE(shown(window, "mapColumnsButton"));
    }

    // The dialog is given the path and the file's text directly.
    MapColumnsDialog dialog(first, header + "05.03.2024;Miete;-500,00\n06.03.2024;Gehalt;2.000,00\n");
    for (int column = 0; column < 3; ++column)
        ASSERT_NE(dialog.rolePicker(column), nullptr);
    dialog.rolePicker(0)->setCurrentText(QStringLiteral("Date"));
    dialog.rolePicker(1)->setCurrentText(QStringLiteral("Description"));
    dialog.rolePicker(2)->setCurrentText(QStringLiteral("Amount"));
    // With comma as decimal mark, "2.000,00" reads as 2000.00 in the preview's fourth column, the
    // dot being a grouping mark.
    child<QComboBox>(dialog, "decimal")->setCurrentText(QStringLiteral("Comma"));
    EXPECT_EQ(dialog.preview()->rowCount(), 2);
    EXPECT_TRUE(dialog.summary()->text().startsWith(QStringLiteral("2 rows read.")))
        << dialog.summary()->text().toStdString();
    EXPECT_EQ(dialog.preview()->item(1, 3)->text(), QStringLiteral("2000.00"));
    // The profile is saved under CSVProfiles::folder(), which the test expects inside the
    // XDG_CONFIG_HOME set above.
    ASSERT_TRUE(dialog.saveProfile(QStringLiteral("Meine Bank")));
    EXPECT_TRUE(fs::exists(CSVProfiles::folder() / "Meine Bank.json"));

    WorkbenchWindow later;
    // A new window reads april.csv. The saved profile must match its header, giving no error and a
    // note as the first warning.
    later.openFiles({second});
    ASSERT_TRUE(QTest::qWaitFor([&] { return !later.workbench().reading(); }, 10000));
    EXPECT_TRUE(later.workbench().importErrors().empty());
    ASSERT_EQ(later.workbench().statements().size(), 1u);
    const Statement &statement = later.workbench().statements()[0];
    ASSERT_FALSE(statement.warnings.empty());
    EXPECT_EQ(statement.warnings.front(), "Read with the profile \"Meine Bank\".");
    // "-500,00" is read as -50000 cents.
    EXPECT_EQ(statement.rows.at(0).cents, -50000);
    ::unsetenv("XDG_CONFIG_HOME");
}

TEST_F(WindowTest, ProfilesDialogRenamesDeletesExportsImportsAndForgets)
{
    const TestSupport::ScratchFolder folder("gui-profiles-dialog");
    // Profiles live in a folder passed explicitly to save and to the dialog, so no environment
    // variable is set here.
    const fs::path saved = folder / "profiles";
    CSVMapping mapping;
    mapping.roles = {CSVRole::date, CSVRole::description, CSVRole::amount};
    // madeFor builds a profile from the mapping, a name, sample text and the source file name;
    // save writes it into the saved folder.
    CSVProfiles::save(CSVProfiles::madeFor(mapping, "First", "D,T,A\n2024-01-01,x,1.00\n", "first.csv"),
                      saved);
    // One remembered export entry fills the dialog's export list.
    CSVProfiles::rememberExport({.account = "DE01", .format = "Xero CSV"}, saved);
    ProfilesDialog dialog(saved);
    ASSERT_EQ(dialog.profileList()->count(), 1);
    // The list text is the profile name, an em dash and the file it was made from.
    EXPECT_EQ(dialog.profileList()->item(0)->text(), QStringLiteral("First \u2014 made from first.csv"));
    ASSERT_EQ(dialog.exportList()->count(), 1);

    dialog.profileList()->setCurrentRow(0);
    // Renaming replaces First.json rather than leaving a copy beside it.
    ASSERT_TRUE(dialog.renameSelected(QStringLiteral("Renamed")));
    EXPECT_FALSE(fs::exists(saved / "First.json"));
    ASSERT_EQ(dialog.profileList()->count(), 1);
    dialog.profileList()->setCurrentRow(0);
    // Export, delete and import take the profile through shared.json and back, keeping its new
    // name.
    ASSERT_TRUE(dialog.exportSelected(folder / "shared.json"));
    ASSERT_TRUE(dialog.deleteSelected());
    EXPECT_EQ(dialog.profileList()->count(), 0);
    ASSERT_TRUE(dialog.importProfile(folder / "shared.json"));
    ASSERT_EQ(dialog.profileList()->count(), 1);
    EXPECT_TRUE(dialog.profileList()->item(0)->text().startsWith(QStringLiteral("Renamed")));
    // A missing file is refused.
    EXPECT_FALSE(dialog.importProfile(folder / "missing.json"));

    dialog.exportList()->setCurrentRow(0);
    ASSERT_TRUE(dialog.forgetSelectedExport());
    EXPECT_EQ(dialog.exportList()->count(), 0);
}

// Settings remembered when one export was written are filled in for the same account in a
// window started later; without the tick nothing is kept.
TEST_F(WindowTest, RememberedExportSettingsAreFilledInAfterARestart)
{
    const TestSupport::ScratchFolder folder("gui-remember");
    ::setenv("XDG_CONFIG_HOME", folder.path().c_str(), 1);
    // The Account column gives DE01, which ties the remembered settings to that account.
    const fs::path file = folder.write(
        "bank.csv",
        "Date,Description,Amount,Account\n2024-03-01,Salary,50.00,DE01\n2024-03-02,Shop,-20.00,DE01\n");
    {
        WorkbenchWindow window;
        window.openFiles({file});
        ASSERT_TRUE(QTest::qWaitFor([&] { return !window.workbench().reading(); }, 10000));
        ASSERT_EQ(window.workbench().statements().size(), 1u);
        Workbench &bench = window.workbench();
        // Format and bank ID are set directly on the workbench, as if chosen in the form.
        bench.setFormat(ExportFormat::xero);
        bench.setBankID("12345678");
        // The remember switch starts off in a fresh config folder.
        EXPECT_FALSE(child<QCheckBox>(window, "rememberSwitch")->isChecked());
        child<QCheckBox>(window, "rememberSwitch")->setChecked(true);
        EXPECT_TRUE(bench.remember());
        // Written through a writer that keeps nothing, to the location the dialog gives.
        struct Location : SaveDialog {
            fs::path to;
            std::optional<fs::path> chooseLocation(const std::string &, std::string_view) override
            {
                return to;
            }
        } location;
        location.to = folder / "out.csv";
        AtomicFileWriter writer;
        // Exports through the workbench directly, with the chosen location and writer.
        bench.exportShown(location, writer);
        // lastExport is set when the export ends; the kind must be written, and the message is
        // printed on failure.
        ASSERT_TRUE(QTest::qWaitFor([&] { return bench.lastExport().has_value(); }, 10000));
        ASSERT_EQ(bench.lastExport()->kind, ExportOutcome::Kind::written) << bench.lastExport()->message;
    }
    // A second window reading the same file must come up with the remembered format, bank ID and
    // tick.
    WorkbenchWindow later;
    later.openFiles({file});
    ASSERT_TRUE(QTest::qWaitFor([&] { return !later.workbench().reading(); }, 10000));
    EXPECT_EQ(later.workbench().format(), ExportFormat::xero);
    EXPECT_EQ(later.workbench().bankID(), "12345678");
    EXPECT_TRUE(child<QCheckBox>(later, "rememberSwitch")->isChecked());
    ::unsetenv("XDG_CONFIG_HOME");
}
