#pragma once
// Two clocked components that move raw bytes between the circuit and a
// file, each opening its file only for the moment of a transfer, so other
// programs can use it between clock edges.
//
// TBTFileRead: inputs "|CLK", "/RST"; outputs "/EOF", "D7" .. "D0". A
// rising clock edge samples "/RST": low after high clears the outputs and
// restarts at byte 0. A falling edge opens the file (its stored name resolved
// as a data file, and kept so), sets "/EOF" high while a byte is left and,
// while "/RST" was high, reads the next byte onto "D0" .. "D7" (0 when none
// is left). A file that cannot be opened reads as empty.
//
// TBTFileWrite: inputs "D0" .. "D7", "|CLK", "/RST". A falling clock edge
// samples "/RST": low after high empties the file. A rising edge, while
// "/RST" was high, appends the byte on "D0" .. "D7". A name whose folder does
// not exist is resolved as a data file; the Data folder beside the program is
// created when missing. A file that cannot be written is reported once per
// run; the run goes on.
//
// Both start every run with the reset level high, so a "/RST" low from the
// start acts at the first edge that samples it. The writer starts every run
// with the clock level high, the level of an open input: an unwired clock
// writes nothing, and a clock low in the first step is a falling edge.
//
// Stream after the TIOBauteil part: String file name.

#include "components/misc/MiscBase.h"

#include <cstdint>

namespace misc {
// Tells the user that a file the run writes cannot be written, and why.
void ReportUnwritableFile(const QString& path, const QString& reason);
} // namespace misc

class FileBytesComponent : public MiscComponent {
public:
    QString FileName;

    void Paint(QPainter& painter) override;
    QString GetHint() const override;
    int EditProperties() override;
    // Nothing to do: the file is open only during a transfer.
    void SimStop() override {}
    void WriteToStream(StreamWriter& writer) override;
    void ReadFromStream(StreamReader& reader, int fileVersion) override;

protected:
    FileBytesComponent(const misc::Texts& typeName, const char* label, int helpContext);
    virtual bool SaveDialog() const = 0;

    bool m_lastClock = false;
    bool m_lastReset = true;
    bool m_reset = true;  // the reset level sampled last
};

class TBTFileRead : public FileBytesComponent {
    QX_CLASS(TBTFileRead)

public:
    TBTFileRead();
    void SimStart() override;
    void Calculate() override;
    QStringList DataFiles() const override;

    std::int64_t Position() const { return m_position; }

protected:
    bool SaveDialog() const override { return false; }

private:
    void setData(int byte);
    std::int64_t m_position = 0;
};

class TBTFileWrite : public FileBytesComponent {
    QX_CLASS(TBTFileWrite)

public:
    TBTFileWrite();
    void SimStart() override;
    void Calculate() override;

protected:
    bool SaveDialog() const override { return true; }

private:
    // The path a transfer writes to (resolving the name when its folder
    // does not exist); empty without a name.
    QString target();
    void append(unsigned char byte);
    void empty();
    void report(const QString& path, const QString& reason);
    bool m_reported = false;
};
