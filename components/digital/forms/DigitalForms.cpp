/*
 * Runs the modal dialogs for the memories and the I2C program. A request is copied into a fresh
 * form by Fill, and Take copies the choices back when the user accepts. Whatever the user can
 * change therefore has to appear in both, with the same mapping between values and control
 * indexes.
 */
#include "components/digital/forms/DigitalForms.h"

#include "components/digital/forms/HexEditor.h"
#include "components/digital/forms/I2CDlg.h"
#include "core/PropertyDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>

#include <algorithm>

DigitalForms::DigitalForms()
{
    Install(this);
}

DigitalForms::~DigitalForms()
{
    // Withdraws only itself: a presenter installed later stays in place.
    if (Installed() == this)
        Install(nullptr);
}

void DigitalForms::Fill(THexEditor& editor, const MemoryEditRequest& request)
{
    // Blocked, because SizeChanged would refill the grid while the editor is only half filled.
    editor.cb_Groesse->blockSignals(true);
    // Entry 0 is 256 bytes, that is 8 address bits; 10 bits select entry 2, "1k".
    editor.cb_Groesse->setCurrentIndex(request.AddressBits - 8);
    editor.cb_Groesse->blockSignals(false);
    // Set by hand, since the blocked signal does not do it.
    editor.MemorySize = 1 << request.AddressBits;
    editor.CB_AutoLoad->setChecked(request.AutoLoad);
    editor.E_Datei->setText(request.FileName);
    // The clamp also keeps the index into checked[] below within its three entries.
    editor.DisplayMode = std::clamp(request.DisplayMode, 0, 2);
    editor.HelpContext = request.HelpContext;
    editor.setWindowTitle(request.Caption);
    QRadioButton* checked[] = {editor.RB_Hex, editor.RB_Bin, editor.RB_Dez};
    for (QRadioButton* rb : checked)
        rb->blockSignals(true);
    checked[editor.DisplayMode]->setChecked(true);
    for (QRadioButton* rb : checked)
        rb->blockSignals(false);
    // The smaller of the two sizes bounds the copy, so neither buffer is overrun.
    std::copy_n(request.Bytes.begin(), std::min(request.Bytes.size(), editor.Buffer.size()), editor.Buffer.begin());
    editor.cb_RuntimeEdit->setChecked(request.RuntimeEdit);
    editor.cb_RuntimeEdit->setVisible(request.RuntimeEditVisible);
    editor.cb_Groesse->setEnabled(request.SizeEditable);
    // Comes last, as it reads the mode, size and bytes set above.
    editor.FillGrid();
}

void DigitalForms::Take(const THexEditor& editor, MemoryEditRequest& request)
{
    request.RuntimeEdit = editor.cb_RuntimeEdit->isChecked();
    request.AddressBits = editor.cb_Groesse->currentIndex() + 8;
    request.AutoLoad = editor.CB_AutoLoad->isChecked();
    request.FileName = editor.E_Datei->text();
    // Not limited to MemorySize, so bytes beyond the chosen size come back too.
    std::copy_n(editor.Buffer.begin(), std::min(request.Bytes.size(), editor.Buffer.size()), request.Bytes.begin());
    request.DisplayMode = editor.DisplayMode;
}

void DigitalForms::Fill(TI2C_Dlg& dialog, const I2CProgramRequest& request)
{
    dialog.HelpContext = request.HelpContext;
    dialog.SetProgram(request.Program);
    dialog.CB_InternalClk->setChecked(request.InternalClock);
    dialog.SE_Loops->setValue(request.Loops);
}

void DigitalForms::Take(const TI2C_Dlg& dialog, I2CProgramRequest& request)
{
    request.Program = dialog.Program();
    request.InternalClock = dialog.CB_InternalClk->isChecked();
    request.Loops = dialog.SE_Loops->value();
}

namespace {

// Shows a form filled from the request, modally; on OK the request takes
// what the user chose.
template <class Form, class Request>
int present(Request& request)
{
    Form form;
    DigitalForms::Fill(form, request);
    // On Cancel the request keeps its old values.
    if (form.exec() != QDialog::Accepted)
        return mrCancel;
    DigitalForms::Take(form, request);
    return mrOk;
}

} // namespace

int DigitalForms::EditMemory(MemoryEditRequest& request)
{
    return present<THexEditor>(request);
}

int DigitalForms::EditI2CProgram(I2CProgramRequest& request)
{
    return present<TI2C_Dlg>(request);
}
