#pragma once
// The supported-hardware list without its window: the table of devices
// (DEVICES.DBF, DeviceTable.h) with the window's filters, its two sort
// orders, its texts in three languages and the grouped report.
//
// The filter is rebuilt from the two drop-downs and the seven function
// boxes on every change; the active conditions are joined with " and ":
//   connection chosen            Connection='USB'
//   manufacturer chosen          Manufact='X'
//   Analog IN, Analog OUT,       not AI='', not AO='', not PIO='',
//   Progr. IN/OUT, Counter,      not COUNT='', not REL=''
//   Relay
//   Digital IN                   (not DI='' or not PIO='')
//   Digital OUT                  (not DO='' or not PIO='')
// so a device with only programmable lines counts as digital input and
// output. The first item of a drop-down ("Alle", "All" or a blank) chooses
// nothing. The reset button is enabled exactly while a condition is active.

#include "hardware/framework/DeviceTable.h"

#include <QString>
#include <QStringList>

#include <array>
#include <vector>

// The function boxes in window order: cb_DI, cb_DO, cb_PIO, cb_AI, cb_AO,
// cb_REL, cb_CNT.
enum class THardwareFunction { DI, DO, PIO, AI, AO, REL, CNT };
inline constexpr int kHardwareFunctionCount = 7;

// The sort orders of SortCombo: the index tags "MANUFACT" and "CONNECTION".
enum class THardwareSort { Manufacturer, Connection };

// The window's and the report's texts in one language.
struct THardwareListTexts {
    QString Caption;         // window and report title
    QString PrintGroup;      // "Print && Sort"
    QString PrintButton;     // "&Print report..."
    QString SortLabel;       // "sorted by..."
    QStringList SortItems;   // "Manufacturer", "Connection"
    QString Legend;          // "Legend:"
    QStringList LegendLines; // "# = ...", "Empty = ..."
    QString FilterGroup;     // "Database filter"
    QString ResetButton;     // "All filters OFF"
    QString FunctionsLabel;  // above the function boxes
    QString ManufacturerLabel;
    QString ConnectionLabel;
    QString DeviceTitle;     // grid title of the device name
    QString OtherTitle;      // grid title of the other functions
    QStringList FunctionLabels;  // the vertical labels in box order
    QString CloseButton;     // "&Close"
    QString AllItem;         // first item of both filter drop-downs
    QStringList ReportLegend;  // the report's legend lines
    QString ReportNote;        // the column note of the report
    QString ReportHint;        // the hint text of the report
    QString VendorsTitle;      // heading of the vendors' contact lines
};

// 0 German, 1 English, 2 French (any other: German).
THardwareListTexts HardwareListTexts(int language);

// The grid's columns (every field but TYPE) with their titles and widths.
struct THardwareColumn {
    TDeviceField Field;
    QString Title;
    int Width;
    int Tint;  // 0 none, 1 DI/DO/PIO, 2 AI/AO, 3 REL/COUNT
};
const std::vector<THardwareColumn>& HardwareColumns();
// A column's title in the window's language: the manufacturer, device and
// other-functions columns, which the table names by no sign, take words.
QString HardwareColumnTitle(const THardwareColumn& column, const THardwareListTexts& texts);

// A descriptive text of the device table (held in English) in the given
// language (0, 1 or 2); product names and unknown texts stay as they are.
QString DeviceTableText(const QString& stored, int language);

// The program file carries the maintenance name: its file name without
// the Windows extension ".EXE" (which Linux programs lack), in upper case,
// is "MAWIDOL". The list then allows editing and asks for the language.
bool IsMaintenanceProgram(const QString& programFile);

class THardwareList {
public:
    // Reads the table (the records in table order) and fills the filter
    // items; the filter and the sort order are reset. False with the reason
    // in *error (in the current language) when the table is missing or
    // damaged: the list is empty then.
    bool Open(const QString& fileName, QString* error = nullptr);
    const QString& FileName() const { return m_fileName; }
    const std::vector<TDeviceRecord>& Records() const { return m_records; }

    // The language of the first filter item (0, 1 or 2).
    void SetLanguage(int language);
    // A field of a record as the list shows it in its language.
    QString ShownText(const TDeviceRecord& record, TDeviceField field) const;
    // The first item, then each distinct connection in table order.
    QStringList ConnectionItems() const;
    // The first item, then each distinct manufacturer, sorted (shown in
    // the list's language).
    QStringList ManufacturerItems() const;

    // The chosen items (0: the first item, no filter).
    void SetConnection(int index);
    void SetManufacturer(int index);
    int Connection() const { return m_connection; }
    int Manufacturer() const { return m_manufacturer; }
    void SetFunction(THardwareFunction function, bool checked);
    bool Function(THardwareFunction function) const { return m_functions[size_t(function)]; }
    // "All filters OFF": both drop-downs to their first item, all boxes cleared.
    void Reset();

    // The filter expression ("" without a condition).
    QString FilterText() const;
    // A condition is active: the table is filtered, the reset button enabled.
    bool Filtered() const { return !FilterText().isEmpty(); }
    bool Matches(const TDeviceRecord& record) const;

    void SetSort(THardwareSort sort) { m_sort = sort; }
    THardwareSort Sort() const { return m_sort; }
    // The report's group expression: "[MANUFACT]" or "[CONNECTION]".
    QString GroupExpression() const;
    // The record numbers (into Records()) the filter lets through, in the
    // sort order: by the sort field, records of equal value in table order.
    std::vector<int> Shown() const;

    // Changes a field of a record in the list and in the file (maintenance).
    bool SetField(int record, TDeviceField field, const QString& value, QString* error = nullptr);

    // The report as HTML: the title, the legend, the column note and the
    // hint; a group per value of the sort field with the column headings;
    // a line per shown record; the vendors of the shown devices.
    QString ReportHtml(const THardwareListTexts& texts) const;

private:
    QString m_fileName;
    std::vector<TDeviceRecord> m_records;
    QStringList m_connections;    // distinct, table order
    QStringList m_manufacturers;  // distinct, sorted
    QString m_allItem = QStringLiteral("Alle");
    int m_language = 0;
    int m_connection = 0;
    int m_manufacturer = 0;
    std::array<bool, kHardwareFunctionCount> m_functions{};
    THardwareSort m_sort = THardwareSort::Manufacturer;
};
