#pragma once
// The RAM: address inputs "A0" upwards (8..16, 8 at creation), "Di0" ..
// "Di7", "|R/W" (17..25 inputs); outputs "D7" .. "D0".
//
// While "|R/W" is high the outputs show the addressed byte. The step that
// sees "|R/W" low after it was high stores the byte on "Di0" .. "Di7" (Di0
// is bit 0) at the address of that step: once per falling edge, however
// long "|R/W" stays low. Meanwhile the outputs keep the last byte read; the
// byte written shows once "|R/W" is high again. The simulation start takes
// the previous level as low, so a RAM outputs nothing until it reads.
//
// Stream: from file version 2 auto-load and file name, then the contents
// (size raw bytes); before version 2 nothing follows the component part
// and the contents are zero.

#include "components/digital/MemoryBase.h"

class TBTRAM : public MemoryComponent {
    QX_CLASS(TBTRAM)

public:
    static constexpr int kHelpContext = 18385;

    TBTRAM();

    void SimStart() override;
    void Calculate() override
    {
        const int bits = AddressBits();
        const bool read = GetInputBool(bits + 8);
        const std::uint32_t address = Address();
        if (read)
            Show(m_memory[address]);
        else if (m_readWrite.Previous)
            m_memory[address] = std::uint8_t(digital::ReadWord(*this, bits, 8));
        m_readWrite.Store(read);
    }

    void WriteToStream(StreamWriter& writer) override;
    void ReadFromStream(StreamReader& reader, int fileVersion) override;

private:
    digital::EdgeMemory m_readWrite;
};
