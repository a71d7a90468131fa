#pragma once
// The automation layer: device makers' controls reached by late-bound calls.
//
// A control is made by class identifier through the process's control
// factories (ControlFactories()); a class without a factory cannot be
// created, and creating it raises EAutomationError ("Klasse nicht
// registriert"), as a control that is not installed does. The program
// registers no factory of its own, so its drivers take their warning and
// idle paths; tests install factories of fake controls.
//
// A call names a dispatch identifier and a kind (method, property get,
// property put) and passes positional arguments of fixed automation types:
// 16- and 32-bit integers, single and double floats, Booleans, wide strings,
// each by value or by reference (the control may write back into a
// by-reference argument, which points at the caller's variable). A property
// put passes the value as its last argument. The arguments sit in a fixed
// array on the caller's stack (TAutoArgs), and the result is one variant:
// a call allocates nothing.
//
// Errors of a control (a failed call, an argument of a type it does not
// take) raise EAutomationError; the drivers decide whether to catch it.
//
// Everything here runs in the GUI thread.

#include "core/Messages.h"

#include <QString>
#include <QUuid>

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <new>
#include <stdexcept>
#include <utility>

// An error raised by creating a control or by a call.
class EAutomationError : public MessageError {
public:
    using MessageError::MessageError;
};

enum class TVarType : std::uint8_t {
    Empty,
    Int16,
    Int32,
    Single,
    Double,
    Bool,
    String,
};

// The automation type's name ("Int16", "Int32", "Single", ...), with a
// trailing "&" for a reference; for tests and messages.
QString VarTypeName(TVarType type, bool byRef = false);

// One argument or result. By value it holds the value; by reference it
// points at the caller's variable of that type, which a control reads and
// may write through the Put... operations. Converting reads (AsInt32,
// AsDouble, AsBool) follow a reference and take any numeric type; a
// Boolean reads as -1 (true) or 0, a string as its number (0 when none).
class TVariant {
public:
    TVariant() = default;

    static TVariant Int16(std::int16_t v) { TVariant r(TVarType::Int16, false); r.m_v.i16 = v; return r; }
    static TVariant Int32(std::int32_t v) { TVariant r(TVarType::Int32, false); r.m_v.i32 = v; return r; }
    static TVariant Single(float v) { TVariant r(TVarType::Single, false); r.m_v.f32 = v; return r; }
    static TVariant Double(double v) { TVariant r(TVarType::Double, false); r.m_v.f64 = v; return r; }
    static TVariant Bool(bool v) { TVariant r(TVarType::Bool, false); r.m_v.b = v; return r; }
    static TVariant String(const QString& v) { TVariant r(TVarType::String, false); r.m_str = v; return r; }
    static TVariant RefInt16(std::int16_t& v) { TVariant r(TVarType::Int16, true); r.m_v.pi16 = &v; return r; }
    static TVariant RefInt32(std::int32_t& v) { TVariant r(TVarType::Int32, true); r.m_v.pi32 = &v; return r; }
    static TVariant RefSingle(float& v) { TVariant r(TVarType::Single, true); r.m_v.pf32 = &v; return r; }
    static TVariant RefDouble(double& v) { TVariant r(TVarType::Double, true); r.m_v.pf64 = &v; return r; }
    static TVariant RefBool(bool& v) { TVariant r(TVarType::Bool, true); r.m_v.pb = &v; return r; }

    TVarType Type() const { return m_type; }
    bool IsByRef() const { return m_byRef; }
    bool IsEmpty() const { return m_type == TVarType::Empty; }

    // Converted reads (see above); an empty variant reads 0, false, "".
    std::int32_t AsInt32() const;
    double AsDouble() const;
    bool AsBool() const;
    QString AsString() const;

    // Writes back into a by-reference argument, converted to its type
    // (integers rounded half away from zero and cut to their width); a
    // by-value argument takes the value and keeps its type.
    void PutInt32(std::int32_t v);
    void PutDouble(double v);
    void PutBool(bool v);

    // Type and value (for references, the values pointed at) are the same.
    bool operator==(const TVariant& other) const;

private:
    TVariant(TVarType type, bool byRef) : m_type(type), m_byRef(byRef) {}

    TVarType m_type = TVarType::Empty;
    bool m_byRef = false;
    union {
        std::int16_t i16;
        std::int32_t i32;
        float f32;
        double f64;
        bool b;
        std::int16_t* pi16;
        std::int32_t* pi32;
        float* pf32;
        double* pf64;
        bool* pb;
    } m_v{};
    QString m_str;
};

