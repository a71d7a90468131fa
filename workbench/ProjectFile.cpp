/*
 * Turns the parts of a project into one byte stream and back, and wraps this with file access and
 * error texts. Writer and reader go through header, objects, decorations and window record in the
 * same order, so a change to one side needs the same change on the other. Nothing outside the
 * fillers tells that they are there: the `compiled` flag given for reading has to match the one
 * used for writing.
 */
#include "workbench/ProjectFile.h"

#include "core/FrontPanelSeam.h"
#include "core/Globals.h"
#include "core/IniFile.h"
#include "core/PanelRecord.h"
#include "core/Schaltung.h"
#include "core/Stream.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>

QByteArray ProjectHeaderBytes()
{
    return QByteArray("QXP", 3) + char(kProjectFormatVersion) + char(0);
}

// The fillers are random, so two saves of an unchanged project as comp.mod differ in their bytes.
void WriteProjectHeader(StreamWriter& w, bool compiled)
{
    if (compiled) {
        for (int i = 0; i < kCompiledFillerCount; ++i)
            w.writeInteger(int(QRandomGenerator::global()->bounded(kCompiledFillerLimit)));
    }
    const QByteArray header = ProjectHeaderBytes();
    w.writeRaw(header.constData(), header.size());
}

int ReadProjectHeader(StreamReader& r, bool compiled)
{
    if (compiled) {
        for (int i = 0; i < kCompiledFillerCount; ++i)
            r.readInteger();
    }
    char header[5];
    r.readRaw(header, 5);
    // The cast keeps versions above 127 positive where char is signed; a byte of 200 would
    // otherwise become -56.
    return std::uint8_t(header[3]);
}

QByteArray WriteProjectStream(const TProjectParts& parts, bool compiled)
{
    ByteStream stream(true);
    StreamWriter w(stream);
    WriteProjectHeader(w, compiled);
    parts.Board.WriteObjects(stream, w, false);
    parts.Design.SaveDecorations(w);
    parts.Window.Write(w);
    return stream.data();
}

int ReadProjectStream(const QByteArray& bytes, const TProjectParts& parts, bool compiled)
{
    ByteStream stream(bytes, true);
    StreamReader r(stream);
    const int version = ReadProjectHeader(r, compiled);
    // The objects read end up selected: those are the ones to take back.
    parts.Board.SelectAll(false);
    parts.Board.ReadObjects(stream, r, version);
    // The rest of the stream stays unread, and design and record keep what they had.
    if (LibraryLoading)
        return version;
    try {
        parts.Design.LoadDecorations(r, version);
        // Runs once both the objects and the decorations are in.
        parts.Design.RestoreZOrder();
        parts.Window.Read(r, version);
    } catch (...) {
        // The objects go again: nothing of a damaged file stays on the board.
        parts.Board.DeleteSelected();
        // Passed on so that the caller can report it, as ReadCompiledProject does.
        throw;
    }
    return version;
}

bool SaveProjectFile(const QString& path, const TProjectParts& parts, bool compiled, QString* error)
{
    // The stream is complete in memory before the file is touched, so an exception while building
    // it leaves the old file as it was.
    return writeFileAtomically(path, WriteProjectStream(parts, compiled), error);
}

bool ReadProjectFile(const QString& path, QByteArray& bytes, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = Lang3("Die Datei \"%1\" kann nicht geöffnet werden: %2",
                           "The file \"%1\" cannot be opened: %2", "Le fichier \"%1\" ne peut pas être ouvert : %2")
                         .arg(QDir::toNativeSeparators(path), file.errorString());
        return false;
    }
    bytes = file.readAll();
    // readAll() returns what it got even when reading broke off, so the error state has to be
    // asked. On failure `bytes` may hold a part of the file.
    if (file.error() != QFileDevice::NoError) {
        if (error)
            *error = Lang3("Die Datei \"%1\" kann nicht gelesen werden: %2", "The file \"%1\" cannot be read: %2",
                           "Le fichier \"%1\" ne peut pas être lu : %2")
                         .arg(QDir::toNativeSeparators(path), file.errorString());
        return false;
    }
    return true;
}

bool WriteCompiledProject(const QString& path, const TProjectParts& parts, QString* error)
{
    return SaveProjectFile(path, parts, true, error);
}

bool ReadCompiledProject(const QString& path, const TProjectParts& parts, QString* error)
{
    QByteArray bytes;
    if (!ReadProjectFile(path, bytes, error))
        return false;
    try {
        // Only StreamError becomes an error text; other exceptions go through to the caller.
        ReadProjectStream(bytes, parts, true);
    } catch (const StreamError& e) {
        if (error)
            *error = Lang3("Die Datei \"%1\" ist beschädigt: %2", "The file \"%1\" is damaged: %2",
                           "Le fichier \"%1\" est endommagé : %2")
                         .arg(QDir::toNativeSeparators(path), e.message());
        return false;
    }
    return true;
}
