#include "gui/qt_platform.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QSettings>

#include "import/statement_intake.h"
#include "platform/safe_file.h"

namespace {

std::filesystem::path toPath(const QString &file)
{
    return std::filesystem::path(file.toStdU16String());
}

// "*.csv *.CSV": the patterns of some extensions in both cases, as file systems tell them apart.
QString patterns(std::span<const std::string_view> extensions)
{
    QStringList list;
    for (const std::string_view extension : extensions) {
        const QString suffix = QString::fromUtf8(extension.data(), static_cast<qsizetype>(extension.size()));
        list << QStringLiteral("*.") + suffix << QStringLiteral("*.") + suffix.toUpper();
    }
    return list.join(u' ');
}

// All files, every statement format together, then each format alone, as the readers name them.
QString statementFilter()
{
    QStringList formats;
    QStringList all;
    for (const StatementReader &reader : statementReaders()) {
        const QString own = patterns(reader.extensions);
        const QString other = patterns(reader.otherExtensions);
        const QString both = other.isEmpty() ? own : own + u' ' + other;
        all << both;
        formats << QString::fromUtf8(reader.name.data(), static_cast<qsizetype>(reader.name.size())) +
                       QStringLiteral(" (") + both + u')';
    }
    return QCoreApplication::translate("FileDialogs", "All files (*)") + QStringLiteral(";;") +
           QCoreApplication::translate("FileDialogs", "Bank statements") + QStringLiteral(" (") +
           all.join(u' ') + QStringLiteral(");;") + formats.join(QStringLiteral(";;"));
}

}  // namespace

void keepToolkitSettingsOffDisk()
{
    // A path below a device node: every attempt to create the folder or the file fails, so
    // reading gives the defaults and saving writes nothing.
    for (QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat})
        QSettings::setPath(format, QSettings::UserScope, QStringLiteral("/dev/null/ostrel"));
}

std::optional<std::vector<std::filesystem::path>> QtFilePicker::pickFiles(QWidget *parent)
{
    const QStringList files =
        QFileDialog::getOpenFileNames(parent, QCoreApplication::translate("FileDialogs", "Import Statements"),
                                      QString(), statementFilter());
    if (files.isEmpty())
        return std::nullopt;
    std::vector<std::filesystem::path> locations;
    locations.reserve(static_cast<std::size_t>(files.size()));
    for (const QString &file : files)
        locations.push_back(toPath(file));
    return locations;
}

std::optional<std::filesystem::path> QtSaveDialog::chooseLocation(const std::string &suggestedName,
                                                                  std::string_view extension)
{
    QFileDialog dialog(m_parent, QCoreApplication::translate("FileDialogs", "Export Statement"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    const QString suffix = QString::fromUtf8(extension.data(), static_cast<qsizetype>(extension.size()));
    // The name keeps the format's extension unless the user types one.
    dialog.setDefaultSuffix(suffix);
    dialog.setNameFilter(
        QCoreApplication::translate("FileDialogs", "%1 files (*.%2)").arg(suffix.toUpper(), suffix));
    // A suggestion with a folder opens there (the folder of the last export of this run).
    const std::filesystem::path suggested(suggestedName);
    const std::filesystem::path folder = suggested.parent_path();
    std::error_code unreadable;
    dialog.setDirectory(!folder.empty() && std::filesystem::is_directory(folder, unreadable)
                            ? QString::fromStdU16String(folder.u16string())
                            : QDir::homePath());
    dialog.selectFile(QString::fromStdU16String(suggested.filename().u16string()));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return toPath(dialog.selectedFiles().constFirst());
}
