/*
 * Lists the CSV profiles found in a folder and the remembered export settings, and acts on the
 * selected row of either list. Each profile item stores its file path under fileRole and its plain
 * name under Qt::UserRole + 1. Export items store the account under fileRole. Actions that change
 * the folder re-read it through refresh, so the lists mirror what is on disk rather than being
 * edited in place. Each action reports its outcome in the message label, turning exceptions from
 * loading or saving into that label's text.
 */
#include "gui/profiles_dialog.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "import/csv/csv_profiles.h"
#include "model/ostrel_error.h"
#include "platform/safe_file.h"

namespace {

// Holds the profile's file path on profile items and the account on remembered-export items.
// Qt::UserRole + 1 carries the plain profile name.
constexpr int fileRole = Qt::UserRole;

}  // namespace

ProfilesDialog::ProfilesDialog(std::filesystem::path folder, QWidget *parent)
    : QDialog(parent), m_folder(std::move(folder))
{
    setObjectName(QStringLiteral("profilesDialog"));
    setWindowTitle(tr("Profiles"));
    resize(640, 480);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(tr("CSV profiles:"), this));
    m_profiles = new QListWidget(this);
    m_profiles->setObjectName(QStringLiteral("profileList"));
    layout->addWidget(m_profiles, 2);
    auto *profileButtons = new QHBoxLayout;
    QPushButton *rename = new QPushButton(tr("Rename\u2026"), this);
    QPushButton *remove = new QPushButton(tr("Delete"), this);
    QPushButton *exportButton = new QPushButton(tr("Export\u2026"), this);
    QPushButton *importButton = new QPushButton(tr("Import\u2026"), this);
    for (QPushButton *button : {rename, remove, exportButton, importButton})
        profileButtons->addWidget(button);
    profileButtons->addStretch();
    layout->addLayout(profileButtons);
    layout->addWidget(new QLabel(tr("Remembered export settings:"), this));
    m_exports = new QListWidget(this);
    m_exports->setObjectName(QStringLiteral("exportList"));
    layout->addWidget(m_exports, 1);
    QPushButton *forget = new QPushButton(tr("Forget"), this);
    layout->addWidget(forget, 0, Qt::AlignLeft);
    m_message = new QLabel(this);
    m_message->setObjectName(QStringLiteral("profilesMessage"));
    m_message->setWordWrap(true);
    layout->addWidget(m_message);
    auto *close = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(close, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(close);

    connect(rename, &QPushButton::clicked, this, [this] {
        QListWidgetItem *item = m_profiles->currentItem();
        if (!item)
            return;
        bool ok = false;
        const QString name =
            QInputDialog::getText(this, tr("Rename Profile"), tr("New name:"), QLineEdit::Normal,
                                  item->data(Qt::UserRole + 1).toString(), &ok);
        // A blank or whitespace-only answer does nothing. Any other answer is trimmed before it is
        // saved.
        if (ok && !name.trimmed().isEmpty())
            renameSelected(name.trimmed());
    });
    connect(remove, &QPushButton::clicked, this, [this] { deleteSelected(); });
    connect(exportButton, &QPushButton::clicked, this, [this] {
        // Without a selection no save dialog opens, since selectedFile would give an empty path
        // and thus no suggested name.
        if (!m_profiles->currentItem())
            return;
        const QString to = QFileDialog::getSaveFileName(
            this, tr("Export Profile"), QString::fromStdString(selectedFile().filename().string()),
            tr("Profiles (*.json)"));
        if (!to.isEmpty())
            exportSelected(to.toStdString());
    });
    connect(importButton, &QPushButton::clicked, this, [this] {
        const QString from =
            QFileDialog::getOpenFileName(this, tr("Import Profile"), QString(), tr("Profiles (*.json)"));
        if (!from.isEmpty())
            importProfile(from.toStdString());
    });
    connect(forget, &QPushButton::clicked, this, [this] { forgetSelectedExport(); });
    // Fills both lists once every widget exists.
    refresh();
}

