#pragma once
// The system information string: "$I" := the value of the selected item
// (0..70), read afresh in every step, "$N" := its name. Items 0..66 describe
// the computer (SystemInfo.h), 67..70 the running workbench: the front
// panel window's caption, the measured step rate, the page shown (from 1)
// and whether the program is a compiled one. Without a front panel window
// items 67 and 69 give "" and "0".

#include "components/misc/MiscBase.h"

class TBTStrInfo : public MiscComponent {
    QX_CLASS(TBTStrInfo)

public:
    TBTStrInfo();
    void Calculate() override;
    int EditProperties() override;
    void WriteToStream(StreamWriter& writer) override;
    void ReadFromStream(StreamReader& reader, int fileVersion) override;

    int Item() const { return m_item; }
    void SetItem(int item);
    // The value of an item now.
    static QString ItemValue(int item);

private:
    int m_item = 0;
};
