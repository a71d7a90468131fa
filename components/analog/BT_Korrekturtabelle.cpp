/*
 * Maps an input through an editable point table and connects the block to a replaceable editor
 * form. Calculate looks the input up in m_table; EditProperties hands a copy of that table to
 * PresentCorrectionTable, which forwards it to the installed editor. The table is streamed
 * directly after the base part, so reading and writing must keep that order.
 */
#include "components/analog/BT_Korrekturtabelle.h"

#include "components/analog/CorrectionTableEditor.h"
#include "core/Globals.h"
#include "core/PropertyDlg.h"

namespace {

// Not owned: nothing here deletes it, so an installed editor must outlive its use or be replaced
// by installing null.
CorrectionTableEditor* s_editor = nullptr;

} // namespace

void CorrectionTableEditor::Install(CorrectionTableEditor* editor)
{
    s_editor = editor;
}

CorrectionTableEditor* CorrectionTableEditor::Installed()
{
    return s_editor;
}

int PresentCorrectionTable(CorrectionTableEdit& edit)
{
    return s_editor ? s_editor->Present(edit) : mrCancel;
}

TBTKorrekturtabelle::TBTKorrekturtabelle()
{
    SetPins({QStringLiteral("E")}, {QStringLiteral("A")});
    SetTypePrefix(Lang3("KT", "CT", "TC"));
    HasDialog = true;
    HelpContext = 18410;
}

void TBTKorrekturtabelle::Calculate()
{
    GuardedOutput(0, [this] { return m_table.Lookup(GetInputValue(0)); });
}

void TBTKorrekturtabelle::Paint(QPainter& painter)
{
    TGrundBT::Paint(painter);
    DrawGlyphText(painter, Lang3("KT", "CT", "TC"), 40, CentreX() - 32, CentreY() - 34, SymbolColor);
}

QString TBTKorrekturtabelle::GetTypeName() const
{
    return Lang3("Korrekturtabelle", "Correction table", "Table de\rcorrection");
}

int TBTKorrekturtabelle::EditProperties()
{
    CorrectionTableEdit edit;
    edit.Caption = GetName();
    edit.HelpContext = HelpContext;
    edit.Points = m_table;
    edit.RunTimeAdjustable = RunTimeAdjustable;
    // The run-time option is offered only while neither the simulation nor run-time mode is
    // active; otherwise the flag travels through the edit unchanged unless the editor alters it.
    edit.ShowRunTimeAdjustable = !SimulationRunning && !RunTimeMode;
    const int result = PresentCorrectionTable(edit);
    if (result == mrOk) {
        RunTimeAdjustable = edit.RunTimeAdjustable;
        m_table = edit.Points;
    }
    return result;
}

void TBTKorrekturtabelle::WriteToStream(StreamWriter& writer)
{
    AnalogComponent::WriteToStream(writer);
    m_table.WriteToStream(writer);
}

void TBTKorrekturtabelle::ReadFromStream(StreamReader& reader, int fileVersion)
{
    AnalogComponent::ReadFromStream(reader, fileVersion);
    m_table.ReadFromStream(reader);
}
