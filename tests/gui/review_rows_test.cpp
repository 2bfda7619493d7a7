#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFont>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include "gui/column_remap.h"
#include "gui/map_columns_dialog.h"
#include "gui/row_table_model.h"
#include "gui/translations.h"
#include "gui/workbench_window.h"
#include "import/csv/csv_profiles.h"
#include "support/scratch_folder.h"
#include "test_application.h"

namespace fs = std::filesystem;

namespace {

using TestGui::application;

template <typename T> T *child(QWidget &parent, const char *name)
{
    T *found = parent.findChild<T *>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

// Column texts of every table row, with whether the row is a removed one.
std::vector<std::string> tableRows(const QAbstractItemModel &model)
{
    std::vector<std::string> rows;
    for (int r = 0; r < model.rowCount(); ++r) {
        std::string line = model.data(model.index(r, 0)).toString().toStdString();
        for (int c = 1; c < model.columnCount(); ++c)
            line += "|" + model.data(model.index(r, c)).toString().toStdString();
        if (model.data(model.index(r, 0), RowTableModel::removedRole).toBool())
            line += " (removed)";
        rows.push_back(line);
    }
    return rows;
}

// Accepts the next modal dialog once `change` has worked on it.
template <typename Change> void answerNextDialog(Change change)
{
    QTimer::singleShot(0, [change] {
        auto *dialog = qobject_cast<MapColumnsDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        change(*dialog);
        dialog->accept();
    });
}

struct ReviewRowsTest : ::testing::Test {
    void SetUp() override { application(); }
};

// Two repeats of bank references (R1 twice, R2 twice), without balances that would prove them.
Statement statementWithRepeats()
{
    return Statement{
        .account = "DE89370400440532013000",
        .rows = {BankRow("2024-03-01", "Salary", 5000, "R1"), BankRow("2024-03-01", "Salary", 5000, "R1"),
                 BankRow("2024-03-02", "Shop", -2000, "R2"), BankRow("2024-03-05", "Rent", -900, "R3"),
                 BankRow("2024-03-02", "Shop", -2000, "R2")}};
}

}  // namespace

// Removed rows are listed among the others, greyed and struck through, only on request; the
// export, the count and the reconciliation never change by showing them.
TEST_F(ReviewRowsTest, ShowRemovedRowsListsWhatDuplicateRemovalAndRedactionTookOut)
{
    WorkbenchWindow window;
    window.show();
    Workbench &bench = window.workbench();
    bench.finishImport({statementWithRepeats()}, {});
    auto *table = child<QTableView>(window, "rowTable");
    QAbstractItemModel &model = *table->model();
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    ASSERT_EQ(model.rowCount(), 3);
    const std::string creditsBefore = child<QLabel>(window, "creditsLine")->text().toStdString();

    child<QCheckBox>(window, "showRemovedSwitch")->click();
    EXPECT_EQ(tableRows(model),
              (std::vector<std::string>{"2024-03-01||Salary|50.00", "2024-03-01||Salary|50.00 (removed)",
                                        "2024-03-02||Shop|-20.00", "2024-03-05||Rent|-9.00",
                                        "2024-03-02||Shop|-20.00 (removed)"}));
    const QModelIndex removed = model.index(1, 3);
    EXPECT_TRUE(model.data(removed, Qt::FontRole).value<QFont>().strikeOut());
    EXPECT_TRUE(model.data(removed, Qt::ForegroundRole).isValid());
    EXPECT_FALSE(model.data(removed, RowTableModel::statementRowRole).isValid());
    EXPECT_FALSE(model.data(model.index(0, 3), Qt::FontRole).value<QFont>().strikeOut());
    EXPECT_EQ(bench.view().skippedRowCount, 2u);
    EXPECT_EQ(bench.view().shown.statement().rows.size(), 3u);
    EXPECT_EQ(child<QLabel>(window, "creditsLine")->text().toStdString(), creditsBefore);

    // Sorting and finding take the removed rows along; a date range leaves out those outside it.
    table->horizontalHeader()->setSortIndicator(RowTableModel::amountColumn, Qt::AscendingOrder);
    EXPECT_EQ(tableRows(model).front(), "2024-03-02||Shop|-20.00");
    EXPECT_EQ(tableRows(model)[1], "2024-03-02||Shop|-20.00 (removed)");
    table->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    bench.setRangeFrom("2024-03-02");
    EXPECT_EQ(tableRows(model), (std::vector<std::string>{"2024-03-02||Shop|-20.00", "2024-03-05||Rent|-9.00",
                                                          "2024-03-02||Shop|-20.00 (removed)"}));
    bench.setRangeFrom("");

    // Switching an option off brings its rows back as plain rows.
    bench.setRemoveExact(false);
    EXPECT_EQ(model.rowCount(), 5);
    for (int r = 0; r < 5; ++r)
        EXPECT_FALSE(model.data(model.index(r, 0), RowTableModel::removedRole).toBool()) << r;
    bench.setRemoveExact(true);

    // In sharing mode the texts that redaction takes out are shown struck through; hidden again
    // with the switch.
    bench.setMasked(true);
    EXPECT_EQ(model.data(model.index(0, 2)).toString(), "Salary");
    EXPECT_TRUE(model.data(model.index(0, 2), Qt::FontRole).value<QFont>().strikeOut());
    EXPECT_FALSE(model.data(model.index(0, 0), Qt::FontRole).value<QFont>().strikeOut());
    EXPECT_EQ(bench.view().shown.statement().rows.front().description, "Redacted transaction");
    child<QCheckBox>(window, "showRemovedSwitch")->click();
    EXPECT_EQ(model.rowCount(), 3);
    EXPECT_EQ(model.data(model.index(0, 2)).toString(), "Redacted transaction");
}

// Statement › Remap Columns… reads the file again with the mapping the dialog gives, in the
// statement's place; the dialog starts from the mapping it was read with.
TEST_F(ReviewRowsTest, RemapColumnsReadsTheFileAgainInPlace)
{
    const TestSupport::ScratchFolder folder("gui-remap");
    ::setenv("XDG_CONFIG_HOME", (folder / "config").c_str(), 1);
    const fs::path first = folder.write("first.csv", "Date,Description,Amount\n2024-03-01,Coffee,-3.00\n");
    const fs::path second = folder.write(
        "second.csv",
        "Date,Description,Amount,Payee\n2024-03-01,Salary,50.00,ACME\n2024-03-02,Shop,-20.00,Market\n"
        "2024-03-03,Card,-1.00,Pending\n");
    const fs::path third = folder.write("third.csv", "Date,Description,Amount\n2024-04-01,Tea,-2.00\n");
    const fs::path mt940 = folder / "swift.txt";

    WorkbenchWindow window;
    window.show();
    Workbench &bench = window.workbench();
    window.openFiles({first, second, third});
    ASSERT_TRUE(QTest::qWaitFor([&] { return !bench.reading(); }, 10000));
    ASSERT_EQ(bench.statements().size(), 3u);
    bench.setSelected(1);
    QAction *remap = nullptr;
    for (QAction *action : window.findChildren<QAction *>())
        if (action->text() == QStringLiteral("&Remap Columns\u2026"))
            remap = action;
    ASSERT_NE(remap, nullptr);
    ASSERT_TRUE(remap->isEnabled());

    // The dialog starts from the automatic reading; the description becomes the payee column's,
    // and pending records are skipped.
    CSVMapping started;
    answerNextDialog([&started](MapColumnsDialog &dialog) {
        started = dialog.mapping();
        dialog.rolePicker(3)->setCurrentText(QStringLiteral("Payee"));
        child<QComboBox>(dialog, "skipColumn")->setCurrentIndex(3);
        child<QLineEdit>(dialog, "skipText")->setText(QStringLiteral("pending"));
        child<QPushButton>(dialog, "addSkipRule")->click();
        EXPECT_EQ(child<QListWidget>(dialog, "skipRules")->count(), 1);
        EXPECT_EQ(dialog.preview()->rowCount(), 2);
    });
    remap->trigger();
    EXPECT_EQ(started.roles,
              (std::vector<CSVRole>{CSVRole::date, CSVRole::description, CSVRole::amount, CSVRole::payee}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return bench.statements()[1].rows.size() == 2; }, 10000));
    ASSERT_EQ(bench.statements().size(), 3u);
    EXPECT_EQ(bench.selected(), 1);
    EXPECT_EQ(bench.statements()[0].rows.front().description, "Coffee");
    EXPECT_EQ(bench.statements()[2].rows.front().description, "Tea");
    const Statement &reread = bench.statements()[1];
    EXPECT_EQ(reread.rows[1].payee, "Market");
    EXPECT_EQ(reread.rows[1].cents, -2000);
    EXPECT_EQ(reread.sourceFile, "second.csv");
    ASSERT_EQ(bench.importErrors().size(), 0u);

