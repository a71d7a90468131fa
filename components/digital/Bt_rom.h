#pragma once
// The ROM: address inputs "A0" upwards (8..16, 10 at creation); outputs
// "D7" .. "D0" show the addressed byte, written only when it changes (so
// in the first step of a run).
//
// Stream: the contents (size raw bytes), then from file version 2
// auto-load and file name.

#include "components/digital/MemoryBase.h"

class TBTROM : public MemoryComponent {
    QX_CLASS(TBTROM)

public:
    static constexpr int kHelpContext = 18390;

    TBTROM();

    void Calculate() override { Show(m_memory[Address()]); }

    void WriteToStream(StreamWriter& writer) override;
    void ReadFromStream(StreamReader& reader, int fileVersion) override;
};
