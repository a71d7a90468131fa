/*
 * Holds the data behind the pins-and-ports dialog: the borrowed port list, a working copy of the
 * shown port's pin names and descriptions, and the pin whose range is displayed. Setting a list or
 * clicking a port leads through showPort to showPin, which fires OnRefresh and then OnPinChange.
 * Typed descriptions stay in the working copy until StoreDescriptions writes them to the pins, so
 * that call has to come before showPort rebuilds the copy. ShowPinPorts ties it together: it hands
 * over the ports, runs the installed window and detaches the editor again.
 */
#include "hardware/framework/PinEdit.h"

#include "core/Globals.h"
#include "core/Helpers.h"
#include "core/NumberConventions.h"
#include "core/PropertyDlg.h"
#include "core/Translation.h"
#include "hardware/framework/IOInterface.h"

namespace {

// Borrowed, not owned; while it is null, ShowPinPorts returns mrCancel.
PinPortPresenter* g_presenter = nullptr;

// The class library's general float-to-text form: 15 significant digits,
// the desktop's decimal separator.
QString generalText(Extended value)
{
    return FormatGeneral(value, 15, 1, DesktopDecimalSeparator());
}

} // namespace

TPinEdit::~TPinEdit() = default;

// ---------------------------------------------------------------- port list

void TPinEdit::SetPortliste(std::vector<TIOPort*> ports)
{
    // The working copy of the previous list is dropped, not stored, so the old ports are not
    // touched here.
    m_ports = std::move(ports);
    m_portIndex = -1;
    m_descriptions.clear();
    m_shortNames.clear();
    showPort(0);
}

void TPinEdit::Detach()
{
    m_ports.clear();
    m_portIndex = -1;
    m_shortNames.clear();
    m_descriptions.clear();
    m_selectedRow = 0;
    m_currentRow = -1;
    // Points at a pin owned by one of the ports, so it must be forgotten together with them.
    m_pin = nullptr;
    m_rangeText.reset();
}

QStringList TPinEdit::PortNames() const
{
    QStringList names;
    for (const TIOPort* port : m_ports)
        names << port->Name;
    return names;
}

void TPinEdit::showPort(int port)
{
    m_shortNames.clear();
    m_descriptions.clear();
    m_selectedRow = 0;
    m_currentRow = -1;
    // Port 0 of an empty list also ends here, which leaves index -1, no rows and no pin.
    if (port < 0 || port >= int(m_ports.size())) {
        m_portIndex = -1;
        showPin(nullptr);
        return;
    }
    m_portIndex = port;
    TIOPort& shown = *m_ports[size_t(port)];
    for (const auto& pin : shown.Pins) {
        m_shortNames << pin->ShortName;
        m_descriptions << pin->Description;
    }
    if (shown.Pins.empty()) {
        showPin(nullptr);
        return;
    }
    m_selectedRow = 1;
    showPin(shown.Pins.front().get());
    m_currentRow = 0;
    // showPin has already refreshed, but at that moment m_currentRow was still -1; this second
    // refresh lets the widget see row 0 as current.
    refresh();
}

void TPinEdit::StoreDescriptions()
{
    if (m_portIndex < 0 || m_portIndex >= int(m_ports.size()))
        return;
    TIOPort& shown = *m_ports[size_t(m_portIndex)];
    // The smaller count keeps both indexes valid if the port's pins and the working copy differ in
    // number.
    const size_t count = std::min(shown.Pins.size(), size_t(m_descriptions.size()));
    for (size_t i = 0; i < count; ++i)
        shown.Pins[i]->Description = m_descriptions[qsizetype(i)];
}

// ---------------------------------------------------------------- grid

QString TPinEdit::Cell(int column, int row) const
{
    if (row == 0)
        return HeaderText(column);
    const qsizetype i = row - 1;
    if (i < 0 || i >= m_descriptions.size())
        return {};
    return column == 0 ? m_shortNames[i] : m_descriptions[i];
}

void TPinEdit::EditDescription(int row, const QString& text)
{
    const qsizetype i = row - 1;
    // Unchanged text ends here too, so it causes no refresh.
    if (i < 0 || i >= m_descriptions.size() || m_descriptions[i] == text)
        return;
    m_descriptions[i] = text;
    refresh();
}

// ---------------------------------------------------------------- range box

QString TPinEdit::RangeBoxCaption() const
{
    if (!m_pin)
        return {};
    return RangeBoxDescription() + QLatin1Char(' ') + RangeBoxPinName();
}

QString TPinEdit::RangeBoxDescription() const
{
    return m_pin ? shownDescription() : QString();
}

QString TPinEdit::RangeBoxPinName() const
{
    return m_pin ? QLatin1Char('[') + m_pin->ShortName + QLatin1Char(']') : QString();
}

QString TPinEdit::shownDescription() const
{
    if (m_pin && m_portIndex >= 0 && m_portIndex < int(m_ports.size())) {
        const auto& pins = m_ports[size_t(m_portIndex)]->Pins;
        // m_pin carries no index, so its row is found by comparing addresses; a pin outside the
        // shown port falls back to its stored description.
        for (size_t i = 0; i < pins.size() && qsizetype(i) < m_descriptions.size(); ++i)
            if (pins[i].get() == m_pin)
                return m_descriptions[qsizetype(i)];
    }
    return m_pin ? m_pin->Description : QString();
}

bool TPinEdit::ConfigureEnabled() const
{
    return m_pin && m_pin->Scalable;
}

