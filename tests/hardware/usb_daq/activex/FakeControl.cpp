/*
 * Stands in for automation controls by recording calls and replaying scripted answers. The
 * factories make a log for each control, let the setup script it, keep a shared reference and hand
 * another to the control, which forwards its calls to the log's Invoke. Invoke stores the call
 * with its arguments and then looks up the answer by identifier and kind. Because the log is
 * shared, it can be read after the control is freed.
 */
#include "tests/hardware/usb_daq/activex/FakeControl.h"

namespace {

// The value an argument carries, by value.
TVariant ValueOf(const TVariant& v)
{
    // Rebuilding the variant from its typed value detaches it from the caller's variable, so later
    // writes through a reference leave the record alone.
    switch (v.Type()) {
    case TVarType::Empty: return {};
    case TVarType::Int16: return TVariant::Int16(std::int16_t(v.AsInt32()));
    case TVarType::Int32: return TVariant::Int32(v.AsInt32());
    case TVarType::Single: return TVariant::Single(float(v.AsDouble()));
    case TVarType::Double: return TVariant::Double(v.AsDouble());
    case TVarType::Bool: return TVariant::Bool(v.AsBool());
    case TVarType::String: return TVariant::String(v.AsString());
    }
    return {};
}

}  // namespace

QString TRecordedCall::Types() const
{
    QStringList types;
    for (const TRecordedArg& a : Args)
        types << VarTypeName(a.Type, a.ByRef);
    return types.join(QLatin1Char(' '));
}

void TFakeLog::On(std::int32_t dispId, TCallKind kind, Answer answer)
{
    // Assignment replaces an earlier answer for the same pair, so a test can override what the
    // setup scripted, for example with Fails.
    m_script[{dispId, kind}] = std::move(answer);
}

void TFakeLog::Returns(std::int32_t dispId, TCallKind kind, const TVariant& result)
{
    On(dispId, kind, [result](TAutoArgs&) { return result; });
}

void TFakeLog::Fails(std::int32_t dispId, TCallKind kind)
{
    On(dispId, kind, [](TAutoArgs&) -> TVariant { throw EAutomationError(QStringLiteral("Ausnahmefehler")); });
}

std::vector<TRecordedCall> TFakeLog::CallsOf(std::int32_t dispId, TCallKind kind) const
{
    std::vector<TRecordedCall> found;
    for (const TRecordedCall& c : Calls)
        if (c.DispId == dispId && c.Kind == kind)
            found.push_back(c);
    return found;
}

QStringList TFakeLog::Sequence() const
{
    QStringList list;
    for (const TRecordedCall& c : Calls)
        list << QStringLiteral("%1 %2").arg(c.DispId).arg(CallKindName(c.Kind));
    return list;
}

TVariant TFakeLog::Invoke(std::int32_t dispId, TCallKind kind, TAutoArgs& args)
{
    TRecordedCall call{dispId, kind, {}};
    // Arguments are copied before the answer runs, so by-reference ones are recorded as sent, not
    // as written back.
    for (int i = 0; i < args.Count(); ++i)
        call.Args.push_back({args.At(i).Type(), args.At(i).IsByRef(), ValueOf(args.At(i))});
    // Recording comes before the lookup, so calls that raise or have no script are kept too, and
    // an answer can find its own call at the end of Calls.
    Calls.push_back(std::move(call));
    const auto it = m_script.find({dispId, kind});
    return it == m_script.end() ? TVariant() : it->second(args);
}

TFakeControls::TFakeControls()
{
    InstallControlFactories(this);
}

TFakeControls::~TFakeControls() = default;

void TFakeControls::Offer(const QUuid& classId, Setup setup)
{
    Register(classId, [this, classId, setup = std::move(setup)]() -> std::unique_ptr<TAutomationControl> {
        auto log = std::make_shared<TFakeLog>(classId);
        if (setup)
            setup(*log);
        // The log joins the list only after its setup, so a setup sees just the controls made
        // before its own.
        m_made.push_back(log);
        return std::make_unique<TFakeControl>(log);
    });
}

std::vector<std::shared_ptr<TFakeLog>> TFakeControls::Made(const QUuid& classId) const
{
    std::vector<std::shared_ptr<TFakeLog>> found;
    for (const auto& log : m_made)
        if (log->ClassId == classId)
            found.push_back(log);
    return found;
}

int TFakeControls::CallCount() const
{
    int count = 0;
    for (const auto& log : m_made)
        count += int(log->Calls.size());
    return count;
}
