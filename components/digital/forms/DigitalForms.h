#pragma once
// The presenter of the digital family's own forms: the hex editor for the
// memories and the program dialog for the I2C master. The program installs
// one for its lifetime (it installs itself and uninstalls when it goes).

#include "components/digital/FormsSeam.h"

class QWidget;
class THexEditor;
class TI2C_Dlg;

class DigitalForms final : public DigitalFormsPresenter {
public:
    DigitalForms();
    ~DigitalForms() override;
    DigitalForms(const DigitalForms&) = delete;
    DigitalForms& operator=(const DigitalForms&) = delete;

    int EditMemory(MemoryEditRequest& request) override;
    int EditI2CProgram(I2CProgramRequest& request) override;

    // The forms filled from a request, and a request from the forms (OK).
    static void Fill(THexEditor& editor, const MemoryEditRequest& request);
    static void Take(const THexEditor& editor, MemoryEditRequest& request);
    static void Fill(TI2C_Dlg& dialog, const I2CProgramRequest& request);
    static void Take(const TI2C_Dlg& dialog, I2CProgramRequest& request);
};
