#pragma once
// Fake automation controls for the drivers' tests. TFakeControls installs
// itself as the process's control factories for its lifetime; a class it
// offers makes fake controls, every other class fails to be created as an
// uninstalled control does. Each fake control records every call (dispatch
// identifier, kind, argument types and the values passed) and answers from
// a script; its record (TFakeLog) outlives the control, so a test sees the
// calls of a control its driver has freed, and whether it was freed.

#include "hardware/usb_daq/activex/Automation.h"

#include <QStringList>

#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

// One argument as it was passed: its type, whether by reference, and its
// value at the call (for a reference, the value pointed at, by value).
struct TRecordedArg {
    TVarType Type = TVarType::Empty;
    bool ByRef = false;
    TVariant Value;
};

struct TRecordedCall {
    std::int32_t DispId = 0;
    TCallKind Kind = TCallKind::Method;
    std::vector<TRecordedArg> Args;

    // "Int32& Int32 Single&": the argument types in order.
    QString Types() const;
    // Argument i's value read as a number.
    double Number(int i) const { return Args.at(size_t(i)).Value.AsDouble(); }
};

// The record and script of one fake control.
class TFakeLog {
public:
    // The answer to a call: may write into the arguments (by-reference ones
    // reach the caller's variables) and returns the result.
    using Answer = std::function<TVariant(TAutoArgs& args)>;

    explicit TFakeLog(const QUuid& classId) : ClassId(classId) {}

    // Answers calls of that identifier and kind; unscripted calls return an
    // empty variant.
    void On(std::int32_t dispId, TCallKind kind, Answer answer);
    // Answers with a fixed result.
    void Returns(std::int32_t dispId, TCallKind kind, const TVariant& result);
    // Calls of that identifier and kind raise EAutomationError.
    void Fails(std::int32_t dispId, TCallKind kind);

    // The recorded calls of that identifier and kind, in order.
    std::vector<TRecordedCall> CallsOf(std::int32_t dispId, TCallKind kind) const;
    // "6 method", "10 get", ...: one entry per recorded call.
    QStringList Sequence() const;

    const QUuid ClassId;
    std::vector<TRecordedCall> Calls;
    bool Freed = false;

private:
    friend class TFakeControl;
    TVariant Invoke(std::int32_t dispId, TCallKind kind, TAutoArgs& args);

    std::map<std::pair<std::int32_t, TCallKind>, Answer> m_script;
};

class TFakeControl final : public TAutomationControl {
public:
    explicit TFakeControl(std::shared_ptr<TFakeLog> log) : m_log(std::move(log)) {}
    ~TFakeControl() override { m_log->Freed = true; }
    TVariant Invoke(std::int32_t dispId, TCallKind kind, TAutoArgs& args) override
    {
        return m_log->Invoke(dispId, kind, args);
    }

private:
    std::shared_ptr<TFakeLog> m_log;
};

class TFakeControls final : public TControlFactories {
public:
    using Setup = std::function<void(TFakeLog&)>;

    // Installs itself; uninstalls when it goes.
    TFakeControls();
    ~TFakeControls() override;

    // Controls of the class can be made; setup scripts each new one.
    void Offer(const QUuid& classId, Setup setup = {});

    // Every control made, in order of creation.
    const std::vector<std::shared_ptr<TFakeLog>>& Made() const { return m_made; }
    // Those of one class.
    std::vector<std::shared_ptr<TFakeLog>> Made(const QUuid& classId) const;
    // How many calls all the controls made got.
    int CallCount() const;

private:
    std::vector<std::shared_ptr<TFakeLog>> m_made;
};
