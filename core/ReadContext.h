#pragma once
// TReadContext: what reading board objects from a stream needs besides the
// stream itself.
//
// - The file's format version: byte 3 of its header, or kCurrentFileVersion
//   for a memory stream (the clipboard, the library hand-over).
// - Library mode: a library file's components carry no element flag and no
//   element data, and they do not take their stored user names.
// - The design stack: the panel design that takes the elements of the
//   components being read lies on top. The project reader pushes the new
//   root design, pasting pushes the design of the board pasted into, and a
//   macro pushes its own design while its inner board is read.
// - The element binder (core/ElementBinder.h) that creates, names, binds
//   and reads those elements.
//
// TPlatine::ReadObjects takes the context and hands it down. While an
// object list is read the stream reader carries it (StreamReader::context),
// so that the objects' own readers and the macro record reach it.

#include "core/ProjectHeader.h"

#include <QtGlobal>

#include <functional>
#include <memory>
#include <vector>

class StreamReader;
class TBauteil;
class TDesign;
class TElementBinder;

class TReadContext {
public:
    // The program's element binder (ElementBinder()).
    explicit TReadContext(int fileVersion = kCurrentFileVersion, bool libraryMode = false);

    int FileVersion;
    bool LibraryMode;
    TElementBinder* Binder;

    // The design on top of the stack; none when the stack is empty (then a
    // component that comes with element data cannot be read).
    TDesign* Design() const { return m_designs.empty() ? nullptr : m_designs.back(); }
    void PushDesign(TDesign* design) { m_designs.push_back(design); }
    void PopDesign() { m_designs.pop_back(); }

private:
    std::vector<TDesign*> m_designs;
};

// Pushes a design for the lifetime of the scope.
class TDesignScope {
public:
    TDesignScope(TReadContext& context, TDesign* design) : m_context(context) { m_context.PushDesign(design); }
    ~TDesignScope() { m_context.PopDesign(); }
    TDesignScope(const TDesignScope&) = delete;
    TDesignScope& operator=(const TDesignScope&) = delete;

private:
    TReadContext& m_context;
};

// The reader carries the context for the lifetime of the scope (and the
// one it carried before afterwards).
class TReaderContextScope {
public:
    TReaderContextScope(StreamReader& reader, TReadContext& context);
    ~TReaderContextScope();
    TReaderContextScope(const TReaderContextScope&) = delete;
    TReaderContextScope& operator=(const TReaderContextScope&) = delete;

private:
    StreamReader& m_reader;
    TReadContext* m_previous;
};

// The object list of a board or a library file: Integer n, then n times a
// class name and the object's data. The count is checked against the bytes
// left. A name that LegacyHardwareClass knows makes a hardware component,
// any other the class registered under it (an unknown name raises
// StreamError(UnknownClass)). Each object reads its data at the context's
// version, the reader carrying the context. `prepare` gets each new object
// before it reads (its owner and callbacks; it may refuse the object by
// raising StreamError), `take` gets it afterwards with its position (1 .. n)
// and n.
using TPrepareObject = std::function<void(TBauteil& object, qint64 nameOffset)>;
using TTakeObject = std::function<void(std::unique_ptr<TBauteil> object, int position, int count)>;
void ReadObjectList(StreamReader& reader, TReadContext& context, const TPrepareObject& prepare,
                    const TTakeObject& take);
