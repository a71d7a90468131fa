#include "recorders/FP_Scope.h"

#include "core/Globals.h"
#include "core/IniFile.h"
#include "core/PropertyDialog.h"
#include "core/Stream.h"
#include "core/Translation.h"
#include "recorders/Oscillograph.h"

#include <QComboBox>

#include <algorithm>

namespace {

// One step through a list, not past either end, then the list's handler.
void stepCombo(QComboBox* combo, int delta)
{
    const int last = combo->count() - 1;
    const int index = std::clamp(combo->currentIndex() + delta, 0, last);
    {
        const QSignalBlocker quiet(combo);
        combo->setCurrentIndex(index);
    }
}

} // namespace

TFP_Scope::TFP_Scope(QWidget* parent) : TPanelElement(parent)
{
    BevelOuter = bvLowered;
    BevelWidth = 1;
    SetHint(Lang3("2-Kanal-Scope", "2-Channel-Scope", "Oscilloscope\r2 canaux"));
    for (int i = 0; i < kHotkeys; ++i)
        AddHotkey();
    HotkeyActions = {QStringLiteral(" ---"), QStringLiteral("= A+"),  QStringLiteral("= A-"),
                     QStringLiteral("= B+"), QStringLiteral("= B-"),  QStringLiteral("= T+"),
                     QStringLiteral("= T-"), QStringLiteral("= TGS"), QStringLiteral("= TGD"),
                     QStringLiteral("= TRG"), QStringLiteral("= PRT")};
    m_window = new TOscillograph(this);
    m_window->OnDisplayDoubleClick = [this] {
        if (userEdit || LaufzeitEinstellbar) {
            EditProperties();
            update();
        }
    };
    resize(320, 192);
    fillWithWindow();
}

TFP_Scope::~TFP_Scope()
{
    // A floated window is no child of the element.
    if (m_window && !m_window->Docked())
        delete m_window.data();
}

TScopeWindow* TFP_Scope::ScopeWindow()
{
    return m_window.data();
}

void TFP_Scope::resizeEvent(QResizeEvent* event)
{
    TPanelElement::resizeEvent(event);
    fillWithWindow();
}

void TFP_Scope::fillWithWindow()
{
    const int e = BevelExtent();
    setContentsMargins(e, e, e, e);
    if (m_window && m_window->Docked())
        m_window->setGeometry(contentsRect());
}

// ---------------------------------------------------------------- stream

void TFP_Scope::WriteToStream(StreamWriter& w)
{
    TPanelElement::WriteToStream(w);
    WriteClientSize(w, size());
}

void TFP_Scope::ReadFromStream(StreamReader& r, int fileVersion)
{
    TPanelElement::ReadFromStream(r, fileVersion);
    resize(ReadClientSize(r));
    fillWithWindow();
}

// ---------------------------------------------------------------- dialog

int TFP_Scope::EditProperties()
{
    TDefault_Dlg& dlg = the_Default_Dlg();
    dlg.Caption = HintText();
    dlg.HelpContext = 0;
    TPropScrollbox& rows = dlg.PropScrollbox;
    int style = m_window ? m_window->FarbStil() : 0;
    QString hint = HintText();
    rows.AddCaptionRow(Lang3("Farbe", "Colour", "Couleur"));
    rows.AddComboRow(Lang3("Anzeige", "Display", "Affichage"), style,
                     {Lang3("Blau", "Blue", "Bleu"), Lang3("Grün", "Green", "Vert"), Lang3("Gelb", "Yellow", "Jaune")},
                     80);
    rows.AddCaptionRow(Translate(QStringLiteral("Hotkeys")));
    for (size_t i = 0; i < Hotkeys.size(); ++i)
        rows.AddHotkeyRow(Translate(QStringLiteral("Hotkey")) + QStringLiteral(" %1").arg(i + 1), *Hotkeys[i],
                          &HotkeyActions);
    rows.AddCaptionRow(Translate(QStringLiteral("Optionen")));
    rows.AddEditRow(Translate(QStringLiteral("Hinweistext")), hint, 0, 200);
    if (userEdit)
        rows.AddCheckRow(Translate(QStringLiteral("Zur Laufzeit einstellbar")), LaufzeitEinstellbar);
    const int result = dlg.ShowModal();
    SetHint(hint);
    // The style is taken after either button.
    if (m_window)
        m_window->SetFarbStil(style);
    return result;
}

