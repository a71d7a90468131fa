#pragma once
// TBTHardware: the circuit component that hosts one device interface
// (TIOInterface). Its inputs are the interface's output pins, in order; its
// outputs are the interface's input pins in reverse order: with interface
// inputs A, B, C the component's outputs read C, B, A from the top, and
// output k carries interface input nOut - 1 - k. Naming and transfer use the
// same reversal.
//
// A step: every input's level (an open input drives 5.0) into the
// interface's output pins, one transfer (MachEsJetzt), the interface's input
// pins to the outputs. A transfer that throws leaves the outputs as they
// were; the fault is reported once per run and the run goes on. A serial
// line's fault at the interface's start fails the start with the fault's
// text in the user's language, naming the device. The step
// allocates nothing and searches no name (a pin knows whether it carries
// text from its name).
//
// The stream: the component record, the interface's class name, the
// interface record. A component created under an older component class name
// (the legacy map) has its interface from the start, and its record holds
// no class name.
//
// The component has no panel element; its settings open as soon as it is
// placed. Before another component's settings are copied in, it lets its
// interface go, so the copy brings its own.

#include "core/GrundBT.h"
#include "core/HardwareSeam.h"

#include <QString>
#include <QStringList>

#include <memory>

class TIOInterface;
class TRunContext;

class TBTHardware : public TGrundBT, public THardwareHost {
    QX_CLASS(TBTHardware)

public:
    // Without an interface (the bare name "TBTHardware"): one is assigned
    // or read.
    TBTHardware();
    // Hosting the interface: prefix, caption, pin counts, names and help
    // context from it.
    explicit TBTHardware(std::unique_ptr<TIOInterface> iface);
    ~TBTHardware() override;

    // ---- THardwareHost

    void SaveToIni(IniFile& ini, const QString& section) override;
    void LoadFromIni(const IniFile& ini, const QString& section) override;
    QString InterfaceClassName() const override;
    TIOInterface* Interface() const override { return m_interface.get(); }

    // ---- component operations

    void Paint(QPainter& painter) override;
    void WriteToStream(StreamWriter& writer) override;
    // A bare component reads the interface's class name and creates it
    // (an unknown name fails the load); the interface's pin counts beyond
    // what a component holds raise StreamError(BadValue).
    void ReadFromStream(StreamReader& reader, int fileVersion) override;
    // The pins are the interface's, read after the counts.
    bool AllowsPinCounts(int, int) const override { return true; }
    // The interface's settings dialog; the modal result.
    int EditProperties() override;
    // The inherited hint, then "Port 0378h ( 888 )".
    QString GetHint() const override;
    void Calculate() override;
    void SimStart() override;
    void SimStop() override;
    void NameInputs() override;
    void NameOutputs() override;
    // The interface's library name ("Hardware" without one).
    QString GetTypeName() const override;
    // The interface's name ("Hardware" without one).
    QString GetName() const override;
    // The interface's name too.
    void SetName(const QString& name) override;
    void PrepareRun(TRunContext& run) override;
    // The interface's tick, when it asked for one (WantsClockTick); a tick
    // that throws is reported as a transfer fault.
    void ClockTick() override;
    // The files the interface names (TIOInterface::DataFiles).
    QStringList DataFiles() const override;
    void ReleaseBeforeSettingsCopy() override;
    bool EditAfterPlacing() const override { return true; }
    // The level line only while live pin states are shown; the arrow always.
    void DrawPinLevel(QPainter& painter, const TBauteilPin& pin, bool isInput, bool high) override;

    // ---- operations

    // Hosts the interface (the old one is freed): prefix, caption, pin
    // counts, names and help context from it.
    void SetInterface(std::unique_ptr<TIOInterface> iface);
    // At most 40 characters: drawn upwards in the body.
    const QString& BodyCaption() const { return m_caption; }
    // Transfer faults reported in this run (0 or 1).
    int FaultsReported() const { return m_faultReported ? 1 : 0; }

private:
    // Input and output counts from the interface, then the names.
    void takeCounts();
    void reportFault(const QString& message);

    std::unique_ptr<TIOInterface> m_interface;
    QString m_caption;
    bool m_faultReported = false;
};

// The interface class a component of an older class name now hosts, without
// regard to letter case; empty for a name that is no such name.
// "TBTHardware" gives "TIOInterface": no interface yet.
QString LegacyHardwareClass(const QString& componentClass);
// The older component class names, in the table's order.
QStringList LegacyHardwareNames();

// The hardware component for a stored class name of the legacy map (a
// class the interface registry cannot create fails with
// StreamError(UnavailableClass) or (UnknownClass)); none for other names.
std::unique_ptr<TIOBauteil> CreateLegacyHardwareComponent(const QString& componentClass);
// The hardware component hosting a fresh interface of the class; none when
// the registry cannot create it.
std::unique_ptr<TIOBauteil> CreateHardwareComponentFor(const QString& interfaceClass);

// What a hardware component (THardwareHost) keeps of its connections: its
// settings as one section of the hardware settings file; empty for every
// other component.
QByteArray HardwareConnectionSettings(TIOBauteil& component);

// Installs the two creators above and the connections reader into
// core/HardwareSeam.h (once at start-up, from the hardware family's
// registration; calling it again changes nothing).
void InstallHardwareCreators();
