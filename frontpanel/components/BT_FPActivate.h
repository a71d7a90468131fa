#pragma once
// The panel-activate component: on a falling edge of its clock input it
// switches the front panel window to the page it names, so a circuit can
// lead the user from page to page (a start page, a measuring page).

#include "components/common/ComponentKit.h"

class TBTFPActivate : public KitComponent {
    QX_CLASS(TBTFPActivate)

public:
    TBTFPActivate();

    // The page to show, counted from 1 (1 to 50 in the dialog).
    int PanelNumber = 1;

    void SimStart() override;
    // Falling edge: the panel window shows page PanelNumber - 1 (a page it
    // does not have leaves it on its page); nothing without a window.
    void Calculate() override;
    QString GetTypeName() const override;
    QString GetHint() const override;
    void Paint(QPainter& painter) override;
    int EditProperties() override;
    void WriteToStream(StreamWriter& writer) override;
    void ReadFromStream(StreamReader& reader, int fileVersion) override;

private:
    bool m_last = false;
};
