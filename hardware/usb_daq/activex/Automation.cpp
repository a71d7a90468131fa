/*
 * Converts the values passed to and from automation controls, and finds the factory that makes a
 * control. Reads without a direct case go through AsDouble and writes without one through
 * PutDouble, so rounding, limits and the -1 for true are settled there. Creation runs from
 * TryCreateControl through ControlFactories, which picks the installed table or the default one,
 * to Create.
 */
#include "hardware/usb_daq/activex/Automation.h"

#include <cfloat>
#include <cmath>
#include <limits>

QString VarTypeName(TVarType type, bool byRef)
{
    QString name;
    switch (type) {
    case TVarType::Empty: name = QStringLiteral("Empty"); break;
    case TVarType::Int16: name = QStringLiteral("Int16"); break;
    case TVarType::Int32: name = QStringLiteral("Int32"); break;
    case TVarType::Single: name = QStringLiteral("Single"); break;
    case TVarType::Double: name = QStringLiteral("Double"); break;
    case TVarType::Bool: name = QStringLiteral("Bool"); break;
    case TVarType::String: name = QStringLiteral("String"); break;
    }
    return byRef ? name + QLatin1Char('&') : name;
}

QString CallKindName(TCallKind kind)
{
    switch (kind) {
    case TCallKind::Method: return QStringLiteral("method");
    case TCallKind::PropertyGet: return QStringLiteral("get");
    case TCallKind::PropertyPut: return QStringLiteral("put");
    }
    return {};
}

// ------------------------------------------------------------ TVariant

double TVariant::AsDouble() const
{
    // A reference is followed at each read, so the caller's variable must outlive the variant.
    // Text is parsed with a decimal point whatever the system locale: "1.5" gives 1.5, "1,5" gives
    // 0.
    switch (m_type) {
    case TVarType::Empty: return 0.0;
    case TVarType::Int16: return m_byRef ? *m_v.pi16 : m_v.i16;
    case TVarType::Int32: return m_byRef ? *m_v.pi32 : m_v.i32;
    case TVarType::Single: return m_byRef ? *m_v.pf32 : m_v.f32;
    case TVarType::Double: return m_byRef ? *m_v.pf64 : m_v.f64;
    case TVarType::Bool: return (m_byRef ? *m_v.pb : m_v.b) ? -1.0 : 0.0;
    case TVarType::String: return m_str.toDouble();
    }
    return 0.0;
}

namespace {

// Rounded half away from zero and limited to the type; NaN gives 0.
template <class Int>
Int RoundTo(double v)
{
    // NaN has to be caught first: it fails both range checks below, and casting it to an integer
    // is undefined.
    if (!(v == v))
        return 0;
    const double r = std::round(v);
    // The limits are tested before the cast because an out-of-range cast is undefined. For Int16,
    // 40000.0 gives 32767 and -2.5 gives -3.
    if (r <= double(std::numeric_limits<Int>::min()))
        return std::numeric_limits<Int>::min();
    if (r >= double(std::numeric_limits<Int>::max()))
        return std::numeric_limits<Int>::max();
    return Int(r);
}

// A double beyond what a single holds becomes an infinity of its sign
// without the overflow a conversion would raise.
float ToSingle(double v)
{
    if (v != v)
        return float(v);
    if (v > double(FLT_MAX))
        return std::numeric_limits<float>::infinity();
    if (v < -double(FLT_MAX))
        return -std::numeric_limits<float>::infinity();
    return float(v);
}

}  // namespace

std::int32_t TVariant::AsInt32() const
{
    switch (m_type) {
    case TVarType::Int16: return m_byRef ? *m_v.pi16 : m_v.i16;
    case TVarType::Int32: return m_byRef ? *m_v.pi32 : m_v.i32;
    case TVarType::Bool: return (m_byRef ? *m_v.pb : m_v.b) ? -1 : 0;
    // Empty, floats and text end here: "2.5" gives 3, and 3e9 gives 2147483647.
    default: return RoundTo<std::int32_t>(AsDouble());
    }
}

bool TVariant::AsBool() const
{
    if (m_type == TVarType::Bool)
        return m_byRef ? *m_v.pb : m_v.b;
    // Text counts by its number, so "1" is true, while "True" parses as 0 and is false.
    return AsDouble() != 0.0;
}

QString TVariant::AsString() const
{
    switch (m_type) {
    case TVarType::Empty: return {};
    case TVarType::String: return m_str;
    case TVarType::Bool: return AsBool() ? QStringLiteral("True") : QStringLiteral("False");
    case TVarType::Int16:
    case TVarType::Int32: return QString::number(AsInt32());
    // Seventeen significant digits let a double be read back exactly, at the price of 0.1 showing
    // as 0.10000000000000001.
    default: return QString::number(AsDouble(), 'g', 17);
    }
}

