#pragma once
// What the circuit core and the workbench use of the hardware framework.
//
// The hardware component (TBTHardware, hardware/framework) hosts one device
// interface. What the board needs of it are hooks of every component
// (TIOBauteil): PrepareRun takes the run's idle step, which a waiting
// driver calls so the circuit keeps running, and lets the interface look
// for its device; ReleaseBeforeSettingsCopy drops the interface before
// another component's settings are copied in; EditAfterPlacing opens the
// settings of a component just placed. Where a settings window changed a
// component in a run, the board asks the installed connections reader for
// what a hardware component keeps of its connections beside its stream. The workbench knows a hardware
// component by THardwareHost (its connection settings, its manufacturer
// links, the interface it hosts). Besides, stored class names of older
// hardware components are created through the framework's legacy class map.
//
// The hardware framework implements THardwareHost in TBTHardware and
// installs the creators at start-up. Until it does, no object is a
// hardware host and no legacy name is known (such names then fail to load
// as unknown classes).

#include "core/ClassRegistry.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>

class IniFile;
class TIOBauteil;
// The base of every hardware interface (device driver) class; defined by the
// hardware framework.
class TIOInterface;

class THardwareHost {
public:
    virtual ~THardwareHost() = default;
    // The hosted interface's settings in one section of the hardware
    // settings file (Settings/HARDWARE.INI of a compiled program, the
    // connections dialog's temporary file).
    virtual void SaveToIni(IniFile& ini, const QString& section) { }
    virtual void LoadFromIni(const IniFile& ini, const QString& section) { }
    // The class name of the hosted interface (quick find, the parts list);
    // empty while none is hosted.
    virtual QString InterfaceClassName() const { return {}; }
    // The hosted interface, none while there is none.
    virtual TIOInterface* Interface() const { return nullptr; }
};

// Creates the component for a stored class name of an older hardware
// component, or returns none when the name is no such legacy name.
using LegacyHardwareCreator = std::function<std::unique_ptr<TIOBauteil>(const QString& className)>;

// Installed by the hardware framework (an empty function uninstalls).
void SetLegacyHardwareCreator(LegacyHardwareCreator creator);
// None when nothing is installed or the name is not a legacy name.
std::unique_ptr<TIOBauteil> CreateLegacyHardware(const QString& className);

// The process-wide registry of hardware interface classes. The main window
// declares every interface name a project may hold; the hardware subsystems
// register their classes (Register<T>() where TIOInterface is complete).
TClassRegistry<TIOInterface>& HardwareInterfaceClasses();

// Creates the hardware component (TBTHardware) hosting a fresh interface of
// the named class with its default settings, or none when the class is not
// available.
using HardwareComponentCreator = std::function<std::unique_ptr<TIOBauteil>(const QString& interfaceClass)>;

// Installed by the hardware framework (an empty function uninstalls).
void SetHardwareComponentCreator(HardwareComponentCreator creator);
// None when nothing is installed or the class cannot be created.
std::unique_ptr<TIOBauteil> CreateHardwareComponent(const QString& interfaceClass);

// What a component keeps of its connections beside its stream data, as
// bytes that differ whenever the connections differ (a hardware
// component's settings as a compiled program's settings file holds them);
// empty for every other component.
using ConnectionSettingsReader = std::function<QByteArray(TIOBauteil& component)>;

// Installed by the hardware framework (an empty function uninstalls).
void SetConnectionSettingsReader(ConnectionSettingsReader reader);
// Empty when nothing is installed.
QByteArray ConnectionSettingsOf(TIOBauteil& component);
