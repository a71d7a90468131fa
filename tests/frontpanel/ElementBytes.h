#pragma once
// An element's stream as bytes, and bytes read back into an element.

#include "core/Stream.h"
#include "frontpanel/elements/FP_Element.h"

#include <gtest/gtest.h>

inline QByteArray ElementBytes(TPanelElement& e)
{
    ByteStream s;
    StreamWriter w(s);
    e.WriteToStream(w);
    return s.data();
}

// Reads the bytes into the element; the reader must stop exactly at the end.
inline void ReadElementBytes(TPanelElement& e, const QByteArray& bytes, int version)
{
    ByteStream s(bytes, false);
    StreamReader r(s);
    e.ReadFromStream(r, version);
    EXPECT_TRUE(s.atEnd()) << "left " << s.bytesLeft() << " at version " << version;
}
