#pragma once
// The digital bus driver of 2, 4, 8 or 16 channels (8 at creation): inputs
// "D0" upwards and "EN", outputs the channels highest first down to "D0".
// With EN high every output carries the level of the input of its name;
// with EN low every output is written with its own inverted flag, which
// puts 0 V on it whatever that flag is, so a disabled driver adds nothing to
// a net that other outputs drive. Written in every step.
//
// The channel count is no field of its own: it comes back from the stored
// pin counts (input count 3, 5, 17 give 2, 4, 16 channels, any other 8).

#include "components/digital/DigitalBase.h"

class TBTBustreiber : public CaptionedComponent {
    QX_CLASS(TBTBustreiber)

public:
    TBTBustreiber();

    // Code 0..3 (clamped): 2, 4, 8 or 16 channels, that is 3, 5, 9 or 17
    // inputs; a changed count gives new pins.
    void SetChannels(int code);
    int ChannelCode() const { return digital::CodeOfWidth(InputCount() - 1); }
    int Channels() const { return OutputCount(); }

    // Whatever the outputs carried: 0 V.
    void SimStart() override { disable(); }
    void Calculate() override
    {
        const int n = OutputCount();
        if (GetInputBool(n))
            digital::WriteWord(*this, 0, n, digital::ReadWord(*this, 0, n));
        else
            disable();
    }
    // "Kanäle": 2, 4, 8, 16 (BT_BusBlocksDlg.cpp).
    int EditProperties() override;

protected:
    // The layout that the stored input count stands for.
    void ImposePinCounts() override;

private:
    void disable()
    {
        for (int i = 0, n = OutputCount(); i < n; ++i)
            SetOutputBool(i, Output(i).Inverted);
    }
    void layOut(int code, bool keepFlags);
};
