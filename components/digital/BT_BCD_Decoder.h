#pragma once
// The BCD-to-decimal decoder: the word on "B0" .. "B3" raises the output
// "D" + its value; 10 to 15 leave all ten outputs low. Written in every
// step; all outputs are high from the start of a run until the first step.

#include "components/digital/DigitalBase.h"

class TBTBCDDekoder : public CaptionedComponent {
    QX_CLASS(TBTBCDDekoder)

public:
    TBTBCDDekoder();
    void SimStart() override { digital::WriteAllOutputs(*this, true); }
    void Calculate() override
    {
        const std::uint32_t v = digital::ReadWord(*this, 0, 4);
        digital::WriteWord(*this, 0, 10, v < 10 ? std::uint32_t(1) << v : 0u);
    }
};
