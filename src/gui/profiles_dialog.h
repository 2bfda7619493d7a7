#pragma once

#include <filesystem>

#include <QDialog>

class QLabel;
class QListWidget;

// The saved profiles, each with the bank file it was made from, and the remembered export
// settings: rename, delete, export a profile to a file and import one; forget settings.
class ProfilesDialog : public QDialog {
    Q_OBJECT
public:
    explicit ProfilesDialog(std::filesystem::path folder, QWidget *parent = nullptr);

    QListWidget *profileList() const { return m_profiles; }
    QListWidget *exportList() const { return m_exports; }
    QLabel *message() const { return m_message; }

    // What the buttons do, without their file dialogs; false with a message when it cannot.
    bool renameSelected(const QString &name);
    bool deleteSelected();
    bool exportSelected(const std::filesystem::path &to);
    bool importProfile(const std::filesystem::path &from);
    bool forgetSelectedExport();

private:
    void refresh();
    std::filesystem::path selectedFile() const;

    std::filesystem::path m_folder;
    QListWidget *m_profiles = nullptr;
    QListWidget *m_exports = nullptr;
    QLabel *m_message = nullptr;
};
