#pragma once
// The D/A converter: the word on the inputs "D0" (top) .. "D<n-1>" (an open
// input reads high) gives "A" := code x step + min. See BT_ADC.h for what
// both converters share. Not guarded: an overflow ends the step with
// FloatFault.

#include "components/analog/BT_ADC.h"

class TBTDAC : public Converter {
    QX_CLASS(TBTDAC)

public:
    TBTDAC();
    void Calculate() override;
    QString GetTypeName() const override;

    int Bits() const override { return InputCount(); }
    void SetBits(int bits) override { SetInputCount(kit::ClampCount(bits, kMinBits, kMaxBits)); }
};
