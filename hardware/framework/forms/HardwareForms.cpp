#include "hardware/framework/forms/HardwareForms.h"

#include "hardware/framework/forms/HerstellerDlg.h"
#include "hardware/framework/forms/PinPortDlg.h"
#include "hardware/framework/forms/OPCclientDlg.h"
#include "hardware/framework/links/OPCclientEdit.h"

HardwareForms::HardwareForms(QWidget* dialogParent)
    : m_parent(dialogParent), m_pinPortDlg(std::make_unique<TPinPortDlg>(dialogParent))
{
    PinPortPresenter::Install(this);
    ManufacturerPresenter::Install(this);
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
