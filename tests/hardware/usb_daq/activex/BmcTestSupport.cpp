/*
 * Gathers what every fake control of a served class is asked to do into one list, so a test can
 * check the order of calls across several controls. Serve gives the factories a setup that scripts
 * each new control's log, and each scripted answer converts the call to a SeenCall, stores it, and
 * then raises, asks Answer or returns an empty variant. Counting made and living controls reads
 * the factories' logs, which outlast the controls.
 */
#include "tests/hardware/usb_daq/activex/BmcTestSupport.h"

namespace {

// Both integer widths become a plain int here, so a test that cares about Int16 against Int32 has
// to look at SeenCall::Types.
QVariant toQVariant(const TVariant& v)
{
    switch (v.Type()) {
    case TVarType::Empty:
        return {};
    case TVarType::Int16:
    case TVarType::Int32:
        return v.AsInt32();
    case TVarType::Single:
        return float(v.AsDouble());
    case TVarType::Double:
        return v.AsDouble();
    case TVarType::Bool:
        return v.AsBool();
    case TVarType::String:
        return v.AsString();
    }
    return {};
}

// The stored type picks the variant, so a float from Answer stays Single and a double stays
// Double. Types without a case, such as a 64-bit integer, come back empty.
TVariant fromQVariant(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Float:
        return TVariant::Single(v.toFloat());
    case QMetaType::Double:
        return TVariant::Double(v.toDouble());
    case QMetaType::Bool:
        return TVariant::Bool(v.toBool());
    case QMetaType::QString:
        return TVariant::String(v.toString());
    case QMetaType::Int:
        return TVariant::Int32(v.toInt());
    default:
        return {};
    }
}

// Every dispatch identifier the BMC controls know, in every kind.
constexpr int kHighestId = 32;

}  // namespace

BmcFakes::BmcFakes()
{
    InstallProgramControls(&Controls);
}

// The program controls uninstall themselves as they go.
BmcFakes::~BmcFakes() = default;

void BmcFakes::Serve(const QUuid& classId)
{
    Factories.Offer(classId, [this](TFakeLog& log) {
        // Setup runs before Offer adds the new log to its list, so the size is the number of
        // controls made earlier: 0 for the first, counted over all classes.
        const int control = int(Factories.Made().size());
        for (int id = 0; id <= kHighestId; ++id)
            for (const TCallKind kind : {TCallKind::Method, TCallKind::PropertyGet, TCallKind::PropertyPut})
                log.On(id, kind, [this, control, id, kind, &log](TAutoArgs& args) {
                    SeenCall call;
                    call.Control = control;
                    call.Id = id;
                    call.Kind = kind == TCallKind::Method        ? SeenKind::Method
                              : kind == TCallKind::PropertyGet ? SeenKind::Get
                                                               : SeenKind::Put;
                    // The log records a call before it runs the answer, so the last entry is this
                    // very call.
                    call.Types = log.Calls.back().Types();
                    for (int i = 0; i < args.Count(); ++i)
                        call.Args << toQVariant(args.At(i));
                    m_calls.push_back(call);
                    // Stored first, raised second: a failing call still shows in Calls. The
                    // default of -1 matches no identifier, since they start at 0.
                    if (id == Fail)
                        throw EAutomationError(QStringLiteral("call %1 failed").arg(id));
                    if (call.Kind == SeenKind::Get && Answer)
                        return fromQVariant(Answer(call));
                    return TVariant();
                });
    });
}

int BmcFakes::Created(const QUuid& classId) const
{
    return int(Factories.Made(classId).size());
}

int BmcFakes::Alive() const
{
    int alive = 0;
    for (const auto& log : Factories.Made())
        alive += log->Freed ? 0 : 1;
    return alive;
}

std::vector<SeenCall> BmcFakes::Calls(int id) const
{
    std::vector<SeenCall> calls;
    for (const SeenCall& c : m_calls)
        if (id < 0 || c.Id == id)
            calls.push_back(c);
    return calls;
}

void BmcFakes::ClearCalls()
{
    m_calls.clear();
}