void ProfilesDialog::refresh()
{
    // Both lists are rebuilt from scratch on each call, so any current selection is lost.
    m_profiles->clear();
    m_exports->clear();
    const CSVProfiles::Loaded loaded = CSVProfiles::load(m_folder);
    // loaded.files[i] is read as the file of loaded.profiles[i]; the two vectors are indexed
    // together.
    for (size_t i = 0; i < loaded.profiles.size(); ++i) {
        const CSVProfile &profile = loaded.profiles[i];
        QString text = QString::fromStdString(profile.name);
        if (!profile.madeFrom.empty())
            text += tr(" \u2014 made from %1").arg(QString::fromStdString(profile.madeFrom));
        auto *item = new QListWidgetItem(text, m_profiles);
        item->setData(fileRole, QString::fromStdString(loaded.files[i].string()));
        item->setData(Qt::UserRole + 1, QString::fromStdString(profile.name));
    }
    // Load problems are joined into one line. When there are none the label keeps its text, so a
    // message set just before refresh survives it.
    if (!loaded.problems.empty()) {
        QStringList problems;
        for (const std::string &problem : loaded.problems)
            problems << QString::fromStdString(problem);
        m_message->setText(problems.join(QLatin1Char(' ')));
    }
    for (const RememberedExport &settings : CSVProfiles::rememberedExports(m_folder)) {
        auto *item = new QListWidgetItem(
            QStringLiteral("%1 \u2014 %2")
                .arg(QString::fromStdString(settings.account), QString::fromStdString(settings.format)),
            m_exports);
        item->setData(fileRole, QString::fromStdString(settings.account));
    }
}

std::filesystem::path ProfilesDialog::selectedFile() const
{
    const QListWidgetItem *item = m_profiles->currentItem();
    // Gives an empty path when no profile row is selected.
    return item ? std::filesystem::path(item->data(fileRole).toString().toStdString())
                : std::filesystem::path();
}

bool ProfilesDialog::renameSelected(const QString &name)
{
    const std::filesystem::path file = selectedFile();
    if (file.empty())
        return false;
    try {
        CSVProfile profile = CSVProfiles::loadFile(file);
        profile.name = name.toStdString();
        // save returns the path it wrote. The old file is removed only when that path differs;
        // removing it when they match would delete the renamed profile just written.
        const std::filesystem::path saved = CSVProfiles::save(profile, m_folder);
        if (saved != file)
            std::filesystem::remove(file);
        // Set before refresh, which leaves this text in place unless loading reports problems.
        m_message->setText(tr("Renamed the profile to \"%1\".").arg(name));
    } catch (const std::exception &error) {
        m_message->setText(QString::fromUtf8(error.what()));
        return false;
    }
    refresh();
    return true;
}

bool ProfilesDialog::deleteSelected()
{
    const std::filesystem::path file = selectedFile();
    std::error_code error;
    // The error_code overload keeps a failed removal from throwing. remove returning false, as for
    // a file already gone, is treated as a failure too.
    if (file.empty() || !std::filesystem::remove(file, error)) {
        m_message->setText(tr("The profile could not be deleted."));
        return false;
    }
    refresh();
    return true;
}

bool ProfilesDialog::exportSelected(const std::filesystem::path &to)
{
    try {
        // The profile is re-read from its file rather than taken from the list, so the exported
        // JSON is what is on disk.
        const CSVProfile profile = CSVProfiles::loadFile(selectedFile());
        OstrelPlatform::replaceFile(to, CSVProfiles::toJSON(profile));
        m_message->setText(tr("Exported the profile \"%1\".").arg(QString::fromStdString(profile.name)));
        return true;
    } catch (const std::exception &error) {
        m_message->setText(QString::fromUtf8(error.what()));
        return false;
    }
}

bool ProfilesDialog::importProfile(const std::filesystem::path &from)
{
    try {
        // Loading comes first, so a file that cannot be read as a profile never reaches the
        // folder.
        const CSVProfile profile = CSVProfiles::loadFile(from);
        CSVProfiles::save(profile, m_folder);
        // refresh runs before the message, so the success text replaces any load-problem text
        // refresh may have set.
        refresh();
        m_message->setText(tr("Imported the profile \"%1\".").arg(QString::fromStdString(profile.name)));
        return true;
    } catch (const std::exception &error) {
        m_message->setText(QString::fromUtf8(error.what()));
        return false;
    }
}

bool ProfilesDialog::forgetSelectedExport()
{
    const QListWidgetItem *item = m_exports->currentItem();
    if (!item)
        return false;
    // The account stored under fileRole tells forgetExport which remembered settings to drop.
    CSVProfiles::forgetExport(m_folder, item->data(fileRole).toString().toStdString());
    refresh();
    return true;
}
