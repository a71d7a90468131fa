#pragma once
// The shared part of the AND, NAND, OR, NOR and EXOR gates: 2 to 16 unnamed
// inputs (2 at creation), one unnamed output written in every step, the
// input-count dialog. The gates keep no fields: the input count is restored
// from the stored pin count.

#include "components/digital/DigitalBase.h"

class GateBase : public DigitalComponent {
public:
    static constexpr int kMinInputs = 2;
    static constexpr int kMaxInputs = 16;

    // The input-count dialog (BT_GatesDlg.cpp).
    int EditProperties() override;

protected:
    GateBase(const char* prefix, int helpContext);

    // Counts the inputs that read high, stopping at `enough`.
    int HighInputs(int enough) const
    {
        int n = 0;
        for (int i = 0, count = InputCount(); i < count && n < enough; ++i)
            n += GetInputBool(i);
        return n;
    }
    bool AllHigh() const
    {
        for (int i = 0, count = InputCount(); i < count; ++i)
            if (!GetInputBool(i))
                return false;
        return true;
    }
    bool AnyHigh() const { return HighInputs(1) > 0; }

    // The ">= 1" inscription of OR and NOR: "1" of height 60 at (cx - 5,
    // cy - 30), then ">" and "=" of height 40 at (cx - 28, cy - 28) and
    // (cx - 28, cy - 10), which read as one sign.
    void DrawAtLeastOneSign(QPainter& painter) const;
};
