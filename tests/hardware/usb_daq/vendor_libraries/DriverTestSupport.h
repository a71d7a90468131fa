#pragma once
// What the tests of the vendor-library drivers share: a presenter that
// counts the settings dialogs shown (the hardware component's
// EditProperties opens them), and a run of an interface on its own.

#include "hardware/framework/IOInterface.h"

#include "core/PropertyDlg.h"
#include "core/RunContext.h"

#include <memory>
#include <stdexcept>

// Counts the dialogs shown and closes each with Answer, after Edit (when
// set) changed its rows.
class CountingPresenter final : public PropertyDialogPresenter {
public:
    CountingPresenter() { TDefault_Dlg::SetPresenter(this); }
    ~CountingPresenter() override { TDefault_Dlg::SetPresenter(nullptr); }
    int Present(TDefault_Dlg& dialog) override
    {
        ++Shown;
        if (Edit)
            Edit(dialog);
        return Answer;
    }
    int Shown = 0;
    int Answer = mrOk;
    std::function<void(TDefault_Dlg&)> Edit;
};

// A run of one interface: prepared, started; steps; stopped when it ends.
class InterfaceRun {
public:
    explicit InterfaceRun(TIOInterface& iface) : m_iface(iface)
    {
        m_iface.PrepareDevice(m_run);
        m_iface.SimStart();
    }
    ~InterfaceRun() { m_iface.SimStop(); }
    InterfaceRun(const InterfaceRun&) = delete;
    InterfaceRun& operator=(const InterfaceRun&) = delete;
    void Step(int times = 1)
    {
        for (int i = 0; i < times; ++i)
            m_iface.MachEsJetzt();
    }

private:
    TIOInterface& m_iface;
    TRunContext m_run;
};

// The row of an open dialog with that caption; a missing row throws, so the
// test fails where it looked for it.
inline TProp& DialogRow(TDefault_Dlg& dialog, const QString& caption)
{
    TProp* found = dialog.PropScrollbox.FindRow(caption);
    if (!found)
        throw std::runtime_error("no row " + caption.toStdString());
    return *found;
}
