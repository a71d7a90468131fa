#include "recorders/FP_Analyser.h"

#include "core/Globals.h"
#include "core/IniFile.h"
#include "core/PropertyDialog.h"
#include "core/Stream.h"
#include "core/Translation.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QRadioButton>

#include <algorithm>

TFP_Analyser::TFP_Analyser(QWidget* parent) : TPanelElement(parent)
{
    BevelOuter = bvLowered;
    BevelWidth = 1;
    HintergrundFarbe = clBlack;
    for (int i = 0; i < kHotkeys; ++i)
        AddHotkey();
    HotkeyActions = {QStringLiteral(" ---"),  QStringLiteral("= T+"),  QStringLiteral("= T-"),
                     QStringLiteral("= SYS"), QStringLiteral("= TME"), QStringLiteral("= EXT"),
                     QStringLiteral("= TGD"), QStringLiteral("= TGS"), QStringLiteral("= TRG"),
                     QStringLiteral("= PRT")};
    m_window = new TMyAnalyser(this);
    m_window->OnDisplayDoubleClick = [this] {
        if (userEdit || LaufzeitEinstellbar) {
            EditProperties();
            update();
        }
    };
    resize(320, 192);
    fillWithWindow();
}

TFP_Analyser::~TFP_Analyser()
{
    if (m_window && !m_window->Docked())
        delete m_window.data();
}

void TFP_Analyser::resizeEvent(QResizeEvent* event)
{
    TPanelElement::resizeEvent(event);
    fillWithWindow();
}

void TFP_Analyser::fillWithWindow()
{
    const int e = BevelExtent();
    setContentsMargins(e, e, e, e);
    if (m_window && m_window->Docked())
        m_window->setGeometry(contentsRect());
}

void TFP_Analyser::SetHintergrundFarbe(TColor color)
{
    if (m_window) {
        QPalette pal = m_window->P_Display->palette();
        pal.setColor(QPalette::Window, toQColor(color));
        m_window->P_Display->setPalette(pal);
    }
    TPanelElement::SetHintergrundFarbe(color);
}

// ---------------------------------------------------------------- stream

void TFP_Analyser::WriteToStream(StreamWriter& w)
{
    TPanelElement::WriteToStream(w);
    WriteClientSize(w, size());
}

void TFP_Analyser::ReadFromStream(StreamReader& r, int fileVersion)
{
    TPanelElement::ReadFromStream(r, fileVersion);
    const QSize size = ReadClientSize(r);
    resize(fileVersion >= 3 ? size : QSize(400, 300));
    fillWithWindow();
}

// ---------------------------------------------------------------- dialog