// ---------------------------------------------------------------- state

void TFP_Scope::SaveState(IniFile& ini, const QString& section)
{
    if (!m_window)
        return;
    const QString s = section + QLatin1Char('.') + ElementName();
    const TScopeSettings settings = m_window->ScopeSettings();
    ini.writeInteger(s, QStringLiteral("TimebaseIndex"), settings.TimeBaseIndex);
    ini.writeInteger(s, QStringLiteral("TriggerSignal"), settings.TriggerIndex);
    ini.writeBool(s, QStringLiteral("TriggerPositiv"), settings.TriggerPositiv);
    ini.writeInteger(s, QStringLiteral("RangeAIndex"), settings.RangeAIndex);
    ini.writeInteger(s, QStringLiteral("RangeBIndex"), settings.RangeBIndex);
    ini.writeBool(s, QStringLiteral("ToolsVisible"), m_window->ToolsVisible());
    ini.writeFloat(s, QStringLiteral("Triggervoltage"), settings.Triggervoltage);
}

bool TFP_Scope::LoadState(IniFile& ini, const QString& section, bool checkOnly)
{
    const QString s = section + QLatin1Char('.') + ElementName();
    if (checkOnly) {
        for (const char* key : {"TimebaseIndex", "TriggerSignal", "TriggerPositiv", "RangeAIndex", "RangeBIndex",
                                "ToolsVisible", "Triggervoltage"})
            if (!ini.valueExists(s, QString::fromLatin1(key)))
                return false;
        return true;
    }
    if (!m_window)
        return true;
    TScopeSettings settings = m_window->ScopeSettings();
    settings.TimeBaseIndex = ini.readInteger(s, QStringLiteral("TimebaseIndex"), settings.TimeBaseIndex);
    settings.TriggerIndex = ini.readInteger(s, QStringLiteral("TriggerSignal"), settings.TriggerIndex);
    settings.TriggerPositiv = ini.readBool(s, QStringLiteral("TriggerPositiv"), settings.TriggerPositiv);
    settings.RangeAIndex = ini.readInteger(s, QStringLiteral("RangeAIndex"), settings.RangeAIndex);
    settings.RangeBIndex = ini.readInteger(s, QStringLiteral("RangeBIndex"), settings.RangeBIndex);
    settings.Triggervoltage = ini.readFloat(s, QStringLiteral("Triggervoltage"), settings.Triggervoltage);
    m_window->ApplyScopeSettings(settings);
    m_window->SetToolsVisible(ini.readBool(s, QStringLiteral("ToolsVisible"), m_window->ToolsVisible()));
    return true;
}

// ---------------------------------------------------------------- hotkeys

void TFP_Scope::RunAction(int action)
{
    TOscillograph* w = m_window;
    if (!w)
        return;
    switch (action) {
    case RangeAFiner:
    case RangeACoarser:
        stepCombo(w->RangeACombo, action == RangeAFiner ? -1 : 1);
        w->RangeAComboChange();
        break;
    case RangeBFiner:
    case RangeBCoarser:
        stepCombo(w->RangeBCombo, action == RangeBFiner ? -1 : 1);
        w->RangeBComboChange();
        break;
    case TimeFaster:
    case TimeSlower:
        stepCombo(w->CB_TimeBase, action == TimeFaster ? -1 : 1);
        w->CB_TimeBaseChange();
        break;
    case NextSource: {
        const int next = w->TriggerIndex() + 1;
        w->SetTriggerIndex(next < w->TriggerCombo->count() ? next : 0);
        w->TriggerComboChange();
        break;
    }
    case Slope:
        w->TriggerBtnClick();
        break;
    case Trigger:
        w->SB_StartClick();
        break;
    case Print:
        w->PrintScope();
        break;
    default:
        break;
    }
}

void TFP_Scope::HotkeyPressed(THotkey& hotkey)
{
    if (hotkey.Action != Print)
        RunAction(hotkey.Action);
}

void TFP_Scope::HotkeyReleased(THotkey& hotkey)
{
    if (hotkey.Action == Print)
        RunAction(Print);
}
