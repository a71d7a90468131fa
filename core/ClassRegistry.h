#pragma once
// Class registries: every object a project stream holds is rebuilt from its
// stored class name. A registry maps a name to a creator of a fresh object
// with its default settings. Look-up ignores letter case ("TBTLED" finds
// TBTLed); registering a name a second time has no effect.
//
// A registry also knows names without a creator (Declare): every class the
// program has ever stored, including those whose subsystem this build does
// not hold. Such a name is known but not available, so reading it gives an
// error that says so instead of calling it unknown.
//
// One registry per family (board objects, front-panel elements, hardware
// interfaces), each filled explicitly at start-up: board objects by the
// registration of each component family (core/ComponentFamily.h, the list
// in app/Families.h); never by static initialisers.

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
// Throws StreamError(UnavailableClass): a known class this build cannot create.
[[noreturn]] void throwUnavailableClass(const QString& name, qint64 offset);

template <class Base>
class TClassRegistry {
public:
    using Factory = std::function<std::unique_ptr<Base>()>;

    // False (and nothing changes) when the name is registered already. A
    // name that is only declared gets its creator (and keeps its spelling).
    bool Register(const QString& name, Factory factory)
    {
        const int known = m_names.find(name);
        if (known >= 0) {
            Factory& slot = m_factories[size_t(known)];
            if (slot)
                return false;
            slot = std::move(factory);
            return bool(slot);
        }
        m_names.add(name);
        m_factories.push_back(std::move(factory));
        return true;
    }

    // Makes a name known without a creator; nothing when it is known already.
    void Declare(const QString& name)
    {
        if (m_names.add(name) >= 0)
            m_factories.emplace_back();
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

    // The name is known, with or without a creator.
    bool Contains(const QString& name) const { return m_names.find(name) >= 0; }
    // The name is known and can be created in this build.
    bool IsAvailable(const QString& name) const
    {
        const int i = m_names.find(name);
        return i >= 0 && bool(m_factories[size_t(i)]);
    }
    // The registered spelling of a name, empty when unknown.
    QString RegisteredName(const QString& name) const
    {
        const int i = m_names.find(name);
        return i < 0 ? QString() : m_names.names()[i];
    }
    // A fresh object, or none for a name that is unknown or not available.
    std::unique_ptr<Base> Create(const QString& name) const
    {
        const int i = m_names.find(name);
        if (i < 0 || !m_factories[size_t(i)])
            return nullptr;
        return m_factories[size_t(i)]();
    }
    // As Create, but an unknown name raises StreamError(UnknownClass) and a
    // known one without a creator StreamError(UnavailableClass).
    std::unique_ptr<Base> CreateOrThrow(const QString& name, qint64 offset) const
    {
        const int i = m_names.find(name);
        if (i < 0)
            throwUnknownClass(name, offset);
        if (!m_factories[size_t(i)])
            throwUnavailableClass(m_names.names()[i], offset);
        return m_factories[size_t(i)]();
    }
    // Known names (declared or registered) in the order they became known.
    const QStringList& Names() const { return m_names.names(); }
    int Count() const { return int(m_factories.size()); }
    // Names that can be created.
    QStringList AvailableNames() const
    {
        QStringList out;
        for (size_t i = 0; i < m_factories.size(); ++i)
            if (m_factories[i])
                out << m_names.names()[qsizetype(i)];
        return out;
    }

private:
    ClassNameTable m_names;
    std::vector<Factory> m_factories;
};

using TBauteilRegistry = TClassRegistry<TBauteil>;

// The process-wide registry of board objects (components, wires, labels,
// macros) that the board stream reader uses.
TBauteilRegistry& BoardObjectClasses();
