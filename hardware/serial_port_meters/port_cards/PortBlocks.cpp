/*
 * Moves 8 or 16 bits between pins and an I/O port address when the clock pin falls. SetPinValue
 * watches the clock and notes a falling edge in EdgePending; the next MachEsJetzt uses up that
 * mark and has the data port do a single transfer. Writing blocks send the levels their data pins
 * have at that moment, while reading blocks hand out the values last read through the GetInput
 * methods. The four classes at the end fix only direction, width and texts.
 */
#include "hardware/serial_port_meters/port_cards/PortBlocks.h"

#include "core/Globals.h"

using namespace portcard;

TPortBlockPort::TPortBlockPort(bool writes, int bits) : Writes(writes), Bits(bits)
{
    Name = Lang3("Daten", "Data", "Données");
    // Only the 16-bit read port takes this text by language.
    const QString description = !writes && bits == 16 ? Lang3("Bit ", "Bit ", "Bits ") : QStringLiteral("Bit ");
    for (int n = 0; n < bits; ++n)
        AddDigitalPin(*this, description + QString::number(n), QStringLiteral("D%1").arg(n));
    SetIsInput(!writes);
}

void TPortBlockPort::MachEsJetzt()
{
    if (!CardAt(BaseAddress))
        return;
    if (Writes) {
        if (Bits == 16)
            PortOutWord(BaseAddress, GetBits16());
        else
            PortOutByte(BaseAddress, LowByte(*this));
    } else {
        // A byte fills bits 0 to 7 and leaves the upper eight 0.
        SetBits16(Bits == 16 ? PortInWord(BaseAddress) : PortInByte(BaseAddress));
    }
}

TPortBlock::TPortBlock(bool writes, int bits) : m_writes(writes), m_bits(bits)
{
    // The port has to exist before its address is set and the pin list is built.
    AddSubPort(std::make_unique<TPortBlockPort>(writes, bits));
    BaseAddress = 0;
    UpdateSubPorts();
    BuildPinList();
    HelpContext = 42000;
}

int TPortBlock::PinCount() const
{
    // One more for the clock, which is not a pin of the data port.
    return TIOInterface::PinCount() + 1;
}

void TPortBlock::MachEsJetzt()
{
    if (!EdgePending)
        return;
    // Cleared before the transfer, so an edge is spent even when no card is present. Several edges
    // between two calls still give one transfer.
    EdgePending = false;
    DataPort().MachEsJetzt();
}

void TPortBlock::SetPinValue(int i, Extended value)
{
    if (i == ClockIndex()) {
        // A value equal to the threshold counts as low.
        const bool level = value > kThreshold;
        if (level == LastClock)
            return;
        LastClock = level;
        // Only the change from high to low counts: the levels 0, 1, 1, 0 mark one edge, at the
        // last step.
        if (!level)
            EdgePending = true;
        return;
    }
    // A reading block ignores values for other pins, since its data comes from the card.
    if (m_writes)
        TIOInterface::SetPinValue(i, value);
}

Extended TPortBlock::GetInputValue(int i) const
{
    // A writing block has no data to give back, so it returns 0, as does an index outside
    // 0..m_bits - 1.
    return !m_writes && i >= 0 && i < m_bits ? DataPort().Pin(i).Value : 0.0L;
}

QString TPortBlock::GetInputString(int i) const
{
    return !m_writes && i >= 0 && i < m_bits ? DataPort().Pin(i).StringValue : QString();
}

std::int64_t TPortBlock::GetInputTime(int i) const
{
    return !m_writes && i >= 0 && i < m_bits ? DataPort().Pin(i).Stamp : 0;
}

QString TPortBlock::GetInputPinName(int j) const
{
    // Index -1 leaves the answer for a missing pin to the base class.
    return !m_writes && j >= 0 && j < m_bits ? DataPort().Pin(j).ShortName : TIOInterface::GetInputPinName(-1);
}

QString TPortBlock::GetInputPinDescription(int j) const
{
    return !m_writes && j >= 0 && j < m_bits ? DataPort().Pin(j).Description
                                               : TIOInterface::GetInputPinDescription(-1);
}

QString TPortBlock::GetOutputPinName(int i) const
{
    if (i == ClockIndex())
        return QStringLiteral("|CK");
    return m_writes ? TIOInterface::GetOutputPinName(i) : QString();
}

void TPortBlock::BuildPinList()
{
    TIOInterface::BuildPinList();
    // Set after the base call so that this count stands: 17 or 9 for the writing blocks, and 1,
    // the clock alone, for the reading ones.
    OutputCount = m_writes ? m_bits + 1 : 1;
}

void TPortBlock::getKonfigData()
{
    TIOInterface::getKonfigData();
    AddAddressRow(*this, "Adresse");
}

void TPortBlock::setKonfigData()
{
    // The address must be taken before UpdateSubPorts passes it to the data port.
    TakeAddress(*this);
    UpdateSubPorts();
    TIOInterface::setKonfigData();
}

void TPortBlock::SimStart()
{
    // Drops what an earlier run left, so no old edge starts a transfer. The clock is taken as low,
    // so it must go high once before a fall counts.
    LastClock = false;
    EdgePending = false;
    TIOInterface::SimStart();
}

int TPortBlock::RequestPortAccess()
{
    return RequestRange(BaseAddress, m_bits == 16 ? 1 : 0);
}

// ------------------------------------------------------------ the four blocks

TwPort16::TwPort16() : TPortBlock(true, 16)
{
    Name = Lang3("16-Bit-Register (write)", "Port write (16 bit)", "Ecriture port (16 bits)");
}

QString TwPort16::Praefix() const
{
    return QStringLiteral("WPort16-");
}

QString TwPort16::BiboName() const
{
    return Lang3("Port-WRITE\r(16)", "Port-WRITE\r(16)", "Port-Ecriture\r(16)");
}

// The text of BiboName with a space in place of its carriage return.
QString TwPort16::Beschriftung() const
{
    return Lang3("Port-WRITE (16)", "Port-WRITE (16)", "Port-Ecriture (16)");
}

TwPort::TwPort() : TPortBlock(true, 8)
{
    Name = Lang3("8-Bit-Register (write)", "Port write (8 bit)", "Ecriture port (8 bits)");
}

QString TwPort::Praefix() const
{
    return QStringLiteral("WPort8-");
}

QString TwPort::BiboName() const
{
    return Lang3("Port-WRITE", "Port-WRITE", "Port-Ecriture");
}

QString TwPort::Beschriftung() const
{
    // The 8-bit name holds no carriage return, so it serves here unchanged.
    return BiboName();
}

TrPort16::TrPort16() : TPortBlock(false, 16)
{
    Name = Lang3("16-Bit-Register (read)", "Port read (16 bit)", "Lecture Port (16 bits)");
}

QString TrPort16::Praefix() const
{
    return QStringLiteral("RPort16-");
}

QString TrPort16::BiboName() const
{
    return Lang3("Port-READ\r(16)", "Port-READ\r(16)", "Port-Lecture\r(16)");
}

QString TrPort16::Beschriftung() const
{
    return Lang3("Port-READ (16)", "Port-READ (16)", "Port-Lecture (16)");
}

TrPort::TrPort() : TPortBlock(false, 8)
{
    Name = Lang3("8-Bit-Register (read)", "Port read (8 bit)", "Lecture port (8 bits)");
}

QString TrPort::Praefix() const
{
    return QStringLiteral("RPort8-");
}

QString TrPort::BiboName() const
{
    return Lang3("Port-READ", "Port-READ", "Port-Lecture");
}

QString TrPort::Beschriftung() const
{
    return BiboName();
}
