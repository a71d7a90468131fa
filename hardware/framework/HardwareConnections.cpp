/*
 * Turns a connection settings file into editable rows and puts changed values back. LoadFromIni
 * builds the rows from a fixed list of keys, Select and SelectOnly mark some of them, and Change
 * runs the property dialog for the marked ones. Change alters only the rows in memory; the ini
 * object sees the new values when SaveToIni is called. The Kind text of a row decides which
 * control the dialog shows, how its result becomes a value and which rows can change together.
 */
#include "hardware/framework/HardwareConnections.h"

#include "core/Globals.h"
#include "core/Helpers.h"
#include "core/IniFile.h"
#include "core/PropertyDlg.h"
#include "core/Translation.h"
#include "hardware/framework/Comm.h"
#include "hardware/framework/IOPort.h"

#include <algorithm>
#include <array>

namespace {

// Several keys may share a Kind, so a row keeps its Key as well: only that leads back to the entry
// in the file.
struct KeyKind {
    const char* Key;
    const char* Kind;
};

// The keys a row is made for, in the order a section's rows follow.
constexpr std::array<KeyKind, 9> kKeys{{
    {"Basisadresse", "PORT"},
    {"COM", "COM"},
    {"LPT", "LPT"},
    {"Device", "ID"},
    {"DeviceIndex", "ID"},
    {"Joystick#", "JOYST"},
    {"MIDIIN", "MIDI IN"},
    {"MIDIOUT", "MIDI OUT"},
    {"ADDRESS", "ADDRESS"},
}};

const QString kDash = QStringLiteral("-");

bool isMidi(const QString& kind)
{
    return kind == QLatin1String("MIDI IN") || kind == QLatin1String("MIDI OUT");
}

// A cell's number; the mend of a cell that holds no number: 0, the first
// item.
int numberOf(const QString& value)
{
    bool ok = false;
    const int n = value.trimmed().toInt(&ok);
    return ok ? n : 0;
}

// Calling an empty std::function would throw, so a list that was not set counts as empty.
QStringList listOr(const std::function<QStringList()>& list)
{
    return list ? list() : QStringList();
}

// The drop-down of a kind: its items and, for JOYST, the joystick number
// each item stands for (the item index for the other kinds).
struct Choice {
    // Items and Numbers run in parallel and must stay equally long: Change finds the preset item
    // through Numbers and turns the picked index back into a number with it.
    QStringList Items;
    std::vector<int> Numbers;
};

Choice choiceFor(const QString& kind, const THardwareConnections& rows)
{
    Choice c;
    // Must run after the last item is added, since it takes the length from Items.
    const auto numbered = [&c] {
        c.Numbers.resize(size_t(c.Items.size()));
        for (size_t i = 0; i < c.Numbers.size(); ++i)
            c.Numbers[i] = int(i);
    };
    if (kind == QLatin1String("COM")) {
        c.Items << Translate(QStringLiteral("Kein"));
        // Every port the serial lines take.
        for (int i = 1; i <= kMaxComPort; ++i)
            c.Items << QStringLiteral("COM%1").arg(i);
        numbered();
    } else if (kind == QLatin1String("LPT")) {
        c.Items << Translate(QStringLiteral("Kein")) << QStringLiteral("LPT1") << QStringLiteral("LPT2")
                << QStringLiteral("LPT3");
        numbered();
    } else if (kind == QLatin1String("JOYST")) {
        c.Items << Translate(QStringLiteral("Kein"));
        c.Numbers.push_back(0);
        if (rows.Joysticks)
            for (const int i : rows.Joysticks()) {
                // The callback counts joysticks from 0, the stored number from 1, with 0 for none.
                // Indices 0 and 2 give the items "Kein" (translated), "Joystick #1" and "Joystick
                // #3" with the numbers 0, 1 and 3.
                c.Items << QStringLiteral("Joystick #%1").arg(i + 1);
                c.Numbers.push_back(i + 1);
            }
    } else if (kind == QLatin1String("MIDI IN")) {
        // No "Kein" is added for MIDI; the list has to bring it as its entry 0, or the stored
        // indices would shift.
        c.Items = listOr(rows.MidiInputNames);
        numbered();
    } else if (kind == QLatin1String("MIDI OUT")) {
        c.Items = listOr(rows.MidiOutputNames);
        numbered();
    }
    return c;
}

} // namespace

QStringList THardwareConnections::Headers()
{
    return {Lang3("Bezeichnung", "Designation", "Désignation"), Lang3("Name", "Name", "Nom"),
            Lang3("Verbindung", "Connection", "Connexion"), Lang3("Wert", "Value", "Valeur")};
}

void THardwareConnections::LoadFromIni(const IniFile& ini)
{
    m_rows.clear();
    const QStringList sections = ini.readSections();
    if (sections.isEmpty()) {
        // The empty Key marks this row as a message: SaveToIni skips it and CanChange refuses it.
        m_rows.push_back({kDash,
                          Lang3("Projekt verwendet keine Hardware", "No hardware devices in project",
                                "Aucun module matériel dans le projet"),
                          kDash, kDash, QString()});
        return;
    }
    for (const QString& section : sections) {
        const QString name = ini.readString(section, QStringLiteral("Name"));
        for (const KeyKind& k : kKeys) {
            const QString key = QLatin1String(k.Key);
            if (ini.valueExists(section, key))
                m_rows.push_back({section, name, QLatin1String(k.Kind), ini.readString(section, key), key});
        }
    }
}

