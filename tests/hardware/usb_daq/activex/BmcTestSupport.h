#pragma once
// The BMC drivers' tests: fake controls (FakeControl.h) for the BMC class
// identifiers, program controls of the test's own (the LIBADX pool, the
// PC20 controls) and the messages recorded. Tests whose ports wait install
// a TSteppingClock (TestInterface.h), so waits end without real time.
//
// Every call any fake control receives is kept in one list, in order, with
// the control's number (creation order), the dispatch identifier, the kind,
// the argument types as FakeControl.h names them ("Int16 Int32 Single") and
// the values; a property get answers from Answer (an empty variant, read
// as 0, when unset), and calls of the dispatch identifier Fail raise.

#include "hardware/usb_daq/activex/BmcMem.h"
#include "hardware/usb_daq/activex/Libadx.h"

#include "core/Clock.h"
#include "hardware/usb_daq/activex/ProgramControls.h"
#include "tests/hardware/usb_daq/activex/FakeControl.h"
#include "tests/support/TestSupport.h"
#include "tests/support/hardware/TestInterface.h"

#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <vector>

enum class SeenKind { Method, Get, Put };

struct SeenCall {
    int Control = 0;
    int Id = 0;
    SeenKind Kind = SeenKind::Method;
    QString Types;
    QVariantList Args;
};

class BmcFakes {
    // First made, last gone: the controls freed with the members below
    // still record their last calls.
    std::vector<SeenCall> m_calls;

public:
    BmcFakes();
    ~BmcFakes();
    BmcFakes(const BmcFakes&) = delete;
    BmcFakes& operator=(const BmcFakes&) = delete;

    // A factory for the class: its controls are created from now on.
    void Serve(const QUuid& classId);
    // Controls created of the class so far.
    int Created(const QUuid& classId) const;
    // Controls alive (created and not yet freed).
    int Alive() const;

    // The calls since the last ClearCalls; with id >= 0 only those of that
    // dispatch identifier.
    std::vector<SeenCall> Calls(int id = -1) const;
    void ClearCalls();

    std::function<QVariant(const SeenCall&)> Answer;
    int Fail = -1;

    TFakeControls Factories;
    TProgramControls Controls;
    RecordingMessages Messages;

    // The pool of the test's program controls.
    TLibadxManager& Pool() { return Controls.Single<TLibadxManager>(); }
};

// n steps of an interface, as the hardware component makes them.
inline void Steps(TIOInterface& iface, int n)
{
    for (int i = 0; i < n; ++i)
        iface.MachEsJetzt();
}
