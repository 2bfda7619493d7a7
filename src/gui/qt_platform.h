#pragma once

#include <filesystem>
#include <optional>
#include <vector>

#include "app/workbench_services.h"

class QWidget;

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

// Writes through QSaveFile: the target is either the complete new file or untouched.
class QtFileWriter : public FileWriter {
public:
    void write(const std::filesystem::path &location, const std::string &bytes) override;
};
