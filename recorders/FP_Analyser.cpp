/*
 * Puts a TMyAnalyser window into a panel element and connects it to the element's property dialog,
 * state file and hotkeys. The window holds the names, colours and clock choices; they are copied
 * out as TAnalyserSettings, changed, and handed back in one piece through ApplyAnalyserSettings.
 * SaveState and LoadState must agree on their key names. The dialog and the state methods allow
 * for a missing window, in which case they change nothing.
 */
#include "recorders/FP_Analyser.h"

#include "core/Globals.h"
#include "core/IniFile.h"
#include "core/PropertyDlg.h"
#include "core/Stream.h"
#include "core/Translation.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QRadioButton>

#include <algorithm>

// The four actions in the last list have no case in RunOwnAction, which deals with the time step
// and the three clock sources.
TFP_Analyser::TFP_Analyser(QWidget* parent)
    : TFP_Instrument(parent, kHotkeys,
                     {QStringLiteral(" ---"), QStringLiteral("= T+"), QStringLiteral("= T-"), QStringLiteral("= SYS"),
                      QStringLiteral("= TME"), QStringLiteral("= EXT"), QStringLiteral("= TGD"),
                      QStringLiteral("= TGS"), QStringLiteral("= TRG"), QStringLiteral("= PRT")},
                     {NextSource, Slope, Trigger, Print})
{
    HintergrundFarbe = clBlack;
    Host(new TMyAnalyser(this));
}

void TFP_Analyser::SetHintergrundFarbe(TColor color)
{
    // The display is coloured through its palette while there is a window; the base class gets the
    // colour in either case.
    if (m_window) {
        QPalette pal = m_window->P_Display->palette();
        pal.setColor(QPalette::Window, toQColor(color));
        m_window->P_Display->setPalette(pal);
    }
    TPanelElement::SetHintergrundFarbe(color);
}

// ---------------------------------------------------------------- stream

QSize TFP_Analyser::ReadSize(QSize stored, int fileVersion) const
{
    // Files before version 3 get a fixed size whatever they stored: 640 by 480 from version 2
    // becomes 400 by 300, from version 3 it is kept.
    return fileVersion >= 3 ? stored : QSize(400, 300);
}

// ---------------------------------------------------------------- dialog

int TFP_Analyser::EditProperties()
{
    TDefault_Dlg& dlg = OpenDialog();
    TPropScrollbox& rows = dlg.PropScrollbox;
    TMyAnalyser* w = Window();
    // The rows edit these local copies, so leaving the dialog with anything but OK does not touch
    // the window. Without a window the names are empty and the colours lime, and even OK then
    // applies nothing.
    std::array<QString, TMyAnalyser::kChannels> names;
    std::array<TColor, TMyAnalyser::kChannels> colours{};
    for (int n = 0; n < TMyAnalyser::kChannels; ++n) {
        names[size_t(n)] = w ? w->ChannelLabels[size_t(n)]->text() : QString();
        colours[size_t(n)] = w ? w->Channels[size_t(n)]->TraceColour : clLime;
    }
    TColor background = HintergrundFarbe;
    QString hint = HintText();
    const QString channel = Lang3("Kanal", "Channel", "Canal");
    rows.AddCaptionRow(Lang3("Name", "Name", "Nom"));
    for (int n = 0; n < TMyAnalyser::kChannels; ++n)
        rows.AddEditRow(channel + QStringLiteral(" %1").arg(n), names[size_t(n)], 0, 100);
    rows.AddCaptionRow(Lang3("Farbe", "Colour", "Couleur"));
    for (int n = 0; n < TMyAnalyser::kChannels; ++n)
        rows.AddColorRow(channel + QStringLiteral(" %1").arg(n), colours[size_t(n)]);
    // The background is offered just where the element has a colour of its own. Without the row,
    // background still holds the present colour, and applying it after OK changes nothing.
    if (!BackgroundFollowsPanel && !GetBisteTransparent())
        rows.AddColorRow(Translate(QStringLiteral("Hintergrund")), background);
    AddClosingRows(rows, hint);
    const int result = dlg.ShowModal();
    if (result == mrOk && w) {
        // Starting from the current settings keeps the trigger and clock choices, since the dialog
        // replaces just the names and colours.
        TAnalyserSettings s = w->AnalyserSettings();
        s.Names = names;
        s.Colours = colours;
        w->ApplyAnalyserSettings(s);
        w->RefreshTraces();
        SetHintergrundFarbe(background);
        SetHint(hint);
    }
    return result;
}

// ---------------------------------------------------------------- state

