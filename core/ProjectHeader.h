#pragma once
// The format version and the header of every project stream.
//
// Project files (.prj), macro files (.mak), library files (.bib), the run
// backup and a compiled program's comp.mod start with five raw bytes:
// "QXP", the format version the objects were written with, and a zero byte.
// comp.mod has 59 tagged filler integers (each 0 .. 29999) before them.
// Readers keep byte 3 as the file's version and hand it to every object
// reader; the other header bytes are not checked.

#include <QByteArray>

class StreamReader;
class StreamWriter;

// The format version written now; memory streams (the clipboard, the
// library hand-over) are read with it.
inline constexpr int kCurrentFileVersion = 41;
inline constexpr int kProjectHeaderSize = 5;
inline constexpr int kCompiledFillerCount = 59;
inline constexpr int kCompiledFillerLimit = 30000;  // fillers lie in 0 .. 29999

// The five header bytes: "QXP", the current version, 0.
QByteArray ProjectHeaderBytes();
// The fillers when `compiled`, then the header.
void WriteProjectHeader(StreamWriter& writer, bool compiled = false);
// Skips the fillers when `compiled` (each must be a tagged integer), reads
// the header and returns its byte 3, the file's format version. Raises
// StreamError when the stream ends first.
int ReadProjectHeader(StreamReader& reader, bool compiled = false);