// The positional arguments of one call, in a fixed array on the stack:
// only the arguments added are constructed.
class TAutoArgs {
public:
    static constexpr int kMaxArgs = 16;

    TAutoArgs() = default;
    template <class... V>
    explicit TAutoArgs(V&&... values)
    {
        static_assert(sizeof...(V) <= kMaxArgs, "too many arguments for one call");
        (Add(std::forward<V>(values)), ...);
    }
    ~TAutoArgs()
    {
        for (int i = 0; i < m_count; ++i)
            slot(i)->~TVariant();
    }
    TAutoArgs(const TAutoArgs&) = delete;
    TAutoArgs& operator=(const TAutoArgs&) = delete;

    // Appends an argument; beyond kMaxArgs raises EAutomationError.
    void Add(TVariant value)
    {
        if (m_count >= kMaxArgs)
            TooMany();
        new (m_storage + size_t(m_count) * sizeof(TVariant)) TVariant(std::move(value));
        ++m_count;
    }
    int Count() const { return m_count; }
    // Argument i (0 = the first); outside 0..Count()-1 raises
    // EAutomationError ("wrong number of arguments" of a control).
    TVariant& At(int i)
    {
        if (i < 0 || i >= m_count)
            WrongCount();
        return *slot(i);
    }
    const TVariant& At(int i) const { return const_cast<TAutoArgs*>(this)->At(i); }

private:
    [[noreturn]] static void TooMany();
    [[noreturn]] static void WrongCount();
    TVariant* slot(int i) { return std::launder(reinterpret_cast<TVariant*>(m_storage + size_t(i) * sizeof(TVariant))); }

    alignas(TVariant) unsigned char m_storage[kMaxArgs * sizeof(TVariant)];
    int m_count = 0;
};

enum class TCallKind : std::uint8_t {
    Method,
    PropertyGet,
    PropertyPut,
};

// "method", "get", "put".
QString CallKindName(TCallKind kind);

// A control of a device maker. Invoke performs one call; a failure raises
// EAutomationError.
class TAutomationControl {
public:
    virtual ~TAutomationControl() = default;
    virtual TVariant Invoke(std::int32_t dispId, TCallKind kind, TAutoArgs& args) = 0;
};

// The calls of the three kinds with arguments written inline:
// CallMethod(control, 6, TVariant::RefInt32(id), TVariant::Int32(0), ...).
template <class... V>
TVariant CallMethod(TAutomationControl& control, std::int32_t dispId, V&&... values)
{
    TAutoArgs args(std::forward<V>(values)...);
    return control.Invoke(dispId, TCallKind::Method, args);
}
template <class... V>
TVariant GetProperty(TAutomationControl& control, std::int32_t dispId, V&&... values)
{
    TAutoArgs args(std::forward<V>(values)...);
    return control.Invoke(dispId, TCallKind::PropertyGet, args);
}
// The value to put is the last of the values.
template <class... V>
void PutProperty(TAutomationControl& control, std::int32_t dispId, V&&... values)
{
    TAutoArgs args(std::forward<V>(values)...);
    control.Invoke(dispId, TCallKind::PropertyPut, args);
}

// Makes controls by class identifier. The process has one instance
// (ControlFactories()); InstallControlFactories(factories) puts another in
// its place, the caller keeps ownership and installs nullptr, which gives
// the default back (an installed instance also uninstalls itself when it
// goes). The default holds no factory.
class TControlFactories {
public:
    using Factory = std::function<std::unique_ptr<TAutomationControl>()>;

    TControlFactories();
    virtual ~TControlFactories();
    TControlFactories(const TControlFactories&) = delete;
    TControlFactories& operator=(const TControlFactories&) = delete;

    // A new control of the class. A class without a factory, and a factory
    // that makes none, raise EAutomationError; what a factory raises passes
    // through.
    virtual std::unique_ptr<TAutomationControl> Create(const QUuid& classId);

    // Registers (or replaces) the factory of a class; an empty function
    // removes it.
    void Register(const QUuid& classId, Factory factory);
    bool Has(const QUuid& classId) const;

private:
    std::map<QUuid, Factory> m_factories;
};

TControlFactories& ControlFactories();
void InstallControlFactories(TControlFactories* factories);

// A control of the class from the process's factories, or null when it
// cannot be created: the exception guard around a driver's creation.
std::unique_ptr<TAutomationControl> TryCreateControl(const QUuid& classId);
