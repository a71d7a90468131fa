#pragma once
// The table of supported devices: one record per device the hardware
// drivers serve, with its manufacturer, connection and channel counts. Each
// family keeps the rows of its devices in its descriptor (TDeviceRows,
// core/ComponentFamily.h); the tool make_device_table collects them from the
// list of families and writes them into the dBase file DEVICES.DBF beside
// the program when the program is built. The supported-hardware list
// (HardwareList.h) reads that file.
//
// Every field is text. A channel field holds the number of channels; "#"
// means the number depends on the device type, an empty field that the
// function is missing or not supported.

#include <QString>

#include <array>
#include <span>
#include <vector>

struct TComponentFamily;

// The fields in file order.
enum class TDeviceField {
    Manufact,    // "MANUFACT": manufacturer
    Device,      // "DEVICE": device name
    Connection,  // "CONNECTION": USB, COM, LPT, PCI, ISA ...
    DI,          // digital inputs
    DO,          // digital outputs
    PIO,         // digital lines with programmable direction
    AI,          // analog inputs
    AO,          // analog outputs
    REL,         // relay outputs
    Count,       // "COUNT": hardware counters
    Other,       // "OTHER": other functions
    Type,        // "TYPE": the driver's interface class
};
inline constexpr int kDeviceFieldCount = 12;

// The field's name in the file ("MANUFACT", "DEVICE", ...) and its width.
const char* DeviceFieldName(TDeviceField field);
int DeviceFieldWidth(TDeviceField field);

// One record: the fields in file order.
struct TDeviceRecord {
    std::array<QString, kDeviceFieldCount> Fields;

    const QString& operator[](TDeviceField f) const { return Fields[size_t(f)]; }
    QString& operator[](TDeviceField f) { return Fields[size_t(f)]; }
};

// The devices of the families, in table order: section by section
// (DeviceSection), within a section family by family in the order given.
std::vector<TDeviceRecord> SupportedDevices(const std::vector<const TComponentFamily*>& families);

// Writes the records into a dBase file (code page Windows ANSI), replacing
// an existing file only when the whole table is written. False with the
// reason in *error when it cannot be written.
bool WriteDeviceTable(const QString& fileName, std::span<const TDeviceRecord> records, QString* error = nullptr);

// Reads every record of a dBase file in table order. A missing file, a file
// that is no dBase table, a table that lacks one of the fields or whose
// records are cut off gives false with the reason in *error, in the user's
// language.
bool ReadDeviceTable(const QString& fileName, std::vector<TDeviceRecord>& records, QString* error = nullptr);

// Writes one field of one record back into the file (the list's maintenance
// mode edits the table in place). False with the reason in *error.
bool WriteDeviceField(const QString& fileName, int record, TDeviceField field, const QString& value,
                      QString* error = nullptr);

// DEVICES.DBF in the program's folder (ExeFolder; any letter case).
QString DeviceTableFileName();
