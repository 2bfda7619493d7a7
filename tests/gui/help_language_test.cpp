#include <gtest/gtest.h>

#include <cstdlib>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMap>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBrowser>

#include "gui/help_window.h"
#include "gui/translations.h"
#include "gui/workbench_window.h"
#include "test_application.h"

namespace {

using TestGui::application;

QAction *actionNamed(QWidget &window, const QString &text)
{
    for (QAction *action : window.findChildren<QAction *>())
        if (action->text() == text)
            return action;
    return nullptr;
}

QString withoutMnemonic(QString text)
{
    return text.remove(QLatin1Char('&'));
}

// Every switch, field and picker of the window, and every choice of the date order and format
// pickers, is named on the help page, in the window's language.
void expectExplainsEveryControl(const QString &page, QWidget &window)
{
    QStringList named;
    for (QCheckBox *box : window.findChildren<QCheckBox *>())
        named << withoutMnemonic(box->text());
    for (QLineEdit *field : window.findChildren<QLineEdit *>())
        if (!field->accessibleName().isEmpty())
            named << field->accessibleName();
    for (QComboBox *picker : window.findChildren<QComboBox *>())
        named << picker->accessibleName();
    for (const char *picker : {"dateOrderPicker", "formatPicker"}) {
        const auto *box = window.findChild<QComboBox *>(QString::fromLatin1(picker));
        ASSERT_NE(box, nullptr) << picker;
        for (int i = 0; i < box->count(); ++i)
            named << box->itemText(i);
    }
    EXPECT_GE(named.size(), 20);
    for (const QString &name : named)
        EXPECT_TRUE(page.contains(name, Qt::CaseInsensitive))
            << "the help does not explain " << name.toStdString();
}

// The letter after '&' in a menu or label text, lower-cased; none when there is no mnemonic.
QChar mnemonic(const QString &text)
{
    const qsizetype at = text.indexOf(QLatin1Char('&'));
    return at >= 0 && at + 1 < text.size() ? text[at + 1].toLower() : QChar();
}

// In every language, Alt+letter reaches one thing: the menu titles and the window's labels
// share one set of letters, and each menu's entries another.
void expectMnemonicsUnique(QWidget &window, const QMenuBar &bar)
{
    QMap<QChar, QString> windowLetters;
    const auto claim = [](QMap<QChar, QString> &letters, const QString &text) {
        const QChar letter = mnemonic(text);
        if (letter.isNull())
            return;
        EXPECT_FALSE(letters.contains(letter))
            << "Alt+" << QString(letter).toStdString() << " is both " << letters.value(letter).toStdString()
            << " and " << text.toStdString();
        letters.insert(letter, text);
    };
    for (QAction *menu : bar.actions()) {
        claim(windowLetters, menu->text());
        QMap<QChar, QString> entries;
        for (QAction *entry : menu->menu()->actions())
            claim(entries, entry->text());
    }
    for (QLabel *label : window.findChildren<QLabel *>())
        if (label->buddy())
            claim(windowLetters, label->text());
}

}  // namespace

// Help › How to Use opens the page shipped in the program, once, and the page explains every
// switch, field and picker that the window has and every choice of the two pickers it names.
TEST(HelpWindowTest, HowToUseOpensTheShippedPageThatExplainsEveryControl)
{
    application();
    // The English window and page, whatever the language of the machine running the test.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    WorkbenchWindow window;
    window.show();
    QAction *howTo = actionNamed(window, QStringLiteral("&How to Use Ostrel"));
    ASSERT_NE(howTo, nullptr);
    EXPECT_EQ(howTo->shortcut(), QKeySequence(QKeySequence::HelpContents));
    howTo->trigger();
    howTo->trigger();
    const QList<HelpWindow *> helps = window.findChildren<HelpWindow *>();
    ASSERT_EQ(helps.size(), 1);
    HelpWindow &help = *helps.front();
    EXPECT_TRUE(help.isVisible());
    EXPECT_FALSE(help.isModal());
    auto *text = help.findChild<QTextBrowser *>(QStringLiteral("helpText"));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->source(), QUrl(QStringLiteral("qrc:/help/how-to-use.html")));
    const QString page = text->toPlainText();

    expectExplainsEveryControl(page, window);
    for (const char *topic :
         {"Reconcile", "Invert signed amounts", "What each export format is for", "INTU.BID"})
        EXPECT_TRUE(page.contains(QString::fromLatin1(topic))) << topic;

    // The contents at the top lead to their sections.
    help.resize(640, 400);
    QApplication::processEvents();
    text->scrollToAnchor(QStringLiteral("keys"));
    EXPECT_GT(text->verticalScrollBar()->value(), 0);

    if (const char *folder = std::getenv("OSTREL_SCREENSHOT_DIR")) {
        text->scrollToAnchor(QStringLiteral("duplicates"));
        EXPECT_TRUE(
            help.grab().save(QDir(QString::fromLocal8Bit(folder)).filePath(QStringLiteral("help.png"))));
    }
}

