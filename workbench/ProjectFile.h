#pragma once
// The project stream and its files: project files (.prj), macro files
// (.mak), the run backup Backup.prj and a compiled program's comp.mod.
//
// In this order a project stream holds: (comp.mod only) 59 tagged filler
// integers, each below 30000; the 5-byte header (three fixed bytes, the
// format version 41, a zero byte); the object list of a board; the
// decorations block of its panel design; the front panel window's record.
//
// These functions need no window: the main window's file commands use them,
// and so does the compiler for comp.mod. The board given for reading must
// carry the events of its owner (the main window's CreateBoard): the
// components' panel elements are read through them.

#include <QByteArray>
#include <QString>

class ByteStream;
class StreamReader;
class StreamWriter;
class TDesign;
class TPlatine;
struct TPanelWindowRecord;

inline constexpr int kProjectFormatVersion = 41;
inline constexpr int kCompiledFillerCount = 59;
inline constexpr int kCompiledFillerLimit = 30000;  // fillers lie in 0 .. 29999

// What a project stream is made of: the board whose objects it holds (the
// root board, or for a macro file the board shown), the panel design whose
// decorations follow them, and the front panel window's record.
struct TProjectParts {
    TPlatine& Board;
    TDesign& Design;
    TPanelWindowRecord& Window;
};

// The five header bytes: "QXP", the version 41, 0.
QByteArray ProjectHeaderBytes();

// The start of a stream: the fillers when `compiled`, then the header.
void WriteProjectHeader(StreamWriter& writer, bool compiled);
// Skips the fillers when `compiled` (each must be a tagged integer), reads
// the header and returns its byte 3, the file's format version. The header
// bytes themselves are not checked.
int ReadProjectHeader(StreamReader& reader, bool compiled);

// The whole stream of a project or macro file.
QByteArray WriteProjectStream(const TProjectParts& parts, bool compiled);
// Reads a whole stream into the parts: the objects onto the board (which
// keeps what it held before), the decorations into the design, the record.
// While LibraryLoading only the objects are read. Returns the file version.
// A damaged stream raises StreamError; the board is then as it was, the
// design and the record may have taken part of the data (read into fresh
// ones when that matters).
int ReadProjectStream(const QByteArray& bytes, const TProjectParts& parts, bool compiled);

// Writes the stream atomically (a temporary file renamed over the old one):
// a failed save leaves the old file untouched. False with an error text in
// the user's language.
bool SaveProjectFile(const QString& path, const TProjectParts& parts, bool compiled, QString* error = nullptr);
// The bytes of a project file; false with an error text when it cannot be
// read.
bool ReadProjectFile(const QString& path, QByteArray& bytes, QString* error = nullptr);

// comp.mod of a compiled program: SaveProjectFile and ReadProjectStream with
// the fillers.
bool WriteCompiledProject(const QString& path, const TProjectParts& parts, QString* error = nullptr);
// False with an error text (in the user's language) when the file cannot
// be read or is damaged.
bool ReadCompiledProject(const QString& path, const TProjectParts& parts, QString* error = nullptr);