void THardwareConnections::SaveToIni(IniFile& ini) const
{
    // The key is looked up again at saving, so an ini object that lacks it does not gain it.
    for (const THardwareConnection& row : m_rows)
        if (!row.Key.isEmpty() && ini.valueExists(row.Section, row.Key))
            ini.writeString(row.Section, row.Key, row.Value);
}

QString THardwareConnections::ShownValue(const THardwareConnection& row) const
{
    if (!isMidi(row.Kind))
        return row.Value;
    const QStringList names = listOr(row.Kind == QLatin1String("MIDI IN") ? MidiInputNames : MidiOutputNames);
    bool ok = false;
    const int index = row.Value.trimmed().toInt(&ok);
    // With the names "Kein", "A" and "B", a stored "2" shows "B", while "7" or "abc" shows as it
    // stands. Only the display changes; the row keeps the index.
    return ok && index >= 0 && index < names.size() ? names[index] : row.Value;
}

QStringList THardwareConnections::Lines() const
{
    QStringList lines;
    for (const THardwareConnection& row : m_rows)
        lines << QStringList{row.Section, row.Name, row.Kind, ShownValue(row)}.join(QLatin1Char(';'));
    return lines;
}

void THardwareConnections::Select(int row, bool selected)
{
    if (row >= 0 && row < int(m_rows.size()))
        m_rows[size_t(row)].Selected = selected;
}

void THardwareConnections::SelectOnly(const std::vector<int>& rows)
{
    for (THardwareConnection& r : m_rows)
        r.Selected = false;
    // Row numbers outside the list are ignored by Select.
    for (const int r : rows)
        Select(r, true);
}

bool THardwareConnections::CanChange() const
{
    const int current = CurrentRow();
    // Testing the current row's key is enough, because LoadFromIni makes the message row only as
    // the sole row.
    if (current < 0 || m_rows[size_t(current)].Key.isEmpty())
        return false;
    const QString& kind = m_rows[size_t(current)].Kind;
    // The first selected row sets the kind, and unselected rows do not count. Change relies on
    // this when it gives one value to all selected rows.
    return std::all_of(m_rows.begin(), m_rows.end(),
                       [&kind](const THardwareConnection& r) { return !r.Selected || r.Kind == kind; });
}

int THardwareConnections::CurrentRow() const
{
    const auto it =
        std::find_if(m_rows.begin(), m_rows.end(), [](const THardwareConnection& r) { return r.Selected; });
    return it == m_rows.end() ? -1 : int(it - m_rows.begin());
}

int THardwareConnections::Change()
{
    if (!CanChange())
        return mrCancel;
    const THardwareConnection& current = m_rows[size_t(CurrentRow())];
    const QString kind = current.Kind;
    const auto selected = std::count_if(m_rows.begin(), m_rows.end(), [](const auto& r) { return r.Selected; });

    TDefault_Dlg& dialog = the_Default_Dlg();
    dialog.Caption = selected == 1 ? current.Name : kind;
    dialog.HelpContext = 0;
    TPropScrollbox& rows = dialog.PropScrollbox;

    const bool hex = kind == QLatin1String("PORT") || kind == QLatin1String("ID");
    const bool address = kind == QLatin1String("ADDRESS");
    // The dialog rows work on text and index, which are read back after OK; the stored values stay
    // untouched until then, so Cancel needs no undo.
    QString text = current.Value;
    int index = 0;
    Choice choice;
    if (hex) {
        rows.AddNumberRow(kind, text, 4, 120, TextRule::Hex);
    } else if (address) {
        // Room for a stored address longer than the usual 15 characters
        // (a TCP link's host and port), so the edit never cuts it.
        rows.AddEditRow(kind, text, int(std::max<qsizetype>(15, text.size())), 120);
    } else {
        choice = choiceFor(kind, *this);
        const int number = numberOf(current.Value);
        // A value that is no item (a port beyond the list, a device not
        // present now) shows no item and, unless the user picks one, stays.
        const auto at = std::find(choice.Numbers.begin(), choice.Numbers.end(), number);
        // With the joystick numbers 0, 1 and 3, a stored 3 presets item 2 and a stored 2 gives -1.
        index = at == choice.Numbers.end() ? -1 : int(at - choice.Numbers.begin());
        const bool wide = kind == QLatin1String("JOYST") || isMidi(kind);
        rows.AddComboRow(kind, index, choice.Items, wide ? 200 : 120);
    }
    if (dialog.ShowModal() != mrOk)
        return mrCancel;

    QString value;
    if (hex)
        value = HexWord(DialogHexWord(text));
    else if (address)
        value = text;
    else if (index >= 0 && index < int(choice.Numbers.size()))
        value = QString::number(choice.Numbers[size_t(index)]);
    else
        return mrOk;  // no item picked: every row keeps its value
    // CanChange has ensured a single kind, so one value fits every selected row: picking COM3 for
    // two COM rows stores "3" in both.
    for (THardwareConnection& r : m_rows)
        if (r.Selected)
            r.Value = value;
    return mrOk;
}
