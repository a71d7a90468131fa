/*
 * Lays out, stores and describes an address decoder whose width is kept only as its input count.
 * The constructor, SetAddressWidth and ImposePinCounts all go through layOut, which turns a width
 * code into address pins. The address range follows the inherited data in the stream, low before
 * high, and is read back in that order.
 */
#include "components/digital/BT_Adressdekoder.h"

#include "core/Globals.h"
#include "core/Stream.h"

TBTAdressdekoder::TBTAdressdekoder()
    : CaptionedComponent({"Adressdekoder", "Address decoder", "Décodeur\rd´adresses"}, {"ADEC", "ADEC", "ADEC"})
{
    layOut(2, false);
    SetTypePrefix(QStringLiteral("ADEC"));
    HasDialog = true;
    HelpContext = 18365;
}

void TBTAdressdekoder::SetAddressWidth(int code)
{
    layOut(code, false);
}

void TBTAdressdekoder::ImposePinCounts()
{
    // Takes the code from the present input count and, unlike a change of width, passes true for
    // keepFlags.
    layOut(AddressWidthCode(), true);
}

void TBTAdressdekoder::layOut(int code, bool keepFlags)
{
    SetLayout(digital::BitNames(QStringLiteral("A"), digital::WidthOfCode(code), digital::BitOrder::LowestFirst),
              {QStringLiteral("CS")}, keepFlags);
}

void TBTAdressdekoder::WriteToStream(StreamWriter& writer)
{
    CaptionedComponent::WriteToStream(writer);
    writer.writeRawInt32(std::int32_t(LowAddress));
    writer.writeRawInt32(std::int32_t(HighAddress));
}

void TBTAdressdekoder::ReadFromStream(StreamReader& reader, int fileVersion)
{
    CaptionedComponent::ReadFromStream(reader, fileVersion);
    const auto address = [&reader] {
        const std::int32_t v = reader.readRawInt32();
        if (v < 0 || v > kMaxAddress)
            reader.fail(StreamError::Kind::BadValue, Lang3("Adresse %1", "address %1", "adresse %1").arg(v));
        return std::uint32_t(v);
    };
    // Both addresses are read before either field is set, so a bad second one leaves the old range
    // whole.
    const std::uint32_t low = address();
    const std::uint32_t high = address();
    LowAddress = low;
    HighAddress = high;
}

QString TBTAdressdekoder::HexAddress(std::uint32_t address)
{
    // Four is a minimum width filled with zeros: 16 becomes "0010".
    return QStringLiteral("%1").arg(address, 4, 16, QLatin1Char('0')).toUpper();
}

QString TBTAdressdekoder::GetHint() const
{
    return CaptionedComponent::GetHint() + QStringLiteral("\rh") + HexAddress(LowAddress) + QStringLiteral(" - h") +
           HexAddress(HighAddress);
}
