/*
 * Puts an oscilloscope window into the instrument panel and links its settings to the dialog, the
 * state file and the hotkeys. The window holds the settings; SaveState takes a snapshot of them
 * and LoadState changes such a snapshot and hands it back whole. Hotkeys move the window's own
 * lists and then call their change handlers, as a choice by hand would need. Window may return
 * null, and the dialog and state methods allow for that.
 */
#include "recorders/FP_Scope.h"

#include "core/Globals.h"
#include "core/IniFile.h"
#include "core/PropertyDlg.h"
#include "core/Stream.h"
#include "core/Translation.h"
#include "recorders/Oscillograph.h"

#include <QComboBox>

#include <algorithm>

// The texts stand in the order of the Action enum, since a hotkey stores the index: "= A+" is 1
// (RangeAFiner) and "= PRT" is 10 (Print). A new action must take the same place in both. The last
// argument tells the base class which four indices it handles itself.
TFP_Scope::TFP_Scope(QWidget* parent)
    : TFP_Instrument(parent, kHotkeys,
                     {QStringLiteral(" ---"), QStringLiteral("= A+"), QStringLiteral("= A-"), QStringLiteral("= B+"),
                      QStringLiteral("= B-"), QStringLiteral("= T+"), QStringLiteral("= T-"), QStringLiteral("= TGS"),
                      QStringLiteral("= TGD"), QStringLiteral("= TRG"), QStringLiteral("= PRT")},
                     {NextSource, Slope, Trigger, Print})
{
    SetHint(Lang3("2-Kanal-Scope", "2-Channel-Scope", "Oscilloscope\r2 canaux"));
    // Window casts m_window to TOscillograph without a check, which holds because this is the
    // window given to Host.
    Host(new TOscillograph(this));
}

// ---------------------------------------------------------------- dialog

int TFP_Scope::EditProperties()
{
    TDefault_Dlg& dlg = OpenDialog();
    TPropScrollbox& rows = dlg.PropScrollbox;
    // Without a window the dialog still opens, with the first style selected.
    int style = Window() ? Window()->FarbStil() : 0;
    QString hint = HintText();
    rows.AddCaptionRow(Lang3("Farbe", "Colour", "Couleur"));
    rows.AddComboRow(Lang3("Anzeige", "Display", "Affichage"), style,
                     {Lang3("Blau", "Blue", "Bleu"), Lang3("Grün", "Green", "Vert"), Lang3("Gelb", "Yellow", "Jaune")},
                     80);
    AddClosingRows(rows, hint);
    const int result = dlg.ShowModal();
    // The hint, like the style, is taken whatever button closed the dialog.
    SetHint(hint);
    // The style is taken after either button.
    if (TOscillograph* w = Window())
        w->SetFarbStil(style);
    return result;
}

// ---------------------------------------------------------------- state

void TFP_Scope::SaveState(IniFile& ini, const QString& section)
{
    // With no window there are no settings to ask for, and the section is left unwritten.
    TOscillograph* w = Window();
    if (!w)
        return;
    const QString s = StateSection(section);
    const TScopeSettings settings = w->ScopeSettings();
    ini.writeInteger(s, QStringLiteral("TimebaseIndex"), settings.TimeBaseIndex);
    ini.writeInteger(s, QStringLiteral("TriggerSignal"), settings.TriggerIndex);
    ini.writeBool(s, QStringLiteral("TriggerPositiv"), settings.TriggerPositiv);
    ini.writeInteger(s, QStringLiteral("RangeAIndex"), settings.RangeAIndex);
    ini.writeInteger(s, QStringLiteral("RangeBIndex"), settings.RangeBIndex);
    ini.writeBool(s, QStringLiteral("ToolsVisible"), w->ToolsVisible());
    ini.writeFloat(s, QStringLiteral("Triggervoltage"), settings.Triggervoltage);
}

bool TFP_Scope::LoadState(IniFile& ini, const QString& section, bool checkOnly)
{
    const QString s = StateSection(section);
    // The check only asks whether all seven keys are present; it reads no value, changes nothing
    // and needs no window. A key added to SaveState belongs in this list too.
    if (checkOnly) {
        for (const char* key : {"TimebaseIndex", "TriggerSignal", "TriggerPositiv", "RangeAIndex", "RangeBIndex",
                                "ToolsVisible", "Triggervoltage"})
            if (!ini.valueExists(s, QString::fromLatin1(key)))
                return false;
        return true;
    }
    TOscillograph* w = Window();
    if (!w)
        return true;
    // The present settings serve as defaults, so a key absent from the file leaves its setting
    // unchanged.
    TScopeSettings settings = w->ScopeSettings();
    settings.TimeBaseIndex = ini.readInteger(s, QStringLiteral("TimebaseIndex"), settings.TimeBaseIndex);
    settings.TriggerIndex = ini.readInteger(s, QStringLiteral("TriggerSignal"), settings.TriggerIndex);
    settings.TriggerPositiv = ini.readBool(s, QStringLiteral("TriggerPositiv"), settings.TriggerPositiv);
    settings.RangeAIndex = ini.readInteger(s, QStringLiteral("RangeAIndex"), settings.RangeAIndex);
    settings.RangeBIndex = ini.readInteger(s, QStringLiteral("RangeBIndex"), settings.RangeBIndex);
    settings.Triggervoltage = ini.readFloat(s, QStringLiteral("Triggervoltage"), settings.Triggervoltage);
    // The settings are applied together, in one call, after the last of them is read. The tool
    // bar's visibility is no part of TScopeSettings and follows separately.
    w->ApplyScopeSettings(settings);
    w->SetToolsVisible(ini.readBool(s, QStringLiteral("ToolsVisible"), w->ToolsVisible()));
    return true;
}

// ---------------------------------------------------------------- hotkeys

void TFP_Scope::RunOwnAction(int action)
{
    // No null test is needed: RunAction has already returned if the window is gone.
    TOscillograph* w = Window();
    switch (action) {
    case RangeAFiner:
    case RangeACoarser:
        // Finer is one entry up the list, coarser one entry down. StepCombo blocks the list's
        // signals, so the change handler is called next; without it the list would show a range
        // the window had not taken.
        StepCombo(w->RangeACombo, action == RangeAFiner ? -1 : 1);
        w->RangeAComboChange();
        break;
    case RangeBFiner:
    case RangeBCoarser:
        StepCombo(w->RangeBCombo, action == RangeBFiner ? -1 : 1);
        w->RangeBComboChange();
        break;
    case TimeFaster:
    case TimeSlower:
        StepCombo(w->CB_TimeBase, action == TimeFaster ? -1 : 1);
        w->CB_TimeBaseChange();
        break;
    default:
        break;
    }
}
