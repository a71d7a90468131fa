/*
 * Converts between Windows-1252 bytes and QString in both directions and checks that no byte value
 * is lost.
 */
#include "core/Cp1252.h"

#include <gtest/gtest.h>

TEST(Cp1252, AllBytesRoundTrip)
{
    QByteArray all;
    for (int i = 0; i < 256; ++i)
        all.append(char(i));
    const QString text = fromCp1252(all);
    ASSERT_EQ(text.size(), 256);
    EXPECT_EQ(toCp1252(text), all);
}

TEST(Cp1252, KnownCharacters)
{
    EXPECT_EQ(fromCp1252("\x80"), QString(QChar(0x20AC)));
    EXPECT_EQ(fromCp1252("\xE4\xF6\xFC\xDF"), QStringLiteral("äöüß"));
    EXPECT_EQ(fromCp1252("\xB4"), QStringLiteral("´"));
    EXPECT_EQ(fromCp1252("\x9F"), QString(QChar(0x0178)));
    // The literal is split because the hex escape would otherwise swallow the c as one more digit.
    EXPECT_EQ(toCp1252(QStringLiteral("Ré-écriture")), QByteArray("R\xE9-\xE9" "criture"));
    EXPECT_EQ(toCp1252(QStringLiteral("Ω→")), QByteArray("??"));
}
