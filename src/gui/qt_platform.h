#pragma once

#include <filesystem>
#include <optional>
#include <vector>

#include "app/workbench_services.h"

class QWidget;

// The toolkit's file dialogs keep their last folders and view in a settings file in the
// user's home; nothing but the export the user asked for may be written, so the toolkit's
// settings are pointed where no file can be made. Call before the application object.
void keepToolkitSettingsOffDisk();

// The file picker of the import command: several files, any kind. Gives nothing when cancelled.
class FilePicker {
public:
    virtual ~FilePicker() = default;
    virtual std::optional<std::vector<std::filesystem::path>> pickFiles(QWidget *parent) = 0;
};

class QtFilePicker : public FilePicker {
public:
    std::optional<std::vector<std::filesystem::path>> pickFiles(QWidget *parent) override;
};

// The toolkit's modal save dialog.
class QtSaveDialog : public SaveDialog {
public:
    explicit QtSaveDialog(QWidget *parent) : m_parent(parent) {}
    std::optional<std::filesystem::path> chooseLocation(const std::string &suggestedName,
                                                        std::string_view extension) override;

private:
    QWidget *m_parent;
};
