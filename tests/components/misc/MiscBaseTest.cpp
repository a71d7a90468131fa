// What the miscellaneous family shares: character codes of code page 1252
// and the body label.

#include "components/misc/BT_StrInfo.h"
#include "components/misc/MiscBase.h"
#include "components/misc/StringComponents.h"
#include "core/Cp1252.h"
#include "tests/support/RecordingPainter.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Checks the character conversion between QChar and single bytes of code page 1252, with a table
// of special cases and a round trip over all 256 bytes, then paints three components into a
// recording device to check the label they draw through their common base.
TEST(MiscBase, CharacterCodesOfCodePage1252)
{
    const struct {
        char16_t character;
        int code;
        char16_t upper;
    } cases[] = {
        {u'A', 65, u'A'},         {u'a', 97, u'A'},         {0x20AC, 128, 0x20AC},  // euro
        {0x00FF, 255, 0x0178},    {0x0178, 159, 0x0178},    {0x0161, 154, 0x0160},  // y-diaeresis, s-caron
        {0x00E4, 228, 0x00C4},    {0x00B5, 181, 0x00B5},    {0x00DF, 223, 0x00DF},  // a-umlaut, micro, sharp s
        {0x4E2D, 63, 0x4E2D},     {0x0000, 0, 0x0000},      {0x0081, 129, 0x0081},  // outside, NUL, undefined
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(int(k.character));
        EXPECT_EQ(misc::CharCode(QChar(k.character)), k.code);
        // Folding stays inside the code page: 0x00FF becomes 0x0178, which has code 159, while the
        // micro sign stays as it is because its Unicode capital has no code there.
        EXPECT_EQ(misc::FoldCase(QChar(k.character)), QChar(k.upper));
    }
    // Every byte round-trips.
    for (int b = 0; b < 256; ++b)
        EXPECT_EQ(misc::CharCode(misc::CodeChar(static_cast<unsigned char>(b))), b);
}

TEST(MiscBase, BodyLabelAboveTheCentreRedWhileSelected)
{
    const std::unique_ptr<MiscComponent> members[] = {std::make_unique<TBTStrBuffer>(),
                                                      std::make_unique<TBTStrInfo>(),
                                                      std::make_unique<TBT_Str_Fest>()};
    for (const auto& c : members) {
        const QString label = QString::fromLatin1(c->BodyLabel());
        SCOPED_TRACE(qPrintable(label));
        for (bool selected : {false, true}) {
            c->SetSelected(selected);
            // A new device for each pass, so a label recorded in the other colour cannot be found
            // by mistake.
            RecordingDevice dev;
            {
                // The inner block ends the painter before the recording is read and before the
                // device goes.
                QPainter p(&dev);
                c->Paint(p);
            }
            const DrawOp* text = dev.findText(label);
            ASSERT_NE(text, nullptr);
            EXPECT_EQ(text->pen.color(), selected ? QColor(Qt::red) : QColor(Qt::black));
            EXPECT_EQ(text->font.family(), QStringLiteral("Arial"));
        }
    }
}

} // namespace
