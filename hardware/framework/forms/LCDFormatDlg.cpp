/*
 * Shows the format values of one TInsert in widgets and copies them back once the user confirms.
 * Execute drives the sequence: Load fills the controls and enables those that suit the insert's
 * kind, the dialog runs modally, and Store writes the widget values into the same insert, only
 * after mrOk. No handler here writes to the insert while the dialog is open, so cancelling needs
 * no undo.
 */
#include "hardware/framework/forms/LCDFormatDlg.h"

#include "core/Globals.h"
#include "core/PropertyDlg.h"
#include "core/ui/WindowSupport.h"
#include "hardware/framework/links/LCD.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

bool kindIn(std::uint8_t kind, std::initializer_list<int> kinds)
{
    for (const int k : kinds)
        if (kind == k)
            return true;
    return false;
}

} // namespace

// Both buttons are children of the dialog, which deletes them, and their lambdas hold it by
// reference. They pass the mr codes straight to done, so exec returns those codes for a button
// click.
void MakeOkCancel(QDialog& dialog, QPushButton*& ok, QPushButton*& cancel)
{
    ok = new QPushButton(QStringLiteral("&OK"), &dialog);
    ok->setDefault(true);
    QObject::connect(ok, &QPushButton::clicked, &dialog, [&dialog] { dialog.done(mrOk); });
    cancel = new QPushButton(Lang3("&Abbrechen", "&Cancel", "&Annuler"), &dialog);
    // Keeps Cancel from becoming the default button when it has the focus, so Enter stays with OK.
    cancel->setAutoDefault(false);
    QObject::connect(cancel, &QPushButton::clicked, &dialog, [&dialog] { dialog.done(mrCancel); });
}

TLCDFormatDLG::TLCDFormatDLG(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("LCDFormatDLG"));
    FormatGroup = new QGroupBox(QStringLiteral("Format"), this);
    auto* form = new QFormLayout;
    se_Places = new QSpinBox(FormatGroup);
    se_Places->setRange(1, 8);
    se_Decimals = new QSpinBox(FormatGroup);
    se_Decimals->setRange(1, 8);
    ed_High = new QLineEdit(FormatGroup);
    ed_High->setMaxLength(40);
    ed_Low = new QLineEdit(FormatGroup);
    ed_Low->setMaxLength(40);
    form->addRow(Lang3("Stellen:", "Digits", "Chiffres"), se_Places);
    form->addRow(Lang3("Nachkomma:", "Decimal places", "Positions décimales"), se_Decimals);
    form->addRow(QStringLiteral("High:"), ed_High);
    form->addRow(QStringLiteral("Low:"), ed_Low);
    cb_Signed = new QCheckBox(Lang3("&Vorzeichen anzeigen", "&Sign indication", "Indication de &signe"), FormatGroup);
    cb_NoLeadingZero =
        new QCheckBox(Lang3("Führende &Nullen unterdrücken", "No leading &zero", "Aucun &zéro principal"), FormatGroup);
    cb_RightAligned = new QCheckBox(Lang3("&Rechtsbündig", "Flush &right", "Á &droite"), FormatGroup);
    auto* group = new QVBoxLayout(FormatGroup);
    group->addLayout(form);
    group->addWidget(cb_Signed);
    group->addWidget(cb_NoLeadingZero);
    group->addWidget(cb_RightAligned);

    MakeOkCancel(*this, OKBtn, CancelBtn);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(FormatGroup);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void TLCDFormatDLG::Load(const TInsert& in, int displayType)
{
    setWindowTitle(InsertCaption(in));
    const std::uint8_t k = in.Kind;
    // The maximum has to be set before the value, because a spin box clamps what it is given. With
    // 8 left over from an ikInt insert, a bar 16 wide would show 8, and Store would write that 8
    // back.
    se_Places->setMaximum(kindIn(k, {ikBar, ikString}) ? DisplayColumns(displayType) : 8);
    se_Places->setValue(in.Places);
    se_Places->setEnabled(kindIn(k, {ikInt, ikFixed, ikFloat, ikExp, ikHex, ikBin, ikBar, ikString}));
    se_Decimals->setValue(in.Decimals);
    se_Decimals->setEnabled(k == ikFixed);
    ed_High->setText(in.HighText);
    ed_Low->setText(in.LowText);
    ed_High->setEnabled(kindIn(k, {ikBool, ikBin}));
    ed_Low->setEnabled(ed_High->isEnabled());
    cb_Signed->setChecked(in.Signed);
    cb_Signed->setEnabled(kindIn(k, {ikInt, ikFixed, ikFloat, ikExp}));
    // The check box suppresses zeros while the field asks for them, so the value is negated here
    // and again in Store.
    cb_NoLeadingZero->setChecked(!in.LeadingZeros);
    cb_NoLeadingZero->setEnabled(kindIn(k, {ikInt, ikFixed, ikFloat}));
    cb_RightAligned->setChecked(in.RightAligned);
    cb_RightAligned->setEnabled(kindIn(k, {ikInt, ikFixed, ikFloat, ikExp, ikBar}));
}

// Disabled controls are written too. Load filled them from the insert, so their values come back
// as they were unless a control limited them: Places 0 returns as 1.
void TLCDFormatDLG::Store(TInsert& in) const
{
    in.Places = se_Places->value();
    in.Decimals = se_Decimals->value();
    in.HighText = ed_High->text();
    in.LowText = ed_Low->text();
    in.Signed = cb_Signed->isChecked();
    in.LeadingZeros = !cb_NoLeadingZero->isChecked();
    in.RightAligned = cb_RightAligned->isChecked();
}

int TLCDFormatDLG::Execute(TInsert& insert, int displayType)
{
    Load(insert, displayType);
    const int result = ExecOverActiveWindow(*this, [this] { return exec(); });
    // Escape and the window's close button end exec with QDialog::Rejected, so whatever is not
    // mrOk is folded into mrCancel.
    if (result != mrOk)
        return mrCancel;
    Store(insert);
    return mrOk;
}