int TFP_Analyser::EditProperties()
{
    TDefault_Dlg& dlg = the_Default_Dlg();
    dlg.Caption = HintText();
    dlg.HelpContext = 0;
    TPropScrollbox& rows = dlg.PropScrollbox;
    std::array<QString, TMyAnalyser::kChannels> names;
    std::array<TColor, TMyAnalyser::kChannels> colours{};
    for (int n = 0; n < TMyAnalyser::kChannels; ++n) {
        names[size_t(n)] = m_window ? m_window->ChannelLabels[size_t(n)]->text() : QString();
        colours[size_t(n)] = m_window ? m_window->Channels[size_t(n)]->TraceColour : clLime;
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
    if (!BackgroundFollowsPanel && !GetBisteTransparent())
        rows.AddColorRow(Translate(QStringLiteral("Hintergrund")), background);
    rows.AddCaptionRow(Translate(QStringLiteral("Hotkeys")));
    for (size_t i = 0; i < Hotkeys.size(); ++i)
        rows.AddHotkeyRow(Translate(QStringLiteral("Hotkey")) + QStringLiteral(" %1").arg(i + 1), *Hotkeys[i],
                          &HotkeyActions);
    rows.AddCaptionRow(Translate(QStringLiteral("Optionen")));
    rows.AddEditRow(Translate(QStringLiteral("Hinweistext")), hint, 0, 200);
    if (userEdit)
        rows.AddCheckRow(Translate(QStringLiteral("Zur Laufzeit einstellbar")), LaufzeitEinstellbar);
    const int result = dlg.ShowModal();
    if (result == mrOk && m_window) {
        TAnalyserSettings s = m_window->AnalyserSettings();
        s.Names = names;
        s.Colours = colours;
        m_window->ApplyAnalyserSettings(s);
        m_window->RefreshTraces();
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
    const QString s = section + QLatin1Char('.') + ElementName();
    TMyAnalyser& w = *m_window;
    ini.writeBool(s, QStringLiteral("TriggerPositiv"), w.TriggerPositiv());
    ini.writeBool(s, QStringLiteral("ToolsVisible"), w.ToolsVisible());
    ini.writeInteger(s, QStringLiteral("TriggerSignal"), w.TriggerIndex());
    ini.writeBool(s, QStringLiteral("SysClock"), w.RB_System->isChecked());
    ini.writeBool(s, QStringLiteral("TimeClock"), w.RB_Time->isChecked());
    ini.writeBool(s, QStringLiteral("ExtClock"), w.RB_Ext->isChecked());
    ini.writeInteger(s, QStringLiteral("SysClockIndex"), w.CB_Systemtakt->currentIndex());
    ini.writeInteger(s, QStringLiteral("TimeClockIndex"), w.CB_TimeBase->currentIndex());
    for (int n = 0; n < TMyAnalyser::kChannels; ++n) {
        ini.writeString(s, QStringLiteral("ChName%1").arg(n), w.ChannelLabels[size_t(n)]->text());
        ini.writeInteger(s, QStringLiteral("ChColour%1").arg(n), int(w.Channels[size_t(n)]->TraceColour));
    }
}

bool TFP_Analyser::LoadState(IniFile& ini, const QString& section, bool checkOnly)
{
    const QString s = section + QLatin1Char('.') + ElementName();
    if (checkOnly) {
        QStringList keys{"TriggerPositiv", "ToolsVisible", "TriggerSignal", "SysClock", "TimeClock",
                         "ExtClock", "SysClockIndex", "TimeClockIndex"};
        for (int n = 0; n < TMyAnalyser::kChannels; ++n)
            keys << QStringLiteral("ChName%1").arg(n) << QStringLiteral("ChColour%1").arg(n);
        return std::all_of(keys.begin(), keys.end(), [&](const QString& k) { return ini.valueExists(s, k); });
    }
    if (!m_window)
        return true;
    TMyAnalyser& w = *m_window;
    TAnalyserSettings settings = w.AnalyserSettings();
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

void TFP_Analyser::RunAction(int action)
{
    TMyAnalyser* w = m_window;
    if (!w)
        return;
    auto step = [](QComboBox* combo, int delta) {
        const int i = std::clamp(combo->currentIndex() + delta, 0, combo->count() - 1);
        const QSignalBlocker quiet(combo);
        combo->setCurrentIndex(i);
    };
    switch (action) {
    case TimeUp:
    case TimeDown:
        if (w->RB_System->isChecked())
            step(w->CB_Systemtakt, action == TimeUp ? 1 : -1);
        else if (w->RB_Time->isChecked())
            step(w->CB_TimeBase, action == TimeUp ? 1 : -1);
        break;
    case Sys:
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
    case Slope:
        w->TriggerBtnClick();
        break;
    case NextSource: {
        const int next = w->TriggerIndex() + 1;
        w->SetTriggerIndex(next < w->TriggerCombo->count() ? next : 0);
        break;
    }
    case Trigger:
        w->SB_StartClick();
        break;
    case Print:
        w->PrintAnalyser();
        break;
    default:
        break;
    }
}

void TFP_Analyser::HotkeyPressed(THotkey& hotkey)
{
    if (hotkey.Action != Print)
        RunAction(hotkey.Action);
}

void TFP_Analyser::HotkeyReleased(THotkey& hotkey)
{
    if (hotkey.Action == Print)
        RunAction(Print);
}