    // Opened again, it starts from the mapping just used.
    const Statement *before = &bench.statements()[1];
    answerNextDialog([&started](MapColumnsDialog &dialog) { started = dialog.mapping(); });
    remap->trigger();
    EXPECT_EQ(started.skip, (std::vector<CSVSkipRule>{{3, "pending"}}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return &bench.statements()[1] != before; }, 10000));
    EXPECT_EQ(bench.statements()[1].rows.size(), 2u);

    // Not for what the CSV reader does not read, whatever the extension.
    EXPECT_FALSE(ColumnRemap::readAsCSV(mt940, ":20:STARTUMS\n"));
    EXPECT_FALSE(ColumnRemap::readAsCSV(folder / "a.sta", "Date,Amount\n"));
    EXPECT_TRUE(ColumnRemap::readAsCSV(folder / "a.TXT", "\xEF\xBB\xBF Date,Amount\n"));
    ::unsetenv("XDG_CONFIG_HOME");
}

// The mapping a statement was read with: its profile's, else the automatic guess with the date
// order its dates proved and the sign option.
TEST_F(ReviewRowsTest, MappingReadWithFollowsTheProfileOrTheReading)
{
    const std::string bytes = "Datum;Text;Betrag\n05.03.2024;Miete;-500,00\n";
    CSVProfile profile{.name = "Meine Bank"};
    profile.mapping.delimiter = ';';
    profile.mapping.roles = {CSVRole::date, CSVRole::payee, CSVRole::amount};
    const std::vector<CSVProfile> saved{profile};

    Statement byProfile{.warnings = {"Read with the profile \"Meine Bank\"."}, .profile = "Meine Bank"};
    EXPECT_EQ(ColumnRemap::mappingReadWith(byProfile, bytes, saved, DateOrder::automatic, false),
              profile.mapping);

    Statement automatic{.warnings = {"Something else."}, .dateOrder = DateOrder::monthFirst};
    const std::optional<CSVMapping> guessed =
        ColumnRemap::mappingReadWith(automatic, bytes, saved, DateOrder::dayFirst, true);
    ASSERT_TRUE(guessed.has_value());
    EXPECT_EQ(guessed->delimiter, ';');
    EXPECT_EQ(guessed->dateOrder, CSVDateOrder::monthFirst);
    EXPECT_EQ(guessed->sign, CSVSign::inverted);
    EXPECT_EQ(guessed->decimal, CSVDecimal::comma);
    EXPECT_FALSE(ColumnRemap::mappingReadWith(automatic, "", saved, DateOrder::dayFirst, false).has_value());
}