// The window and its help follow the system language; run in a child process, because the system locale
// is read once per process. The child gets its case from the environment.
TEST(SystemLanguageTest, WindowFollowsTheSystemLanguage)
{
    application();
    const QByteArray expectedFile = qgetenv("OSTREL_EXPECTED_FILE_MENU");
    if (!expectedFile.isEmpty()) {
        installTranslations(*QCoreApplication::instance());
        WorkbenchWindow window;
        const auto *bar = window.findChild<QMenuBar *>(QStringLiteral("menuBar"));
        ASSERT_NE(bar, nullptr);
        ASSERT_GE(bar->actions().size(), 3);
        EXPECT_EQ(bar->actions()[0]->text().toStdString(), expectedFile.toStdString());
        // Help is the last menu, whatever menus come between.
        EXPECT_EQ(bar->actions().back()->text().toStdString(),
                  qgetenv("OSTREL_EXPECTED_HELP_MENU").toStdString());
        EXPECT_EQ(window.findChild<QPushButton *>(QStringLiteral("importButton"))->text().toStdString(),
                  qgetenv("OSTREL_EXPECTED_IMPORT").toStdString());
        const auto *text =
            HelpWindow::showFor(&window)->findChild<QTextBrowser *>(QStringLiteral("helpText"));
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->source().toString().toStdString(),
                  qgetenv("OSTREL_EXPECTED_HELP_PAGE").toStdString());
        expectExplainsEveryControl(text->toPlainText(), window);
        expectMnemonicsUnique(window, *bar);
        if (const char *folder = std::getenv("OSTREL_SCREENSHOT_DIR")) {
            const QString name = QStringLiteral("help-%1.png").arg(QLocale().name());
            EXPECT_TRUE(text->window()->grab().save(QDir(QString::fromLocal8Bit(folder)).filePath(name)));
        }
        return;
    }
    struct Case {
        const char *language, *locale, *file, *help, *import, *page;
    };
    const Case cases[] = {
        {"de", "de_DE.UTF-8", "&Datei", "&Hilfe", "Kontoausz\u00FCge importieren\u2026",
         "qrc:/help/how-to-use_de.html"},
        {"fr", "fr_FR.UTF-8", "&Fichier", "&Aide", "Importer des relev\u00E9s\u2026",
         "qrc:/help/how-to-use_fr.html"},
        {"nl", "nl_NL.UTF-8", "&Bestand", "&Help", "Afschriften importeren\u2026",
         "qrc:/help/how-to-use_nl.html"},
        // A language without a translation keeps the English text.
        {"it", "it_IT.UTF-8", "&File", "&Help", "Import Statements\u2026", "qrc:/help/how-to-use.html"},
    };
    for (const Case &c : cases) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("LANGUAGE"), QString::fromLatin1(c.language));
        environment.insert(QStringLiteral("LC_ALL"), QString::fromLatin1(c.locale));
        environment.insert(QStringLiteral("LANG"), QString::fromLatin1(c.locale));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("OSTREL_EXPECTED_FILE_MENU"), QString::fromUtf8(c.file));
        environment.insert(QStringLiteral("OSTREL_EXPECTED_HELP_MENU"), QString::fromUtf8(c.help));
        environment.insert(QStringLiteral("OSTREL_EXPECTED_IMPORT"), QString::fromUtf8(c.import));
        environment.insert(QStringLiteral("OSTREL_EXPECTED_HELP_PAGE"), QString::fromUtf8(c.page));
        QProcess child;
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_filter=SystemLanguageTest.WindowFollowsTheSystemLanguage")});
        ASSERT_TRUE(child.waitForFinished(60000)) << c.language;
        const QString log = QString::fromUtf8(child.readAll());
        EXPECT_EQ(child.exitCode(), 0) << c.language << "\n" << log.toStdString();
        EXPECT_TRUE(log.contains(QStringLiteral("[  PASSED  ] 1 test"))) << c.language << "\n"
                                                                         << log.toStdString();
    }
}
