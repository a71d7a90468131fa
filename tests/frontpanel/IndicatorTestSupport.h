#pragma once
// Stream helpers of the LED, LED bar and luminous bar tests.

#include "core/Stream.h"
#include "frontpanel/elements/FP_Element.h"

#include <gtest/gtest.h>

namespace indicators {

inline QByteArray streamOf(TPanelElement& e)
{
    ByteStream s;
    StreamWriter w(s);
    e.WriteToStream(w);
    return s.data();
}

// Reads the bytes into the element; the reader must stop exactly at the end.
inline void readAll(TPanelElement& e, const QByteArray& bytes, int version)
{
    ByteStream s(bytes, false);
    StreamReader r(s);
    e.ReadFromStream(r, version);
    EXPECT_TRUE(s.atEnd()) << "left " << s.bytesLeft() << " at version " << version;
}

// Every stream cut short raises StreamError in a fresh element.
template <class Element>
void expectEveryCutRaises(const QByteArray& bytes, int version)
{
    for (int cut = 0; cut < bytes.size(); ++cut) {
        Element e;
        ByteStream s(bytes.left(cut), false);
        StreamReader r(s);
        EXPECT_THROW(e.ReadFromStream(r, version), StreamError) << cut;
    }
}

} // namespace indicators