// A profile file that cannot be read is named in the status area by the import that passed
// over it; the import itself goes on.
TEST_F(ReviewRowsTest, DamagedProfileIsNamedInTheStatusArea)
{
    const TestSupport::ScratchFolder folder("gui-damaged-profile");
    ::setenv("XDG_CONFIG_HOME", folder.path().c_str(), 1);
    fs::create_directories(CSVProfiles::folder());
    folder.write(CSVProfiles::folder().lexically_relative(folder.path()) / "Broken.json", "{ \"name\": ");
    const fs::path file = folder.write("march.csv", "Date,Description,Amount\n2024-03-01,Coffee,-3.00\n");

    WorkbenchWindow window;
    window.show();
    window.openFiles({file});
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window.workbench().reading(); }, 10000));
    EXPECT_EQ(window.workbench().statements().size(), 1u);
    auto *details = child<QListWidget>(window, "statusDetails");
    ASSERT_EQ(details->count(), 1);
    EXPECT_TRUE(details->item(0)->text().contains(QStringLiteral("Broken.json")))
        << details->item(0)->text().toStdString();
    EXPECT_TRUE(details->isVisibleTo(&window));
    ::unsetenv("XDG_CONFIG_HOME");
}

// Pictures of what this file's controls show, for looking at: removed rows, the same in sharing
// mode, and the Map Columns dialog with a skip rule. Only with OSTREL_SCREENSHOT_DIR set.
TEST_F(ReviewRowsTest, RendersScreenshots)
{
    const char *folder = std::getenv("OSTREL_SCREENSHOT_DIR");
    if (!folder)
        GTEST_SKIP() << "OSTREL_SCREENSHOT_DIR is not set";
    const QDir target(QString::fromLocal8Bit(folder));
    installTranslations(application());
    const auto save = [&](QWidget &widget, const QString &name) {
        QApplication::processEvents();
        ASSERT_TRUE(widget.grab().save(target.filePath(name + QStringLiteral(".png")))) << name.toStdString();
    };
    WorkbenchWindow window;
    window.resize(1040, 715);
    window.show();
    window.workbench().finishImport({statementWithRepeats()}, {});
    child<QCheckBox>(window, "showRemovedSwitch")->click();
    save(window, QStringLiteral("removed-rows"));
    window.workbench().setMasked(true);
    save(window, QStringLiteral("removed-rows-sharing"));

    const std::string csv = "Date,Description,Amount,Status\n2024-03-01,Salary,50.00,Booked\n"
                            "2024-03-02,Shop,-20.00,Pending\n";
    MapColumnsDialog dialog("bank.csv", csv, &window);
    dialog.show();
    child<QComboBox>(dialog, "skipColumn")->setCurrentIndex(3);
    child<QLineEdit>(dialog, "skipText")->setText(QStringLiteral("Pending"));
    child<QPushButton>(dialog, "addSkipRule")->click();
    save(dialog, QStringLiteral("map-columns-skip"));
}

