#pragma once
// What the circuit core uses of the hardware framework.
//
// The hardware component (TBTHardware, hardware/framework) hosts one device
// interface. The board needs three things of it: to let a waiting driver run
// further simulation steps (the idle callback), to let the interface look
// for its device before a run, and to drop the interface before another
// component's settings are copied into the component. Besides, stored
// class names of older hardware components are created through the
// framework's legacy class map.
//
// The hardware framework implements THardwareHost in TBTHardware and
// installs the legacy creator at start-up. Until it does, no object is a
// hardware host and no legacy name is known (such names then fail to load
// as unknown classes).

#include <QString>

#include <functional>
#include <memory>

class TIOBauteil;

class THardwareHost {
public:
    virtual ~THardwareHost() = default;
    // The callback a waiting driver calls in every iteration of a positive
    // wait; set on the hosted interface and on each of its ports. The board
    // passes the root board's simulation step (or an empty function).
    virtual void SetIdleCallback(std::function<void()> idle) = 0;
    // Called while the board builds its run lists (the interface may look
    // for its device again).
    virtual void PrepareDevice() = 0;
    // Frees the hosted interface, before the board reads another
    // component's settings into this one.
    virtual void ReleaseInterface() = 0;
};

// Creates the component for a stored class name of an older hardware
// component, or returns none when the name is no such legacy name.
using LegacyHardwareCreator = std::function<std::unique_ptr<TIOBauteil>(const QString& className)>;

// Installed by the hardware framework (an empty function uninstalls).
void SetLegacyHardwareCreator(LegacyHardwareCreator creator);
// None when nothing is installed or the name is not a legacy name.
std::unique_ptr<TIOBauteil> CreateLegacyHardware(const QString& className);
