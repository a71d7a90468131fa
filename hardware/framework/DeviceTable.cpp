/*
 * Collects the device rows of the component families and keeps them in a dBase file through
 * shapelib. Text is UTF-8 in the descriptors, QString in memory and code page 1252 in the file,
 * where it is cut to the field width. Writing and reading share one field list in the order of
 * TDeviceField, so an enum value indexes specs and records alike. File operations that fail return
 * false and describe the reason in *error if the caller passed one.
 */
#include "hardware/framework/DeviceTable.h"

#include "core/ComponentFamily.h"
#include "core/Cp1252.h"
#include "core/FileNames.h"
#include "core/Globals.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <shapefil.h>

#include <algorithm>
#include <memory>

namespace {

struct FieldSpec {
    const char* Name;
    // Counted in bytes of code page 1252, where a character takes one byte.
    int Width;
};

// The order must follow TDeviceField, because the enum value is the index. The names are also what
// fieldIndexes looks for, so after a rename an existing table is reported as damaged. dBase allows
// ten characters for a name, which CONNECTION uses up.
constexpr std::array<FieldSpec, kDeviceFieldCount> kFields = {{
    {"MANUFACT", 24},
    {"DEVICE", 40},
    {"CONNECTION", 10},
    {"DI", 4},
    {"DO", 4},
    {"PIO", 4},
    {"AI", 4},
    {"AO", 4},
    {"REL", 4},
    {"COUNT", 4},
    {"OTHER", 60},
    {"TYPE", 32},
}};

QString errorText(const char* german, const char* english, const char* french, const QString& file)
{
    return Lang3(german, english, french).arg(QDir::toNativeSeparators(file));
}

QString missingText(const QString& file)
{
    return errorText("Die Tabelle der unterstützten Hardware \"%1\" fehlt.",
                     "The table of supported hardware \"%1\" is missing.",
                     "La table du matériel supporté \"%1\" est introuvable.", file);
}

QString corruptText(const QString& file)
{
    return errorText("Die Tabelle der unterstützten Hardware \"%1\" ist beschädigt.",
                     "The table of supported hardware \"%1\" is damaged.",
                     "La table du matériel supporté \"%1\" est endommagée.", file);
}

QString unwritableText(const QString& file)
{
    return errorText("Die Tabelle \"%1\" kann nicht geschrieben werden.", "The table \"%1\" cannot be written.",
                     "La table \"%1\" ne peut pas être écrite.", file);
}

// Closes the table on every return path. For a table being written, closing also writes out the
// pending record and the header.
struct DbfCloser {
    void operator()(DBFInfo* handle) const { DBFClose(handle); }
};
using Dbf = std::unique_ptr<DBFInfo, DbfCloser>;

// The table's fields by number; false when one is missing.
bool fieldIndexes(DBFHandle dbf, std::array<int, kDeviceFieldCount>& indexes)
{
    for (size_t f = 0; f < indexes.size(); ++f) {
        // The column is looked up by name, so a table with reordered or additional columns still
        // reads correctly.
        indexes[f] = DBFGetFieldIndex(dbf, kFields[f].Name);
        if (indexes[f] < 0)
            return false;
    }
    return true;
}

// The file holds every record its header promises.
bool recordsComplete(const QString& fileName, DBFHandle dbf)
{
    const qint64 size = QFileInfo(fileName).size();
    // The record count comes from the header, so a shortened file can still open. The twelve
    // fields above give a header of 417 bytes and records of 195 (the widths plus the deletion
    // flag), so 10 records need at least 2367 bytes. A larger file passes, since an end mark may
    // follow.
    return size >= qint64(dbf->nHeaderLength) + qint64(dbf->nRecordLength) * qint64(dbf->nRecords);
}

} // namespace

const char* DeviceFieldName(TDeviceField field)
{
    return kFields[size_t(field)].Name;
}

int DeviceFieldWidth(TDeviceField field)
{
    return kFields[size_t(field)].Width;
}

std::vector<TDeviceRecord> SupportedDevices(const std::vector<const TComponentFamily*>& families)
{
    // The copy loop below uses one index for both arrays, so their sizes must agree.
    static_assert(std::tuple_size_v<TDeviceFields> == kDeviceFieldCount);
    std::vector<std::pair<DeviceSection, TDeviceRecord>> found;
    for (const TComponentFamily* family : families) {
        // A family without a Devices function contributes no rows.
        if (!family->Devices)
            continue;
        for (const TDeviceRows& rows : family->Devices())
            for (const TDeviceFields& row : rows.Rows) {
                TDeviceRecord& record = found.emplace_back(rows.Section, TDeviceRecord{}).second;
                for (size_t f = 0; f < row.size(); ++f)
                    record.Fields[f] = QString::fromUtf8(row[f]);
            }
    }
    // The sort must be stable to keep the order of families and rows within a section. If family A
    // has rows in sections 2 and 1 and family B one in section 1, the result is A's row of section
    // 1, B's row, then A's row of section 2.
    std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<TDeviceRecord> records;
    records.reserve(found.size());
    for (auto& [section, record] : found)
        records.push_back(std::move(record));
    return records;
}

