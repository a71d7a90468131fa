/*
 * Draws and stores the hotkey components and connects their key combination to the front panel.
 * The receiver keeps m_hotkey in the receiver list for its whole life, and the callbacks drive
 * output 0; the sender turns level changes of input 0 into key events of the panel window.
 */
#include "components/misc/HotkeyComponents.h"

#include "core/HotkeyReceivers.h"
#include "core/Stream.h"
#include "core/PanelWindow.h"

void HotkeyComponent::Paint(QPainter& painter)
{
    // Calls TGrundBT directly, since MiscComponent::Paint would draw a label of its own as well.
    TGrundBT::Paint(painter);
    DrawGlyphText(painter, QStringLiteral("Key"), 40, CentreX() - 30, CentreY() - 34, clBlack);
}

void HotkeyComponent::WriteToStream(StreamWriter& writer)
{
    MiscComponent::WriteToStream(writer);
    m_hotkey.WriteToStream(writer);
}

void HotkeyComponent::ReadFromStream(StreamReader& reader, int fileVersion)
{
    MiscComponent::ReadFromStream(reader, fileVersion);
    // Reads in the order WriteToStream wrote: base part first, then the hotkey.
    m_hotkey.ReadFromStream(reader);
}

// ---------------------------------------------------------------- receiver

TBTHotkey_Empfangen::TBTHotkey_Empfangen()
    : HotkeyComponent(misc::Texts{"Hotkey empfangen", "Receive Hotkey", "Réception\rtouche raccourci"}, "Key")
{
    SetPins({}, {QString()});
    SetTypePrefix(QStringLiteral("HKR"));
    HelpContext = 18865;
    HasDialog = true;
    m_hotkey.OnHotkeyDown = [this](THotkey&) { SetOutputBool(0, true); };
    m_hotkey.OnHotkeyUp = [this](THotkey&) { SetOutputBool(0, false); };
    AddHotkeyReceiver(m_hotkey);
}

TBTHotkey_Empfangen::~TBTHotkey_Empfangen()
{
    // Must happen before m_hotkey is destroyed, which follows this body.
    RemoveHotkeyReceiver(m_hotkey);
}

// ---------------------------------------------------------------- sender

TBTHotkey_Senden::TBTHotkey_Senden()
    : HotkeyComponent(misc::Texts{"Hotkey senden", "Send Hotkey", "Envoi\rtouche raccourci"}, "Key")
{
    SetPins({QStringLiteral("|SND")}, {});
    SetTypePrefix(QStringLiteral("HKS"));
    HelpContext = 18868;
    HasDialog = true;
}

Qt::KeyboardModifiers TBTHotkey_Senden::QtModifiers(const THotkey& hotkey)
{
    Qt::KeyboardModifiers m;
    m.setFlag(Qt::ShiftModifier, hotkey.Shift);
    m.setFlag(Qt::ControlModifier, hotkey.Ctrl);
    m.setFlag(Qt::AltModifier, hotkey.Alt);
    return m;
}

void TBTHotkey_Senden::Calculate()
{
    const bool level = GetInputBool(0);
    if (level == m_lastLevel)
        return;
    // Stored before the panel is looked up, so a change that comes without a panel is used up and
    // not sent later. From the low start, a first low step sends nothing; high then releases and
    // low presses.
    m_lastLevel = level;
    TFrontPanelWindow* panel = FrontPanelWindow();
    if (!panel)
        return;
    // The key is held while the input is low.
    if (level)
        panel->KeyUp(QtKey(m_hotkey), QtModifiers(m_hotkey));
    else
        panel->KeyDown(QtKey(m_hotkey), QtModifiers(m_hotkey));
}
