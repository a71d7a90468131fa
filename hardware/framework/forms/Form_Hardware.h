#pragma once
// TForm_Hardware: the supported-hardware list. A grid over DEVICES.DBF
// (one row per device, the channel columns tinted in three groups) under a
// top panel with the print and sort group, the filter group (manufacturer,
// connection, seven device functions, "All filters OFF"), the legend and
// the close button. The filters, the sort orders, the texts and the report
// are THardwareList's (hardware/framework/HardwareList.h); the report is a
// text document shown in a print preview and printed through the shared
// printer as every printout is (a PDF file where no printer is installed,
// written whole).

#include "hardware/framework/HardwareList.h"

#include <QDialog>

#include <array>
#include <functional>
#include <memory>

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPageRanges;
class QPainter;
class QPrintPreviewDialog;
class QPrinter;
class QPushButton;
class QTableWidget;
class QTableWidgetItem;
class QTextDocument;

class TForm_Hardware : public QDialog {
    Q_OBJECT
public:
    // `language` 0, 1 or 2; `maintenance`: the grid allows editing, each
    // change is written into the table.
    TForm_Hardware(int language, bool maintenance, QWidget* parent = nullptr);
    ~TForm_Hardware() override;

    // What showing the window does: opens the table (false, with the reason
    // shown in a message box, when it is missing or damaged: the window
    // stays empty), fills the filter drop-downs, sets the texts and sorts
    // by manufacturer.
    bool OpenTable(const QString& fileName);

    THardwareList& List() { return m_list; }
    const THardwareListTexts& Texts() const { return m_texts; }

    // The report of the rows shown, as the preview shows and prints it.
    std::unique_ptr<QTextDocument> ReportDocument() const;
    // Prints the report on `printer` as one document (the pages the printer
    // dialog chose); false when it was not printed (the cause was told).
    bool PrintReport(QPrinter& printer) const;
    // The report's pages, as the preview shows them and the printer prints
    // them: with `painter` on its device, 2 cm margins, the page number at
    // the bottom right; `newPage` begins each page after the first. Only
    // `pages` when not empty. False when a page could not be begun.
    bool DrawReport(QPainter& painter, const QPageRanges& pages, const std::function<bool()>& newPage) const;
    // The print button of the report's preview.
    static QAction* PreviewPrintAction(QPrintPreviewDialog& preview);

    QGroupBox* PrintGroup = nullptr;
    QPushButton* PrintBtn = nullptr;
    QLabel* SortLabel = nullptr;
    QComboBox* SortCombo = nullptr;
    QGroupBox* FilterGroup = nullptr;
    QLabel* ManuLabel = nullptr;
    QComboBox* ManuCombo = nullptr;
    QLabel* AtLabel = nullptr;
    QComboBox* AtCombo = nullptr;
    QLabel* FunctionsLabel = nullptr;
    // cb_DI, cb_DO, cb_PIO, cb_AI, cb_AO, cb_REL, cb_CNT.
    std::array<QCheckBox*, kHardwareFunctionCount> FunctionBoxes{};
    std::array<QLabel*, kHardwareFunctionCount> FunctionLabels{};
    QPushButton* ResetBtn = nullptr;
    QLabel* LegendLabel = nullptr;
    std::array<QLabel*, 2> LegendLines{};
    QPushButton* CloseBtn = nullptr;
    QTableWidget* Grid = nullptr;

    // "&Print report...": the report's print preview; its print button asks
    // for the printer and prints the report (PrintReport).
    void PrintBtnClick();

private:
    void setTexts();
    void fillCombos();
    void applyFilter();
    void fillGrid();
    void gridEdited(QTableWidgetItem* item);

    THardwareList m_list;
    THardwareListTexts m_texts;
    bool m_maintenance;
    bool m_filling = false;
};

// The help menu's "Unterstütze Hardware...": the list over DEVICES.DBF
// beside the program, modal. The language is the stored one, or the one the
// user chooses when the program carries the maintenance name.
void ShowSupportedHardware(QWidget* parent, const QString& programFile);
