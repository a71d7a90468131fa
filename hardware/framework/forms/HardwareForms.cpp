#include "hardware/framework/forms/HardwareForms.h"

#include "hardware/framework/forms/ComDlg.h"
#include "hardware/framework/forms/HerstellerDlg.h"
#include "hardware/framework/forms/LCDDlg.h"
#include "hardware/framework/forms/OPCclientDlg.h"
#include "hardware/framework/forms/PinPortDlg.h"
#include "hardware/framework/links/LCD.h"
#include "hardware/framework/links/OPCclientEdit.h"

HardwareForms::HardwareForms(QWidget* dialogParent)
    : m_parent(dialogParent), m_pinPortDlg(std::make_unique<TPinPortDlg>(dialogParent))
{
    PinPortPresenter::Install(this);
    ManufacturerPresenter::Install(this);
    // The serial blocks' settings form, made for each showing.
    SetComDlgWindow([this](TComDlgModel& model) {
        TComDlg form(m_parent);
        return form.Execute(model);
    });
    // The character LCD's settings dialog, made for each showing.
    SetLCDDialog([parent = m_parent](TLCD& lcd) {
        TLCDDlg dialog(parent);
        return dialog.Execute(lcd);
    });
    // The OPC client dialog, made for each showing.
    SetOPCclientDialog([this](TOPCclientEdit& edit) {
        TOPCclientDlg window(m_parent);
        return window.Execute(edit);
    });
}

HardwareForms::~HardwareForms()
{
    if (PinPortPresenter::Installed() == this)
        PinPortPresenter::Install(nullptr);
    if (ManufacturerPresenter::Installed() == this)
        ManufacturerPresenter::Install(nullptr);
    SetComDlgWindow({});
    SetLCDDialog({});
    SetOPCclientDialog({});
}

int HardwareForms::ShowPinPorts(const QString& caption)
{
    return m_pinPortDlg->Execute(caption);
}

int HardwareForms::ShowManufacturer(TManufacturerInfo& info)
{
    // Made for each showing and freed afterwards.
    THerstellerDlg window(m_parent);
    return window.Execute(info);
}
