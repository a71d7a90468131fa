/*
 * Keeps class names under upper-case keys beside a list of their first spellings, and raises the
 * stream errors for classes that cannot be created.
 */
#include "core/ClassRegistry.h"

#include "core/Bauteil.h"
#include "core/Stream.h"

int ClassNameTable::add(const QString& name)
{
    const QString k = key(name);
    if (m_index.contains(k))
        return -1;
    // TClassRegistry appends its factories in step, so this index fits both lists.
    const int i = int(m_names.size());
    m_index.insert(k, i);
    m_names.append(name);
    return i;
}

int ClassNameTable::find(const QString& name) const
{
    return m_index.value(key(name), -1);
}

void throwUnknownClass(const QString& name, qint64 offset)
{
    throw StreamError(StreamError::Kind::UnknownClass, offset, name);
}

void throwUnavailableClass(const QString& name, qint64 offset)
{
    throw StreamError(StreamError::Kind::UnavailableClass, offset, name);
}

TBauteilRegistry& BoardObjectClasses()
{
    static TBauteilRegistry registry;
    return registry;
}
