#pragma once
// An element's stream as bytes, bytes read back into an element, and the
// checks every element stream gets.

#include "core/Stream.h"
#include "frontpanel/elements/base/FP_Element.h"

#include <gtest/gtest.h>

inline QByteArray ElementBytes(TFP_Element& e)
{
    ByteStream s;
    StreamWriter w(s);
    e.WriteToStream(w);
    return s.data();
}

// The length of the element base's part, before the class's own fields.
inline qsizetype BasePartSize(TPanelElement& e)
{
    ByteStream s;
    StreamWriter w(s);
    e.TPanelElement::WriteToStream(w);
    return s.data().size();
}

// Reads the bytes into the element; the reader must stop exactly at the end.
inline void ReadElementBytes(TFP_Element& e, const QByteArray& bytes, int version)
{
    ByteStream s(bytes, false);
    StreamReader r(s);
    e.ReadFromStream(r, version);
    EXPECT_TRUE(s.atEnd()) << "left " << s.bytesLeft() << " at version " << version;
}

// Every cut of a good stream raises StreamError in a fresh element.
template <class T>
void ExpectEveryCutRaises(const QByteArray& bytes, int version = 255)
{
    for (int cut = 0; cut < bytes.size(); ++cut) {
        T e;
        ByteStream s(bytes.left(cut), false);
        StreamReader r(s);
        EXPECT_THROW(e.ReadFromStream(r, version), StreamError) << cut;
    }
}
