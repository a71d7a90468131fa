#pragma once
// The byte-wide memories: RAM and ROM with 8..16 address inputs "A0"
// upwards (the size is 2 to that power, 256 bytes .. 64 KB) and the data
// outputs "D7" .. "D0". Each holds a fixed 64 KB buffer of which the first
// size bytes are in use, shown and saved. The outputs are written only when
// the byte shown changes (LastWritten); the simulation start forgets it, so a
// ROM writes its outputs in its first step.
//
// Automatic load: with AutoLoad on, every simulation start reads FileName
// (a hex text file, HexFile.h) into the memory; a short file leaves the rest
// 0. A run set up again after a change of its settings (SimResuming) keeps
// the contents the run made, unless the change named another file or
// turned the load on. A file that cannot be read, or an Intel HEX file that is refused,
// keeps the contents as they are and is reported once per run, naming the
// file, so that a lost file never turns into zeros or wrong bytes that are
// then saved with the project.
//
// The contents are edited in the hex editor (FormsSeam.h).

#include "components/digital/DigitalBase.h"

#include <cstdint>
#include <vector>

class MemoryComponent : public CaptionedComponent {
public:
    static constexpr int kMinAddressBits = 8;
    static constexpr int kMaxAddressBits = 16;
    static constexpr int kBufferSize = 1 << kMaxAddressBits;

    int AddressBits() const { return m_addressBits; }
    int Size() const { return 1 << m_addressBits; }
    // Clamped into 8..16; recreates the pins of the layout.
    void SetAddressBits(int bits);

    // The whole 64 KB buffer (address 0 first).
    std::uint8_t* Data() { return m_memory.data(); }
    const std::uint8_t* Data() const { return m_memory.data(); }
    std::uint8_t At(int address) const { return m_memory[std::size_t(address)]; }

    // The byte last written to the outputs, -1 after the simulation start.
    std::int64_t LastOutput() const { return m_lastOutput.Value; }

    // The hex editor's view last chosen: 0 hexadecimal, 1 binary, 2 decimal
    // (not stored in the stream).
    int DisplayMode = 0;
    bool AutoLoad = false;
    QString FileName;

    void SimStart() override;
    void PrepareRun(TRunContext& run) override;
    // The inherited hint, the size in bytes followed by " Bytes" and, with
    // AutoLoad on and a file name, the file name without its folder.
    QString GetHint() const override;
    // The hex file, when it is loaded automatically.
    QStringList DataFiles() const override;
    // The hex editor; Cancel when no editor is installed.
    int EditProperties() override;

protected:
    // writable: the RAM's inputs "Di0" .. "Di7" and "|R/W" follow the
    // address inputs.
    MemoryComponent(const char* name, int helpContext, int addressBits, bool writable);

    // The inherited part; then the address count is checked against 8..16
    // (StreamError BadValue otherwise: the number of raw bytes that follow
    // depends on it) and the pins are laid out again.
    void ReadComponentPart(StreamReader& reader, int fileVersion);
    // Size() raw bytes, address 0 first.
    void WriteMemory(StreamWriter& writer) const;
    void ReadMemory(StreamReader& reader);
    void WriteFileSettings(StreamWriter& writer) const;
    void ReadFileSettings(StreamReader& reader);

    void ImposePinCounts() override;

    std::uint32_t Address() const { return digital::ReadWord(*this, 0, m_addressBits); }
    // Writes v to "D7" .. "D0" when it differs from the last output.
    void Show(std::uint8_t v)
    {
        if (m_lastOutput.Changed(v))
            digital::WriteWord(*this, 0, 8, v);
    }

    std::vector<std::uint8_t> m_memory = std::vector<std::uint8_t>(kBufferSize, 0);

private:
    void layOut(int bits, bool keepFlags);
    void autoLoad();

    bool m_writable;
    int m_addressBits = kMinAddressBits;
    digital::LastWritten m_lastOutput;
    bool m_loadWarned = false;
    // The load settings of the run's start (or its last load).
    bool m_loadedAutoLoad = false;
    QString m_loadedFile;
};
