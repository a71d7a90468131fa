#pragma once
// The address decoder: "CS" is high while the word on its 2, 4, 8 or 16
// address inputs "A0" upwards (8 at creation) lies within LowAddress ..
// HighAddress; a range whose low end is above its high end never raises
// it. Written in every step (nothing at simulation start).
//
// Stream: after the component part the two addresses as 4 raw bytes each
// (32-bit little-endian, untagged), in every file version. The width comes
// back from the stored input count (2, 4, 16 inputs give codes 0, 1, 3, any
// other count 8 inputs).

#include "components/digital/DigitalBase.h"

class TBTAdressdekoder : public CaptionedComponent {
    QX_CLASS(TBTAdressdekoder)

public:
    static constexpr int kMaxAddress = 0xFFFF;

    TBTAdressdekoder();

    // Code 0..3 (clamped): 2, 4, 8 or 16 address inputs; one output "CS".
    void SetAddressWidth(int code);
    int AddressWidthCode() const { return digital::CodeOfWidth(InputCount()); }

    void Calculate() override
    {
        const std::uint32_t address = digital::ReadWord(*this, 0, InputCount());
        SetOutputBool(0, LowAddress <= address && address <= HighAddress);
    }
    // Caption the user name; "Eingänge" (not during a run or in a compiled
    // program), "Adressbereich [hex]", the standard rows; whatever the
    // result, the width (when offered) and both addresses through
    // DialogHexWord, as the row checks them (BT_BusBlocksDlg.cpp).
    int EditProperties() override;
    void WriteToStream(StreamWriter& writer) override;
    // An address outside 0..65535 raises StreamError(BadValue): the dialog
    // never stores one, so the data are damaged.
    void ReadFromStream(StreamReader& reader, int fileVersion) override;
    // The inherited hint and "h0010 - h001F".
    QString GetHint() const override;

    // Four upper-case hexadecimal digits, as the dialog and the hint show it.
    static QString HexAddress(std::uint32_t address);

    std::uint32_t LowAddress = 0;
    std::uint32_t HighAddress = 0;

protected:
    void ImposePinCounts() override;

private:
    void layOut(int code, bool keepFlags);
};