void TFP_Analyser::SaveState(IniFile& ini, const QString& section)
{
    if (!m_window)
        return;
    const QString s = StateSection(section);
    TMyAnalyser& w = *Window();
    ini.writeBool(s, QStringLiteral("TriggerPositiv"), w.TriggerPositiv());
    ini.writeBool(s, QStringLiteral("ToolsVisible"), w.ToolsVisible());
    ini.writeInteger(s, QStringLiteral("TriggerSignal"), w.TriggerIndex());
    // The three clock buttons are stored as separate flags, and both list positions are stored as
    // well, so the list of a clock that is not selected also keeps its place.
    ini.writeBool(s, QStringLiteral("SysClock"), w.RB_System->isChecked());
    ini.writeBool(s, QStringLiteral("TimeClock"), w.RB_Time->isChecked());
    ini.writeBool(s, QStringLiteral("ExtClock"), w.RB_Ext->isChecked());
    ini.writeInteger(s, QStringLiteral("SysClockIndex"), w.CB_Systemtakt->currentIndex());
    ini.writeInteger(s, QStringLiteral("TimeClockIndex"), w.CB_TimeBase->currentIndex());
    // Channels count from 0 in the keys, as in the dialog's rows: ChName0 and ChColour0 belong to
    // the first trace. The colour is written as a plain integer and cast back to TColor on
    // loading.
    for (int n = 0; n < TMyAnalyser::kChannels; ++n) {
        ini.writeString(s, QStringLiteral("ChName%1").arg(n), w.ChannelLabels[size_t(n)]->text());
        ini.writeInteger(s, QStringLiteral("ChColour%1").arg(n), int(w.Channels[size_t(n)]->TraceColour));
    }
}

bool TFP_Analyser::LoadState(IniFile& ini, const QString& section, bool checkOnly)
{
    const QString s = StateSection(section);
    // A check reads no values and leaves the window alone; it reports whether the section has all
    // the keys SaveState writes. A single missing key gives false, so a key added there belongs in
    // this list too.
    if (checkOnly) {
        QStringList keys{"TriggerPositiv", "ToolsVisible", "TriggerSignal", "SysClock", "TimeClock",
                         "ExtClock", "SysClockIndex", "TimeClockIndex"};
        for (int n = 0; n < TMyAnalyser::kChannels; ++n)
            keys << QStringLiteral("ChName%1").arg(n) << QStringLiteral("ChColour%1").arg(n);
        return std::all_of(keys.begin(), keys.end(), [&](const QString& k) { return ini.valueExists(s, k); });
    }
    // With no window there is nothing to restore, and this still counts as success.
    if (!m_window)
        return true;
    TMyAnalyser& w = *Window();
    // The current settings serve as defaults, so a key missing from the file leaves that setting
    // as it is.
    TAnalyserSettings settings = w.AnalyserSettings();
    // Slope and tool visibility travel outside the settings structure. They are read before
    // anything is applied, so their defaults are the window's state from before the load.
    const bool positive = ini.readBool(s, QStringLiteral("TriggerPositiv"), w.TriggerPositiv());
    const bool tools = ini.readBool(s, QStringLiteral("ToolsVisible"), w.ToolsVisible());
    settings.TriggerIndex = ini.readInteger(s, QStringLiteral("TriggerSignal"), settings.TriggerIndex);
    settings.Sys = ini.readBool(s, QStringLiteral("SysClock"), settings.Sys);
    settings.Time = ini.readBool(s, QStringLiteral("TimeClock"), settings.Time);
    settings.Ext = ini.readBool(s, QStringLiteral("ExtClock"), settings.Ext);
    settings.SysIndex = ini.readInteger(s, QStringLiteral("SysClockIndex"), settings.SysIndex);
    settings.TimeIndex = ini.readInteger(s, QStringLiteral("TimeClockIndex"), settings.TimeIndex);
    for (int n = 0; n < TMyAnalyser::kChannels; ++n) {
        settings.Names[size_t(n)] = ini.readString(s, QStringLiteral("ChName%1").arg(n), settings.Names[size_t(n)]);
        settings.Colours[size_t(n)] =
            TColor(ini.readInteger(s, QStringLiteral("ChColour%1").arg(n), int(settings.Colours[size_t(n)])));
    }
    w.ApplyAnalyserSettings(settings);
    w.SetTriggerPositiv(positive);
    w.SetToolsVisible(tools);
    return true;
}

// ---------------------------------------------------------------- hotkeys

void TFP_Analyser::RunOwnAction(int action)
{
    TMyAnalyser* w = Window();
    switch (action) {
    // Steps the list that belongs to the selected clock, one entry forward or back. The external
    // clock has no list, so with it selected both keys do nothing.
    case TimeUp:
    case TimeDown:
        if (w->RB_System->isChecked())
            StepCombo(w->CB_Systemtakt, action == TimeUp ? 1 : -1);
        else if (w->RB_Time->isChecked())
            StepCombo(w->CB_TimeBase, action == TimeUp ? 1 : -1);
        break;
    case Sys:
        // setChecked does not emit clicked, so the click handler has to be called by hand; without
        // it the button would change but the handler's work would be left out. The next two cases
        // follow the same pattern.
        w->RB_System->setChecked(true);
        w->RB_SystemClick();
        break;
    case Time:
        w->RB_Time->setChecked(true);
        w->RB_TimeClick();
        break;
    case Ext:
        w->RB_Ext->setChecked(true);
        w->RB_ExtClick();
        break;
    default:
        break;
    }
}