void TVariant::PutDouble(double v)
{
    if (!m_byRef) {
        switch (m_type) {
        case TVarType::Int16: m_v.i16 = RoundTo<std::int16_t>(v); break;
        case TVarType::Int32: m_v.i32 = RoundTo<std::int32_t>(v); break;
        case TVarType::Single: m_v.f32 = ToSingle(v); break;
        case TVarType::Bool: m_v.b = v != 0.0; break;
        case TVarType::String: m_str = QString::number(v, 'g', 17); break;
        // An empty variant has no type to keep, so it becomes a Double before the value is stored.
        case TVarType::Empty: m_type = TVarType::Double; [[fallthrough]];
        case TVarType::Double: m_v.f64 = v; break;
        }
        return;
    }
    switch (m_type) {
    case TVarType::Int16: *m_v.pi16 = RoundTo<std::int16_t>(v); break;
    case TVarType::Int32: *m_v.pi32 = RoundTo<std::int32_t>(v); break;
    case TVarType::Single: *m_v.pf32 = ToSingle(v); break;
    case TVarType::Double: *m_v.pf64 = v; break;
    case TVarType::Bool: *m_v.pb = v != 0.0; break;
    // No factory function makes a reference to text or to Empty, so there is nothing to write
    // through here.
    default: break;
    }
}

void TVariant::PutInt32(std::int32_t v)
{
    if (m_type == TVarType::Empty && !m_byRef) {
        *this = Int32(v);
        return;
    }
    if (m_type == TVarType::Int32) {
        (m_byRef ? *m_v.pi32 : m_v.i32) = v;
        return;
    }
    // A double holds every 32-bit integer exactly, so the detour loses nothing; the target type
    // may still limit it, as 70000 into Int16 stores 32767.
    PutDouble(v);
}

void TVariant::PutBool(bool v)
{
    if (m_type == TVarType::Empty && !m_byRef) {
        *this = Bool(v);
        return;
    }
    if (m_type == TVarType::Bool) {
        (m_byRef ? *m_v.pb : m_v.b) = v;
        return;
    }
    // Other types take true as -1, so a by-value String becomes "-1".
    PutDouble(v ? -1.0 : 0.0);
}

bool TVariant::operator==(const TVariant& other) const
{
    // Int16 5 and Int32 5 differ, but a reference equals a by-value variant of the same type and
    // value.
    if (m_type != other.m_type)
        return false;
    switch (m_type) {
    case TVarType::Empty: return true;
    case TVarType::String: return m_str == other.m_str;
    case TVarType::Bool: return AsBool() == other.AsBool();
    case TVarType::Int16:
    case TVarType::Int32: return AsInt32() == other.AsInt32();
    default: {
        const double a = AsDouble();
        const double b = other.AsDouble();
        // Two NaNs count as equal here, unlike with the plain operator.
        return a == b || (a != a && b != b);
    }
    }
}

// ------------------------------------------------------------ TAutoArgs

void TAutoArgs::TooMany()
{
    // Add calls this before constructing anything, so the fixed array is never written past its
    // last slot.
    throw EAutomationError(QStringLiteral("Zu viele Argumente"));
}

void TAutoArgs::WrongCount()
{
    throw EAutomationError(QStringLiteral("Ungültige Anzahl von Parametern"));
}

// ------------------------------------------------------------ factories

namespace {

// Not owned; null means the default table is in use.
TControlFactories* g_installed = nullptr;

}  // namespace

TControlFactories::TControlFactories() = default;

// An installed instance uninstalls itself when it goes.
TControlFactories::~TControlFactories()
{
    // Without this reset ControlFactories would return a destroyed object. The test keeps a table
    // that is not installed from removing the one that is.
    if (g_installed == this)
        g_installed = nullptr;
}

std::unique_ptr<TAutomationControl> TControlFactories::Create(const QUuid& classId)
{
    // find adds no entry for an unknown class, as operator[] would, which would then make Has
    // report it.
    const auto it = m_factories.find(classId);
    if (it == m_factories.end())
        throw EAutomationError(QStringLiteral("Klasse nicht registriert"));
    std::unique_ptr<TAutomationControl> control = it->second();
    if (!control)
        throw EAutomationError(QStringLiteral("Klasse nicht registriert"));
    return control;
}

void TControlFactories::Register(const QUuid& classId, Factory factory)
{
    // Empty functions are never stored, so Create can call what it finds without testing it.
    if (factory)
        m_factories[classId] = std::move(factory);
    else
        m_factories.erase(classId);
}

bool TControlFactories::Has(const QUuid& classId) const
{
    return m_factories.count(classId) != 0;
}

TControlFactories& ControlFactories()
{
    // The default table is made at the first call and keeps its registrations while another is
    // installed.
    static TControlFactories defaults;
    return g_installed ? *g_installed : defaults;
}

void InstallControlFactories(TControlFactories* factories)
{
    // The previous table is not remembered, so nested installs do not unwind: null goes straight
    // back to the default.
    g_installed = factories;
}

std::unique_ptr<TAutomationControl> TryCreateControl(const QUuid& classId)
{
    try {
        // An exception raised inside the factory also ends as null if it derives from
        // std::exception, and its message is lost; call Create directly where the reason matters.
        return ControlFactories().Create(classId);
    } catch (const std::exception&) {
        return nullptr;
    }
}