// Sorting by each column, up and down: texts past their first eight letters and in any letter
// case, and rows with equal keys in the statement's order whichever way.
TEST_F(ReviewRowsTest, SortingOrdersEveryColumnAndKeepsTiesInStatementOrder)
{
    const auto row = [](const char *date, const char *description, int64_t cents, const char *payee) {
        BankRow made(date, description, cents);
        made.payee = payee;
        return made;
    };
    RowTableModel model;
    model.setStatement(Statement{.rows = {row("2024-03-02", "Apple pie large", 300, "Zed"),
                                          row("2024-03-01", "apple pie", -100, "adam"),
                                          row("2024-03-02", "APPLE PIE LARGE", 300, "zed"),
                                          row("2024-02-29", "Bread", -5, ""),
                                          row("2024-03-01", "apple pie extra", 70, "Adam")}});
    const auto order = [&model] {
        std::string rows;
        for (int r = 0; r < model.rowCount(); ++r)
            rows +=
                std::to_string(model.data(model.index(r, 0), RowTableModel::statementRowRole).toULongLong());
        return rows;
    };
    struct Case {
        int column;
        Qt::SortOrder direction;
        const char *rows;
    };
    const Case cases[] = {
        {RowTableModel::dateColumn, Qt::AscendingOrder, "31402"},
        {RowTableModel::dateColumn, Qt::DescendingOrder, "02143"},
        {RowTableModel::payeeColumn, Qt::AscendingOrder, "31402"},
        {RowTableModel::payeeColumn, Qt::DescendingOrder, "02143"},
        {RowTableModel::descriptionColumn, Qt::AscendingOrder, "14023"},
        {RowTableModel::descriptionColumn, Qt::DescendingOrder, "30241"},
        {RowTableModel::amountColumn, Qt::AscendingOrder, "13402"},
        {RowTableModel::amountColumn, Qt::DescendingOrder, "02431"},
    };
    for (const Case &c : cases) {
        model.sort(c.column, c.direction);
        EXPECT_EQ(order(), c.rows) << c.column << " " << c.direction;
    }
}