QString TPinEdit::RangeText() const
{
    if (!m_pin)
        return {};
    // A line set by a driver wins over the computed one until showPin resets it.
    return m_rangeText ? *m_rangeText : RangeLabel(*m_pin);
}

void TPinEdit::SetRangeText(const QString& text)
{
    m_rangeText = text;
    refresh();
}

QString TPinEdit::RangeLabel(const TPin& pin)
{
    if (!pin.Scalable)
        return {};
    const QString direction = pin.IsOutput ? Lang3("(Ausgang)", "(output)", "(Sortie)")
                                           : Lang3("(Eingang)", "(input)", "(Entrée)");
    // An input with Min 0 and Max 5 reads "0 ... 5 (input)" in English.
    return generalText(pin.Min) + QStringLiteral(" ... ") + generalText(pin.Max) + QLatin1Char(' ') + direction;
}

void TPinEdit::TakeRange(TPin& pin, const QString& low, const QString& high)
{
    const auto min = ParseFileNumber(low);
    const auto max = ParseFileNumber(high);
    // Both texts must parse, or both limits are replaced: "abc" and "10" give 0 .. 5, not 0 .. 10.
    if (min && max) {
        pin.Min = *min;
        pin.Max = *max;
    } else {
        pin.Min = 0.0L;
        pin.Max = 5.0L;
    }
}

// ---------------------------------------------------------------- user

void TPinEdit::showPin(TPin* pin)
{
    m_pin = pin;
    // Reset before the callbacks, because OnPinChange may call SetRangeText; a later reset would
    // wipe the driver's new line.
    m_rangeText.reset();
    refresh();
    if (OnPinChange)
        OnPinChange();
}

void TPinEdit::PortClick(int port)
{
    // Has to come first: showPort clears the working copy, and the typed texts would be lost.
    StoreDescriptions();
    showPort(port);
}

void TPinEdit::GridClick(int row)
{
    // RowCount() is 1 without pins, so anything past this check has a shown port and a pin at row
    // - 1.
    if (row < 1 || row >= RowCount())
        return;
    if (m_currentRow >= 0)
        StoreDescriptions();
    m_selectedRow = row;
    showPin(m_ports[size_t(m_portIndex)]->Pins[size_t(row - 1)].get());
    m_currentRow = row - 1;
}

void TPinEdit::ConfigureClick()
{
    if (!ConfigureEnabled())
        return;
    // A driver's handler replaces the built-in dialog. OnPinChange is fired by hand here, since
    // showPin, which fires it on the other path, is not called.
    if (OnConfigurePin) {
        OnConfigurePin();
        if (OnPinChange)
            OnPinChange();
        return;
    }
    editRange();
}

void TPinEdit::editRange()
{
    TPin& pin = *m_pin;
    TDefault_Dlg& dialog = the_Default_Dlg();
    dialog.HelpContext = 0;
    dialog.Caption = shownDescription();
    dialog.PinButtonVisible = false;
    QString low = generalText(pin.Min);
    QString high = generalText(pin.Max);
    dialog.PropScrollbox.AddRangeRow(Translate(QStringLiteral("Bereich")) + QStringLiteral(" [min/max]"), low, high);
    if (dialog.ShowModal() == mrOk)
        TakeRange(pin, low, high);
    // Runs after a cancel as well: it drops a driver's range line, refreshes and fires
    // OnPinChange.
    showPin(&pin);
}

void TPinEdit::DialogShown()
{
    StoreDescriptions();
    showPort(0);
}

void TPinEdit::ClearEvents()
{
    OnConfigurePin = nullptr;
    OnPinChange = nullptr;
}

void TPinEdit::refresh()
{
    if (OnRefresh)
        OnRefresh();
}

QString TPinEdit::HeaderText(int column)
{
    return column == 0 ? Lang3("Anschluss", "Connection", "Connexion")
                       : Lang3("Beschreibung", "Comment", "Commentaire");
}

QString TPinEdit::ButtonCaption()
{
    return Language == 0 ? QStringLiteral("&Konfigurieren...") : QStringLiteral("&Configuration...");
}

// ---------------------------------------------------------------- the dialog

TPinEdit& ThePinEdit()
{
    // Freeing any generic property dialog drops this editor's events.
    struct Global final : TPinEdit {
        Global()
        {
            // The hook captures this editor, so the destructor below removes it before the object
            // is gone.
            TDefault_Dlg::SetFreeHook([this] { ClearEvents(); });
        }
        ~Global() override { TDefault_Dlg::SetFreeHook(nullptr); }
    };
    static Global editor;
    return editor;
}

void PinPortPresenter::Install(PinPortPresenter* presenter)
{
    g_presenter = presenter;
    if (!presenter) {
        SetPinPortDialog(nullptr);
        return;
    }
    // The leading :: selects the free function; without it the name would resolve to the member
    // ShowPinPorts of this class.
    SetPinPortDialog([](TIOInterface& iface, TDefault_Dlg& dialog) {
        ::ShowPinPorts(iface.SubPorts, dialog.Caption);
    });
}

PinPortPresenter* PinPortPresenter::Installed()
{
    return g_presenter;
}

int ShowPinPorts(const std::vector<std::unique_ptr<TIOPort>>& ports, const QString& caption)
{
    ThePinEdit().SetPortliste(ports);
    const int result = g_presenter ? g_presenter->ShowPinPorts(caption) : mrCancel;
    // The window has closed by now, and the editor must not keep pointers into ports that belong
    // to the caller.
    ThePinEdit().Detach();
    return result;
}
