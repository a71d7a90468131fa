// The firmware's Intel HEX records turned into the RAM image.

#include "hardware/usb_daq/kernel_drivers/IntelHex.h"

#include "core/Globals.h"

#include <gtest/gtest.h>

namespace {

// One list of HEX lines for ParseIntelHex together with the image it must give. The image is kept
// as text, so a row reads like the data digits of its records.
struct HexCase {
    const char* what;
    QStringList records;
    // Hex digits of the image; nullptr: refused.
    const char* image;
};

TEST(IntelHex, GoodAndBrokenRecords)
{
    // Count 00, address 0000, type 01, checksum FF: the bytes add up to 0x100, whose low byte is
    // 0, as a right checksum demands.
    const QString end = QStringLiteral(":00000001FF");
    // An image reaches from address 0 to the highest byte written: 12 at address 0004 gives five
    // bytes, the first four zero. Both rows that leave the RAM have right checksums (01 + 20 + AA
    // + 35 = 100), so it is the address that refuses them.
    const HexCase cases[] = {
        {"one record at 0", {QStringLiteral(":03000000020003F8"), end}, "020003"},
        {"a gap is zero", {QStringLiteral(":0100040012E9"), end}, "0000000012"},
        {"records in any order, the highest address ends the image",
         {QStringLiteral(":0100050033C7"), QStringLiteral(":020000001122CB"), end}, "1122000000" "33"},
        {"lower-case digits", {QStringLiteral(":02000000abcd86"), end}, "ABCD"},
        {"blank lines and spaces around", {QString(), QStringLiteral("  :0100000055AA  "), end}, "55"},
        {"the end record stops the image", {QStringLiteral(":0100000001FE"), end, QStringLiteral(":0100010002FC")},
         "01"},
        {"count larger than the text", {QStringLiteral(":0300000002F8"), end}, nullptr},
        {"count smaller than the text", {QStringLiteral(":01000000020003F8"), end}, nullptr},
        {"address past the RAM", {QStringLiteral(":01200000AA35"), end}, nullptr},
        {"record running over the end of the RAM", {QStringLiteral(":021FFF00AABB7B"), end}, nullptr},
        {"no hexadecimal digit in the data", {QStringLiteral(":01000000G1FE"), end}, nullptr},
        {"a sign in the count", {QStringLiteral(":+1000000AAFE"), end}, nullptr},
        {"no colon", {QStringLiteral("0100000001FE"), end}, nullptr},
        {"a broken record after good ones", {QStringLiteral(":0100000001FE"), QStringLiteral(":01"), end}, nullptr},
        {"no data at all", {end}, nullptr},
    };
    for (const HexCase& c : cases) {
        SCOPED_TRACE(c.what);
        const TIntelHexResult result = ParseIntelHex(c.records);
        // A refusal has two signs, no image and a text that says why; the rest of the loop would
        // read the empty optional.
        if (!c.image) {
            EXPECT_FALSE(result.Image.has_value());
            EXPECT_FALSE(result.Error.isEmpty());
            continue;
        }
        ASSERT_TRUE(result.Image.has_value()) << result.Error.toStdString();
        EXPECT_EQ(result.Image->toHex().toUpper(), QByteArray(c.image));
    }
}

TEST(IntelHex, LastRamByteIsInside)
{
    // The byte 77 goes to address 1FFF, so the image is 0x2000 bytes long. One address more is
    // refused, as the row with 021FFF00 in the table above shows.
    const TIntelHexResult result = ParseIntelHex({QStringLiteral(":011FFF00776A"), QStringLiteral(":00000001FF")});
    ASSERT_TRUE(result.Image.has_value());
    EXPECT_EQ(result.Image->size(), kEzUsbRamSize);
    EXPECT_EQ(quint8(result.Image->back()), 0x77);
}

// Damaged firmware is refused as a whole, and the reason names the line.
TEST(IntelHex, DamagedFirmwareIsRefusedNamingTheLine)
{
    const QString good = QStringLiteral(":03000000020003F8"), end = QStringLiteral(":00000001FF");
    const struct {
        const char* what;
        QStringList records;
        const char* error;
    } cases[] = {
        {"a flipped digit", {good, QStringLiteral(":0100000003FE"), end}, "wrong checksum in line 2"},
        {"a broken checksum", {good, QStringLiteral(":0100040012E8"), end}, "wrong checksum in line 2"},
        {"no end record", {good}, "the end record is missing"},
        {"an unknown record type", {QStringLiteral(":00000006FA"), good, end}, "unknown record type 06 in line 1"},
        {"past the RAM", {good, QString(), QStringLiteral(":01200000AA35"), end}, "address outside the memory in line 3"},
        {"no record", {good, QStringLiteral("0100000001FE"), end}, "line 2 is no Intel HEX record"},
    };
    // Language is global and the expected texts are those of language 1. The loop uses EXPECT
    // only, since a failing ASSERT would return before the old value is put back.
    const auto language = Language;
    Language = 1;
    for (const auto& c : cases) {
        const TIntelHexResult result = ParseIntelHex(c.records);
        EXPECT_FALSE(result.Image.has_value()) << c.what;
        EXPECT_EQ(result.Error, QString::fromLatin1(c.error)) << c.what;
    }
    Language = language;
}

}  // namespace
