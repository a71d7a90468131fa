/*
 * Ties an instrument window to the panel that hosts it: the panel sizes the window while it is
 * docked, opens the properties and turns hotkeys into calls on the window. A derived element
 * passes its action indices to the constructor and then gives its window to Host. RunAction
 * handles the shared actions and leaves the others to RunOwnAction. The window may be deleted
 * elsewhere, so the code tests m_window before using it.
 */
#include "recorders/FP_Instrument.h"

#include "core/Globals.h"
#include "core/Hotkey.h"
#include "core/PropertyDlg.h"
#include "core/Translation.h"

#include <QAction>
#include <QComboBox>

#include <algorithm>

TFP_Instrument::TFP_Instrument(QWidget* parent, int hotkeys, QStringList actions, TSharedActions shared)
    : TPanelElement(parent), m_shared(shared)
{
    BevelOuter = bvLowered;
    BevelWidth = 1;
    for (int i = 0; i < hotkeys; ++i)
        AddHotkey();
    HotkeyActions = std::move(actions);
}

// A docked window is a child widget and goes with the element by itself. If the window was deleted
// earlier, the QPointer reads null and nothing is deleted twice.
TFP_Instrument::~TFP_Instrument()
{
    // A floated window is no child of the element.
    if (m_window && !m_window->Docked())
        delete m_window.data();
}

void TFP_Instrument::Host(TInstrumentWindow* window)
{
    m_window = window;
    // Both flags are read at the moment of the double-click, so a change of mode or of the
    // run-time permission works without setting the handler again.
    m_window->OnDisplayDoubleClick = [this] {
        if (userEdit || LaufzeitEinstellbar) {
            EditProperties();
            update();
        }
    };
    // The print button's command stays offered after a run, when the
    // designer takes the clicks on the window.
    auto* print = new QAction(Lang3("Drucken...", "Print...", "Imprimer..."), this);
    connect(print, &QAction::triggered, this, [this] {
        if (m_window)
            m_window->PrintBtnClick();
    });
    OfferAfterRun({print});
    resize(320, 192);
    // Qt may hold back the resize event of a hidden widget until it is shown, so the window is
    // fitted here directly.
    fillWithWindow();
}

void TFP_Instrument::resizeEvent(QResizeEvent* event)
{
    TPanelElement::resizeEvent(event);
    fillWithWindow();
}

void TFP_Instrument::fillWithWindow()
{
    // The frame's thickness becomes the contents margin, which makes contentsRect the area inside
    // it. A floated window keeps its own geometry.
    const int e = BevelExtent();
    setContentsMargins(e, e, e, e);
    if (m_window && m_window->Docked())
        m_window->setGeometry(contentsRect());
}

// ---------------------------------------------------------------- stream

void TFP_Instrument::WriteToStream(StreamWriter& w)
{
    TPanelElement::WriteToStream(w);
    WriteClientSize(w, size());
}

void TFP_Instrument::ReadFromStream(StreamReader& r, int fileVersion)
{
    TPanelElement::ReadFromStream(r, fileVersion);
    // The size must be read right after the element part, where WriteToStream puts it; ReadSize
    // lets a derived element convert it by file version.
    resize(ReadSize(ReadClientSize(r), fileVersion));
    fillWithWindow();
}

// ---------------------------------------------------------------- dialog and state

TDefault_Dlg& TFP_Instrument::OpenDialog()
{
    TDefault_Dlg& dlg = the_Default_Dlg();
    dlg.Caption = HintText();
    dlg.HelpContext = 0;
    return dlg;
}

void TFP_Instrument::AddClosingRows(TPropScrollbox& rows, QString& hint)
{
    rows.AddCaptionRow(Translate(QStringLiteral("Hotkeys")));
    for (size_t i = 0; i < Hotkeys.size(); ++i)
        rows.AddHotkeyRow(Translate(QStringLiteral("Hotkey")) + QStringLiteral(" %1").arg(i + 1), *Hotkeys[i],
                          &HotkeyActions);
    rows.AddCaptionRow(Translate(QStringLiteral("Optionen")));
    rows.AddEditRow(Translate(QStringLiteral("Hinweistext")), hint, 0, 200);
    // This row works on the member itself, while the hint goes into the caller's variable, which
    // the caller has to apply.
    if (userEdit)
        rows.AddCheckRow(Translate(QStringLiteral("Zur Laufzeit einstellbar")), LaufzeitEinstellbar);
}

QString TFP_Instrument::StateSection(const QString& section) const
{
    return section + QLatin1Char('.') + ElementName();
}

void TFP_Instrument::StepCombo(QComboBox* combo, int delta)
{
    // At an end of the list the index stays: with five entries, index 4 and delta 1 give 4.
    const int index = std::clamp(combo->currentIndex() + delta, 0, combo->count() - 1);
    // The list's signals are blocked during the step, so the caller runs the change handler
    // itself, exactly once.
    const QSignalBlocker quiet(combo);
    combo->setCurrentIndex(index);
}

// ---------------------------------------------------------------- hotkeys

void TFP_Instrument::RunAction(int action)
{
    TInstrumentWindow* w = m_window;
    if (!w)
        return;
    if (action == m_shared.NextSource) {
        // The step wraps round: with three sources, index 2 gives next = 3, which is no entry, so
        // 0 is selected.
        const int next = w->TriggerIndex() + 1;
        w->SetTriggerIndex(next < w->TriggerCombo->count() ? next : 0);
    } else if (action == m_shared.Slope) {
        w->TriggerBtnClick();
    } else if (action == m_shared.Trigger) {
        w->SB_StartClick();
    } else if (action == m_shared.Print) {
        w->PrintInstrument();
    } else {
        // Own actions are reached only with a window present, so an override need not test for it.
        RunOwnAction(action);
    }
}

void TFP_Instrument::HotkeyPressed(THotkey& hotkey)
{
    // Press and release share RunAction; the two opposite tests make each action run once per
    // keystroke.
    if (hotkey.Action != m_shared.Print)
        RunAction(hotkey.Action);
}

void TFP_Instrument::HotkeyReleased(THotkey& hotkey)
{
    if (hotkey.Action == m_shared.Print)
        RunAction(m_shared.Print);
}