bool WriteDeviceTable(const QString& fileName, std::span<const TDeviceRecord> records, QString* error)
{
    const auto fail = [&] {
        if (error)
            *error = unwritableText(fileName);
        return false;
    };
    // shapelib names the file it creates itself (".dbf"): the table is made
    // in a folder of its own and moved into place when complete.
    QTemporaryDir scratch(QFileInfo(fileName).absolutePath() + QStringLiteral("/devices-XXXXXX"));
    if (!scratch.isValid())
        return fail();
    const QString made = scratch.filePath(QStringLiteral("devices.dbf"));
    {
        // Language driver 87: Windows ANSI (code page 1252).
        Dbf dbf(DBFCreateEx(QFile::encodeName(made).constData(), "LDID/87"));
        if (!dbf)
            return fail();
        for (const FieldSpec& field : kFields)
            if (DBFAddField(dbf.get(), field.Name, FTString, field.Width, 0) < 0)
                return fail();
        int row = 0;
        for (const TDeviceRecord& record : records) {
            for (size_t f = 0; f < record.Fields.size(); ++f) {
                // Converted before it is cut, so that left() counts bytes as the field width does.
                // The cut is needed because shapelib reports a text that is too long as a failed
                // write.
                const QByteArray text = toCp1252(record.Fields[f]).left(kFields[f].Width);
                if (!DBFWriteStringAttribute(dbf.get(), row, int(f), text.constData()))
                    return fail();
            }
            ++row;
        }
    }
    // The end of the block above has closed the table, so it is complete before it moves.
    // QFile::rename does not overwrite, so an existing target has to go first.
    QFile::remove(fileName);
    if (!QFile::rename(made, fileName))
        return fail();
    return true;
}

bool ReadDeviceTable(const QString& fileName, std::vector<TDeviceRecord>& records, QString* error)
{
    // Cleared before any check, so a failed read leaves no records of an earlier one.
    records.clear();
    if (!QFileInfo(fileName).isFile()) {
        if (error)
            *error = missingText(fileName);
        return false;
    }
    Dbf dbf(DBFOpen(QFile::encodeName(fileName).constData(), "rb"));
    std::array<int, kDeviceFieldCount> indexes{};
    if (!dbf || !fieldIndexes(dbf.get(), indexes) || !recordsComplete(fileName, dbf.get())) {
        if (error)
            *error = corruptText(fileName);
        return false;
    }
    const int count = DBFGetRecordCount(dbf.get());
    records.reserve(size_t(count));
    for (int row = 0; row < count; ++row) {
        if (DBFIsRecordDeleted(dbf.get(), row))
            continue;
        TDeviceRecord& record = records.emplace_back();
        for (size_t f = 0; f < indexes.size(); ++f) {
            const char* text = DBFReadStringAttribute(dbf.get(), row, indexes[f]);
            // Converted at once, because shapelib reuses the buffer behind text for the next read.
            record.Fields[f] = text ? fromCp1252(QByteArrayView(text)).trimmed() : QString();
        }
    }
    return true;
}

// Here record is the row number in the file, deleted rows included, whereas ReadDeviceTable leaves
// deleted rows out of its result.
bool WriteDeviceField(const QString& fileName, int record, TDeviceField field, const QString& value,
                      QString* error)
{
    Dbf dbf(DBFOpen(QFile::encodeName(fileName).constData(), "rb+"));
    const int index = dbf ? DBFGetFieldIndex(dbf.get(), DeviceFieldName(field)) : -1;
    const QByteArray text = toCp1252(value).left(DeviceFieldWidth(field));
    // A failed open leaves index at -1, so the first test ends the chain before the null handle is
    // used.
    if (index < 0 || record < 0 || record >= DBFGetRecordCount(dbf.get())
        || !DBFWriteStringAttribute(dbf.get(), record, index, text.constData())) {
        if (error)
            *error = unwritableText(fileName);
        return false;
    }
    return true;
}

QString DeviceTableFileName()
{
    return resolveFileName(QStringLiteral("DEVICES.DBF"), ExeFolder);
}
