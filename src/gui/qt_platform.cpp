#include "gui/qt_platform.h"

#include <stdexcept>

#include <QDir>
#include <QFileDialog>
#include <QSaveFile>

namespace {

std::filesystem::path toPath(const QString &file)
{
    return std::filesystem::path(file.toStdU16String());
}

}  // namespace

std::optional<std::vector<std::filesystem::path>> QtFilePicker::pickFiles(QWidget *parent)
{
    const QStringList files = QFileDialog::getOpenFileNames(
        parent, QStringLiteral("Import Statements"), QString(),
        QStringLiteral("All files (*);;Bank statements (*.csv *.tsv *.txt *.mt940 *.sta *.mta *.swi *.bai *.bai2 *.pdf *.xml *.camt *.053 *.ofx *.qfx *.qbo);;PDF documents (*.pdf *.PDF);;CSV text (*.csv *.CSV)"));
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
    QFileDialog dialog(m_parent, QStringLiteral("Export Statement"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    const QString suffix = QString::fromUtf8(extension.data(), static_cast<qsizetype>(extension.size()));
    // The name keeps the format's extension unless the user types one.
    dialog.setDefaultSuffix(suffix);
    dialog.setNameFilter(suffix.toUpper() + QStringLiteral(" files (*.") + suffix + QStringLiteral(")"));
    dialog.setDirectory(QDir::homePath());
    dialog.selectFile(QString::fromStdString(suggestedName));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return toPath(dialog.selectedFiles().constFirst());
}

void QtFileWriter::write(const std::filesystem::path &location, const std::string &bytes)
{
    QSaveFile file(QString::fromStdU16String(location.u16string()));
    if (!file.open(QIODevice::WriteOnly))
        throw std::runtime_error(file.errorString().toStdString());
    if (file.write(bytes.data(), static_cast<qint64>(bytes.size())) != static_cast<qint64>(bytes.size()))
        throw std::runtime_error(file.errorString().toStdString());
    if (!file.commit())
        throw std::runtime_error(file.errorString().toStdString());
}
