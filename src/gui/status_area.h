#pragma once

#include <filesystem>
#include <vector>

#include <QWidget>

#include "app/form_rules.h"

class QLabel;
class QListWidget;
class QPushButton;

// The bottom of the window: a one-line summary of the last outcome and, below it, a bounded
// scrolling list of the files that could not be read. Errors are drawn in the palette's error
// colour, other outcomes in a neutral one.
class StatusArea : public QWidget {
    Q_OBJECT
public:
    explicit StatusArea(QWidget *parent = nullptr);

    // `folder` is where an export went, offered by an Open Folder button; empty for none.
    void draw(const FormRules::StatusReport &report, const QString &folder = {});

    // Per line of the details, the CSV file the Map Columns dialog may open, or an empty path;
    // the Map Columns button beside the list opens the selected line's file.
    void setMappableFiles(std::vector<std::filesystem::path> files);

signals:
    void mapColumnsRequested(const std::filesystem::path &file);

private:
    void showMapButton();

    QLabel *m_summary = nullptr;
    QPushButton *m_openFolder = nullptr;
    QString m_folder;
    QListWidget *m_details = nullptr;
    FormRules::StatusReport m_drawn;
    QPushButton *m_mapButton = nullptr;
    std::vector<std::filesystem::path> m_mappable;
};
