#pragma once
// The project stream and its files: project files (.prj), macro files
// (.mak), library files (.bib), the run backup Backup.prj and a compiled
// program's comp.mod.
//
// A project stream holds, in this order: (comp.mod only) the fillers and
// the header (core/ProjectHeader.h); the object list of a board with its
// print settings; the decorations block of its panel design; the front
// panel window's record. A macro file is a project stream of a macro's
// inner board and design. A library file holds the header and an object
// list written in library mode; whatever follows the list is not read.
//
// Nothing here needs a window: the main window's file commands, the
// compiler, the example generator, the fuzz target and the tests use the
// same functions.

#include "core/PanelRecord.h"
#include "core/ProjectHeader.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>

class TDesign;
class TMakro;
class TPlatine;

// How a project stream is written and read.
struct TProjectFormat {
    // comp.mod: the filler integers before the header.
    bool Compiled = false;
    // Components without element flag and element data, and (reading) not
    // taking their stored user names; reading stops after the object list.
    bool LibraryMode = false;
};

// What a project stream is written from: the board whose objects it holds
// (the root board, or for a macro file the board shown), the panel design
// whose decorations follow them, and the front panel window's record.
struct TProjectParts {
    TPlatine& Board;
    TDesign& Design;
    const TPanelWindowRecord& Window;
};

// The whole stream of a project or macro file; TUnstorableObject
// (core/Schaltung.h) for an object the reader would refuse.
QByteArray WriteProjectStream(const TProjectParts& parts, TProjectFormat format = {});
// Writes the stream atomically (a temporary file renamed over the old one):
// a failed save leaves the old file untouched. False with an error text in
// the user's language (also for an object whose position a file cannot
// hold).
bool SaveProjectFile(const QString& path, const TProjectParts& parts, TProjectFormat format = {},
                     QString* error = nullptr);
// A library file: the header, then the board's objects in library mode;
// written like SaveProjectFile.
bool WriteLibraryFile(const QString& path, TPlatine& board, QString* error = nullptr);
// The bytes of a file; false with an error text when it cannot be read.
bool ReadProjectFile(const QString& path, QByteArray& bytes, QString* error = nullptr);

// What a project stream is read into: fresh objects the caller takes over.
struct TProjectContents {
    // Declared before the board, which it outlives: the board's components
    // hold their elements in it.
    std::unique_ptr<TDesign> Design;
    // Its panel design is Design.
    std::unique_ptr<TPlatine> Board;
    // As stored; the default record in library mode.
    TPanelWindowRecord Window;
    // Byte 3 of the header.
    int Version = kCurrentFileVersion;
};

class TProjectReader {
public:
    TProjectFormat Format;
    // Makes the root board before it is read (the owner's events, palette
    // and copy stream, which the macros' inner boards take over); a plain
    // board when empty.
    std::function<std::unique_ptr<TPlatine>()> NewBoard;

    // Reads a whole project stream into fresh objects: the header, the
    // board's objects with their elements in the new root design, the
    // design's decorations (then its stored element order) and the window's
    // record; in library mode only the objects. A damaged stream raises
    // StreamError and leaves nothing behind.
    TProjectContents Read(const QByteArray& bytes) const;
    // The same from a file; false with an error text in the user's language
    // when the file cannot be read or is damaged.
    bool ReadFile(const QString& path, TProjectContents& contents, QString* error = nullptr) const;

    // A macro file's stream read into a new macro on the board: named after
    // the file (at most 10 characters), its design as large as its elements
    // and a margin of 12, appended to the board (OnNeuesBauteil fires for
    // it). A damaged stream raises StreamError; the board then stays as it
    // was.
    static TMakro& ReadMacro(const QByteArray& bytes, const QString& fileName, TPlatine& board);

    // A new, empty root design.
    static std::unique_ptr<TDesign> NewDesign();
};
