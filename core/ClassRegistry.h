#pragma once
// Class registries: every object a project stream holds is rebuilt from its
// stored class name. A registry maps a name to a creator of a fresh object
// with its default settings. Look-up ignores letter case ("TBTLED" finds
// TBTLed); registering a name a second time has no effect.
//
// One registry per family (board objects, front-panel elements, hardware
// interfaces), each filled explicitly at start-up by one registration
// function per subsystem (registerCoreClasses(BoardObjectClasses()), ...);
// never by static initialisers.

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

class TBauteil;

// The names of a registry, without regard to letter case; the shared part
// of every TClassRegistry.
class ClassNameTable {
public:
    // Index of a newly added name, or -1 when the name is there already.
    int add(const QString& name);
    // Index of the name, -1 when unknown.
    int find(const QString& name) const;
    const QStringList& names() const { return m_names; }

private:
    static QString key(const QString& name) { return name.toUpper(); }
    QHash<QString, int> m_index;
    QStringList m_names;
};

// Throws StreamError(UnknownClass) naming the class; offset is where the
// stored name begins.
[[noreturn]] void throwUnknownClass(const QString& name, qint64 offset);

template <class Base>
class TClassRegistry {
public:
    using Factory = std::function<std::unique_ptr<Base>()>;

    // False (and nothing changes) when the name is registered already.
    bool Register(const QString& name, Factory factory)
    {
        if (m_names.add(name) < 0)
            return false;
        m_factories.push_back(std::move(factory));
        return true;
    }

    // Registers T under the name its QX_CLASS declares. A class that forgot
    // QX_CLASS (and so would be stored under its base's name) does not compile.
    template <class T>
    bool Register()
    {
        static_assert(std::is_base_of_v<Base, T>);
        static_assert(std::is_same_v<decltype(&T::ClassName), QString (T::*)() const>,
                      "the class must declare its own name with QX_CLASS");
        return Register(T::StaticClassName(), [] { return std::unique_ptr<Base>(new T()); });
    }

    bool Contains(const QString& name) const { return m_names.find(name) >= 0; }
    // The registered spelling of a name, empty when unknown.
    QString RegisteredName(const QString& name) const
    {
        const int i = m_names.find(name);
        return i < 0 ? QString() : m_names.names()[i];
    }
    // A fresh object, or none for an unknown name.
    std::unique_ptr<Base> Create(const QString& name) const
    {
        const int i = m_names.find(name);
        return i < 0 ? nullptr : m_factories[size_t(i)]();
    }
    // As Create, but an unknown name raises StreamError(UnknownClass).
    std::unique_ptr<Base> CreateOrThrow(const QString& name, qint64 offset) const
    {
        auto object = Create(name);
        if (!object)
            throwUnknownClass(name, offset);
        return object;
    }
    // Registered names in registration order.
    const QStringList& Names() const { return m_names.names(); }
    int Count() const { return int(m_factories.size()); }

private:
    ClassNameTable m_names;
    std::vector<Factory> m_factories;
};

using TBauteilRegistry = TClassRegistry<TBauteil>;

// The process-wide registry of board objects (components, wires, labels,
// macros) that the board stream reader uses.
TBauteilRegistry& BoardObjectClasses();
