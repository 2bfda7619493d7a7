#pragma once

#include <filesystem>
#include <string>

#include <QDialog>

#include "import/csv/csv_mapping.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;
class QTableWidget;

// Says which column of a CSV file is which: the file's first records with a role picker
// above each column, the reading's controls, and a live preview of the rows the mapping
// gives. Import reads the file with the mapping; Save as Profile names and saves it.
class MapColumnsDialog : public QDialog {
    Q_OBJECT
public:
    // Starts from the automatic readings' guess, or `start` when given.
    MapColumnsDialog(std::filesystem::path file, std::string bytes, QWidget *parent = nullptr,
                     const CSVMapping *start = nullptr);

    const CSVMapping &mapping() const { return m_mapping; }
    // The text of the button that accepts the mapping ("Import" unless set).
    void setAcceptText(const QString &text);
    // The name of the profile last saved from the dialog; empty when none was.
    const std::string &savedProfile() const { return m_savedProfile; }

    // The preview's rows and the line below it, for tests.
    QTableWidget *preview() const { return m_preview; }
    QLabel *summary() const { return m_summary; }
    QComboBox *rolePicker(int column) const;
    // Saves the mapping as a profile of this name into the profile folder; false with a
    // message in the summary when it cannot.
    bool saveProfile(const QString &name);

private:
    void readControls();
    void showControls();
    void refreshGrid();
    void refreshPreview();
    void showSkipRules();

    std::filesystem::path m_file;
    std::string m_bytes;
    CSVMapping m_mapping;
    std::string m_savedProfile;
    bool m_updating = false;

    QComboBox *m_encoding = nullptr;
    QComboBox *m_delimiter = nullptr;
    QCheckBox *m_header = nullptr;
    QSpinBox *m_linesBefore = nullptr;
    QComboBox *m_dateOrder = nullptr;
    QLineEdit *m_datePattern = nullptr;
    QComboBox *m_decimal = nullptr;
    QComboBox *m_sign = nullptr;
    QLineEdit *m_outWords = nullptr;
    QLineEdit *m_inWords = nullptr;
    QComboBox *m_skipColumn = nullptr;
    QLineEdit *m_skipText = nullptr;
    QListWidget *m_skipRules = nullptr;
    QTableWidget *m_grid = nullptr;
    QTableWidget *m_preview = nullptr;
    QLabel *m_summary = nullptr;
    QPushButton *m_acceptButton = nullptr;
};
