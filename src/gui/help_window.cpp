#include "gui/help_window.h"

#include <QDialogButtonBox>
#include <QFile>
#include <QLocale>
#include <QPushButton>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// The page in the user's language where one is shipped, else the English one.
QUrl helpPage()
{
    for (const QString &language : QLocale().uiLanguages()) {
        const QString name = QStringLiteral("/help/how-to-use_%1.html").arg(language.left(2));
        if (QFile::exists(QLatin1Char(':') + name))
            return QUrl(QStringLiteral("qrc") + QLatin1Char(':') + name);
    }
    return QUrl(QStringLiteral("qrc:/help/how-to-use.html"));
}

}  // namespace

HelpWindow::HelpWindow(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("helpWindow"));
    setWindowTitle(tr("How to Use Ostrel"));
    setModal(false);
    auto *layout = new QVBoxLayout(this);
    m_text = new QTextBrowser(this);
    m_text->setObjectName(QStringLiteral("helpText"));
    m_text->setAccessibleName(tr("How to Use Ostrel"));
    // Anchors inside the page move within it; the page links nowhere else.
    m_text->setOpenLinks(true);
    m_text->setOpenExternalLinks(false);
    m_text->setSource(helpPage());
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::close);
    layout->addWidget(m_text, 1);
    layout->addWidget(buttons);
    // Fits beside the main window on a 1366×768 screen.
    resize(640, 520);
}

HelpWindow *HelpWindow::showFor(QWidget *owner)
{
    auto *help = owner->findChild<HelpWindow *>(QString(), Qt::FindDirectChildrenOnly);
    if (!help)
        help = new HelpWindow(owner);
    help->show();
    help->raise();
    help->activateWindow();
    return help;
}
