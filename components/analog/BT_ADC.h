#pragma once
// The A/D and D/A converters: the codes 0 .. 2^n - 1 of an n-bit word (n =
// 2..16, 8 at creation) mapped linearly onto min .. max (0 .. 5 at
// creation). The step, (max - min) / (2^n - 1), is taken at simulation
// start, so a range changed during a run counts from the next start. The
// stream holds min and max as raw 10-byte blocks; the bit count is the
// stored pin count, brought back into 2..16.

#include "components/analog/AnalogBase.h"

// What both converters share: range, step, hint, symbol, stream, dialog.
class Converter : public AnalogComponent {
public:
    static constexpr int kMinBits = 2;
    static constexpr int kMaxBits = 16;
    static constexpr int kDefaultBits = 8;

    // step := (max - min) / (2^n - 1) (with the span and the highest code
    // it comes from); the outputs are not touched.
    void SimStart() override;
    // "A/D" or "D/A" ("A/N", "N/A" in French), Arial 50 units high, its
    // left edge half the width of the German text left of the body centre,
    // its top 30 units above it.
    void Paint(QPainter& painter) override;
    void WriteToStream(StreamWriter& writer) override;
    void ReadFromStream(StreamReader& reader, int fileVersion) override;
    // Caption the component's name: the resolution (outside a run and
    // compiled programs), the range, the standard rows.
    int EditProperties() override;  // BT_ADCDlg.cpp
    // The inherited hint, then "min ... max" and "0000h ... " the highest
    // code in four hexadecimal digits and "h".
    QString GetHint() const override;

    virtual int Bits() const = 0;
    // Sets the word width, held into 2..16.
    virtual void SetBits(int bits) = 0;

    Extended Min = 0.0L;
    Extended Max = 5.0L;

protected:
    // symbol: the German and the French symbol text.
    Converter(const char* symbol, const char* frenchSymbol) : m_symbol(symbol), m_frenchSymbol(frenchSymbol) {}

    int HighestCode() const { return (1 << Bits()) - 1; }

    // Taken at simulation start: the highest code, max - min and the step.
    Extended m_codes = 0.0L;
    Extended m_span = 0.0L;
    Extended m_step = 0.0L;

private:
    const char* m_symbol;
    const char* m_frenchSymbol;
};

// The A/D converter: input "E" held into min .. max becomes the code
// (halves to the even neighbour) on the outputs "D<n-1>" (top) .. "D0". A
// range with min = max gives code 0, a NaN input code 0.
class TBTADC : public Converter {
    QX_CLASS(TBTADC)

public:
    TBTADC();
    void Calculate() override;
    QString GetTypeName() const override;

    int Bits() const override { return OutputCount(); }
    void SetBits(int bits) override { applyBits(bits, false); }
    // The code the input value gives (run-time step).
    int CodeOf(Extended value) const;

protected:
    void ImposePinCounts() override { applyBits(OutputCount(), true); }

private:
    void applyBits(int bits, bool keepFlags);
};
