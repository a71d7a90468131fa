// The hint box: lines split at carriage returns, size from the widest line
// and the line count, no work for the same text.

#include "core/ui/HintBox.h"

#include <QFontMetrics>

#include <gtest/gtest.h>

namespace {

TEST(HintBox, LinesAndSize)
{
    struct Case {
        const char* text;
        QStringList lines;
    };
    const Case cases[] = {
        {"AND1", {"AND1"}},
        {"AND1\r", {"AND1"}},                            // a trailing return is dropped
        {"AND1\r\rGatter", {"AND1", "", "Gatter"}},      // an empty line stays
        {"AND1\rUND-Gatter\r", {"AND1", "UND-Gatter"}},
    };
    for (const Case& c : cases) {
        THintBox box;
        box.ShowText(QString::fromLatin1(c.text));
        EXPECT_EQ(box.Lines(), c.lines) << c.text;
        const QFontMetrics fm(box.font());
        int widest = 0;
        for (const QString& l : c.lines)
            widest = std::max(widest, fm.horizontalAdvance(l));
        EXPECT_EQ(box.size(), QSize(widest + 7, 5 + fm.height() * int(c.lines.size()))) << c.text;
        EXPECT_FALSE(box.isVisible());  // the owner shows it
        EXPECT_FALSE(box.isEnabled());
    }
}

TEST(HintBox, SameTextDoesNotResize)
{
    THintBox box;
    box.ShowText(QStringLiteral("E1 = 5"));
    box.resize(3, 3);  // stands for anything done to the box since
    box.ShowText(QStringLiteral("E1 = 5"));
    EXPECT_EQ(box.size(), QSize(3, 3));
    box.ShowText(QStringLiteral("E1 = 0"));
    EXPECT_NE(box.size(), QSize(3, 3));
}

} // namespace
