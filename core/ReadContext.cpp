/*
 * Reads the counted object list of a board or library file. Each class name picks a hardware
 * component or a registered class, and the new object then reads its own data. The reader carries
 * the context meanwhile; a scope puts the earlier one back even when an exception ends the list,
 * so a nested list leaves the outer one intact.
 */
#include "core/ReadContext.h"

#include "core/Bauteil.h"
#include "core/ClassRegistry.h"
#include "core/ElementBinder.h"
#include "core/Globals.h"
#include "core/HardwareSeam.h"
#include "core/Iobt.h"
#include "core/Stream.h"

TReadContext::TReadContext(int fileVersion, bool libraryMode)
    : FileVersion(fileVersion), LibraryMode(libraryMode), Binder(&ElementBinder())
{
}

TReaderContextScope::TReaderContextScope(StreamReader& reader, TReadContext& context)
    : m_reader(reader), m_previous(reader.context())
{
    m_reader.setContext(&context);
}

TReaderContextScope::~TReaderContextScope()
{
    m_reader.setContext(m_previous);
}

void ReadObjectList(StreamReader& r, TReadContext& context, const TPrepareObject& prepare, const TTakeObject& take)
{
    TReaderContextScope carried(r, context);
    ByteStream& stream = r.stream();
    const qint64 countAt = stream.position();
    // The count is held against the bytes behind it: with 10 bytes left, 5 passes and 6 raises
    // BadLength.
    const std::int32_t n = r.readInteger();
    // Every object takes at least its class name (two bytes) and its data.
    if (n < 0 || n > stream.bytesLeft() / 2)
        throw StreamError(StreamError::Kind::BadLength, countAt,
                          Lang3("Objektanzahl %1", "object count %1", "nombre d´objets %1").arg(n));
    for (std::int32_t i = 1; i <= n; ++i) {
        // Taken before the name is read, so that an error points at its start.
        const qint64 nameAt = stream.position();
        const QString name = r.readString();
        std::unique_ptr<TBauteil> object = CreateLegacyHardware(name);
        if (!object)
            object = BoardObjectClasses().CreateOrThrow(name, nameAt);
        if (prepare)
            prepare(*object, nameAt);
        object->ReadFromStream(r, context.FileVersion);
        take(std::move(object), i, n);
    }
}
