#pragma once
// A component whose behaviour comes from a plug-in: a shared library that
// exports some of fourteen functions by name (each also found with a
// leading "_"). The plug-in sets the pin counts and names, computes the
// outputs in every step, hears of the start and end of a run and may offer
// settings of its own. The exports and their C signatures are listed in the
// README ("Plug-ins").
//
// Values cross in arrays of 101 entries: the plain exports take packed
// 10-byte x87 extended reals (1010 bytes an array), the "C" exports doubles.
// The user array holds the plug-in's settings, kept in the project; its
// entry 100 holds the component's number in every call. A plug-in exporting
// both families gets both calls, the plain one first; the outputs end with
// the "C" values. At most 101 inputs and outputs (a larger count is held to
// 101); names are cut to 10 characters.
//
// A library that cannot be loaded leaves the component without pins, calls
// nothing and is not reported. A stored name ending in ".DLL" that does not
// load is tried with ".so" in its place.
//
// Stream after the TIOBauteil part (data version 5): String file name, 101
// Float user entries (from data version 5).

#include "components/misc/MiscBase.h"
#include "core/Extended.h"

#include <array>
#include <cstdint>
#include <memory>

class QLibrary;

namespace misc {

inline constexpr int kPluginSlots = 101;
inline constexpr int kExtendedSize = 10;
using ExtendedArray = std::array<std::uint8_t, kPluginSlots * kExtendedSize>;
using DoubleArray = std::array<double, kPluginSlots>;

// The exports of one loaded plug-in library. Every pointer is null when the
// library lacks the export (or is not loaded).
struct PluginExports {
    using Count = int (*)();
    using PascalName = void (*)(std::int32_t channel, std::uint8_t* buffer);  // length byte + text
    using CName = void (*)(std::int32_t channel, char* buffer);               // zero-terminated
    using Cycle = void (*)(std::uint8_t* in, std::uint8_t* out, std::uint8_t* user);
    using Configure = void (*)(std::uint8_t* user);
    using CCycle = void (*)(double* in, double* out, double* user);
    using CConfigure = void (*)(double* user);

    PascalName InputName = nullptr, OutputName = nullptr;
    Configure Configure_ = nullptr;
    Cycle SimStart = nullptr, SimStop = nullptr, Calculate = nullptr;
    CName GetInputName = nullptr, GetOutputName = nullptr;
    CConfigure CConfigure_ = nullptr;
    CCycle CSimStart = nullptr, CSimStop = nullptr, CCalculate = nullptr;
    Count NumInputs = nullptr, NumOutputs = nullptr;
};

// A loaded plug-in library, shared with every other holder of the same
// file; unloaded when the last holder lets go.
class PluginLibrary {
public:
    PluginLibrary();
    ~PluginLibrary();
    PluginLibrary(const PluginLibrary&) = delete;
    PluginLibrary& operator=(const PluginLibrary&) = delete;

    // Unloads what is loaded, then loads fileName (a name ending in ".DLL"
    // that does not load is tried with ".so") and looks the exports up.
    // Returns the name that loaded, or fileName when none did.
    QString Load(const QString& fileName);
    void Unload();
    bool Loaded() const;
    const PluginExports& Exports() const { return m_exports; }

    // The count an export reports, held to 0..101; 0 without the export.
    static int CountOf(PluginExports::Count export_);
    // The exports found, one per line, as the dialog lists them.
    QStringList ExportList() const;

private:
    std::shared_ptr<QLibrary> m_library;
    PluginExports m_exports;
};

} // namespace misc

class TBTDLL : public MiscComponent {
    QX_CLASS(TBTDLL)

public:
    TBTDLL();
    ~TBTDLL() override;

    void Paint(QPainter& painter) override;
    QString GetHint() const override;
    void NameInputs() override;
    void NameOutputs() override;
    void SimStart() override;
    void Calculate() override;
    void SimStop() override;
    int EditProperties() override;
    void WriteToStream(StreamWriter& writer) override;
    void ReadFromStream(StreamReader& reader, int fileVersion) override;
    QStringList DataFiles() const override;

    // Loads a plug-in and rebuilds the pins from it.
    void LoadPluginDll(const QString& fileName);

    const QString& FileName() const { return m_fileName; }
    const misc::PluginLibrary& Library() const { return m_library; }
    Extended UserValue(int k) const;
    void SetUserValue(int k, Extended value);
    // The arrays handed to the plug-in's settings ("Configure" works on the
    // user array itself, "CConfigure" on the double copy).
    misc::ExtendedArray& UserArray() { return m_user; }
    misc::DoubleArray& DoubleUserArray() { return m_doubleUser; }
    // Puts the component's number into user entry 100 and copies the user
    // array into the double one.
    void PrepareUserArrays();
    // Takes the double user array back into the user array.
    void TakeDoubleUserArray();

    // The counts are the plug-in library's, whatever it gives.
    bool AllowsPinCounts(int, int) const override { return true; }

protected:
    void ImposePinCounts() override {}

private:
    void cycle(misc::PluginExports::Cycle plain, misc::PluginExports::CCycle c);
    void nameSide(bool inputs);

    QString m_fileName;
    misc::PluginLibrary m_library;
    misc::ExtendedArray m_in{}, m_out{}, m_user{};
    misc::DoubleArray m_doubleIn{}, m_doubleOut{}, m_doubleUser{};
    std::array<std::uint8_t, 256> m_pascalBuffer{};
    std::array<char, 256> m_cBuffer{};
};
