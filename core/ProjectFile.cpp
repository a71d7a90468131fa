/*
 * Turns a board, its panel design and the panel window's record into one byte stream and back.
 * Saving builds all the bytes in memory before the file is touched; loading fetches all the bytes,
 * then parses them into fresh objects. The functions that work on bytes let exceptions through,
 * while the file functions turn the ones they expect into false and an error text. ReadMacro takes
 * bytes, so its caller has to handle StreamError.
 */
#include "core/ProjectFile.h"

#include "core/FileIdentity.h"
#include "core/FrontPanelSeam.h"
#include "core/Globals.h"
#include "core/IniFile.h"
#include "core/Makro.h"
#include "core/ReadContext.h"
#include "core/Schaltung.h"
#include "core/Stream.h"
#include "core/SystemErrors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>

namespace {

QString damagedText(const QString& path, const StreamError& e)
{
    return Lang3("Die Datei \"%1\" ist beschädigt: %2", "The file \"%1\" is damaged: %2",
                 "Le fichier \"%1\" est endommagé : %2")
        .arg(QDir::toNativeSeparators(path), e.message());
}

} // namespace

// ---------------------------------------------------------------- writing

QByteArray WriteProjectStream(const TProjectParts& parts, TProjectFormat format)
{
    // The order of the parts is the file format: a part added or moved here needs the same change
    // in TProjectReader::Read.
    ByteStream stream(true);
    StreamWriter w(stream);
    WriteProjectHeader(w, format.Compiled);
    parts.Board.WriteObjects(stream, w, false, format.LibraryMode);
    parts.Design.SaveDecorations(w);
    parts.Window.Write(w);
    return stream.data();
}

bool SaveProjectFile(const QString& path, const TProjectParts& parts, TProjectFormat format, QString* error)
{
    QByteArray bytes;
    try {
        bytes = WriteProjectStream(parts, format);
    } catch (const TUnstorableObject& e) {
        // The file stays as it was.
        if (error)
            *error = e.message();
        return false;
    }
    return writeFileAtomically(path, bytes, error);
}

// Stops after the object list, with no decorations or window record, just as a read in LibraryMode
// does.
bool WriteLibraryFile(const QString& path, TPlatine& board, QString* error)
{
    ByteStream stream(true);
    StreamWriter w(stream);
    WriteProjectHeader(w);
    try {
        board.WriteObjects(stream, w, false, true);
    } catch (const TUnstorableObject& e) {
        if (error)
            *error = e.message();
        return false;
    }
    return writeFileAtomically(path, stream.data(), error);
}

bool ReadProjectFile(const QString& path, QByteArray& bytes, QString* error)
{
    QFile file(path);
    // Cleared so that an older error cannot be reported as the reason, and copied right after the
    // failure because later calls may overwrite it.
    errno = 0;
    if (!file.open(QIODevice::ReadOnly)) {
        const int failure = errno;
        if (error)
            *error = Lang3("Die Datei \"%1\" kann nicht geöffnet werden: %2",
                           "The file \"%1\" cannot be opened: %2", "Le fichier \"%1\" ne peut pas être ouvert : %2")
                         .arg(QDir::toNativeSeparators(path), FileErrorText(failure, path, QIODevice::ReadOnly));
        return false;
    }
    errno = 0;
    // On a read error readAll still returns what it got, so a short result shows only in error()
    // below; bytes may then hold part of the file.
    bytes = file.readAll();
    NoteFileSeen(path, file.handle());
    if (file.error() != QFileDevice::NoError) {
        const int failure = errno;
        if (error)
            *error = Lang3("Die Datei \"%1\" kann nicht gelesen werden: %2", "The file \"%1\" cannot be read: %2",
                           "Le fichier \"%1\" ne peut pas être lu : %2")
                         .arg(QDir::toNativeSeparators(path), FileErrorText(failure, {}, QIODevice::ReadOnly));
        return false;
    }
    return true;
}

// ---------------------------------------------------------------- reading

std::unique_ptr<TDesign> TProjectReader::NewDesign()
{
    return CreateDesign();
}

TProjectContents TProjectReader::Read(const QByteArray& bytes) const
{
    TProjectContents contents;
    contents.Design = NewDesign();
    contents.Board = NewBoard ? NewBoard() : std::make_unique<TPlatine>();
    // The macros' inner boards take the root link over while they are read.
    contents.Board->RootBoard = contents.Board.get();
    // Board and design are linked, and the design is put on the context, before ReadObjects,
    // because the elements read with the components go into that design.
    contents.Board->SetPanelDesign(contents.Design.get());
    ByteStream stream(bytes, true);
    StreamReader r(stream);
    contents.Version = ReadProjectHeader(r, Format.Compiled);
    TReadContext context(contents.Version, Format.LibraryMode);
    context.PushDesign(contents.Design.get());
    contents.Board->ReadObjects(stream, r, context);
    if (!Format.LibraryMode) {
        contents.Design->LoadDecorations(r, contents.Version);
        // Needs the elements from ReadObjects and the order from the decorations, so it follows
        // both.
        contents.Design->RestoreZOrder();
        contents.Window.Read(r, contents.Version);
    }
    return contents;
}

bool TProjectReader::ReadFile(const QString& path, TProjectContents& contents, QString* error) const
{
    QByteArray bytes;
    if (!ReadProjectFile(path, bytes, error))
        return false;
    try {
        // Read throws before the assignment takes place, so contents keeps what it had when the
        // stream is damaged. Only StreamError is turned into a text; other exceptions pass
        // through.
        contents = Read(bytes);
    } catch (const StreamError& e) {
        if (error)
            *error = damagedText(path, e);
        return false;
    }
    return true;
}

TMakro& TProjectReader::ReadMacro(const QByteArray& bytes, const QString& fileName, TPlatine& board)
{
    ByteStream stream(bytes, true);
    StreamReader r(stream);
    TReadContext context(ReadProjectHeader(r));
    TReaderContextScope carried(r, context);
    // Owned here until Insert at the end: an exception while reading destroys the half-read macro
    // and the board never sees it.
    auto macro = std::make_unique<TMakro>();
    macro->SetMacroName(QFileInfo(fileName).completeBaseName());
    macro->LoadInner(stream, r, board, context);
    TDesign& design = *macro->PanelDesign;
    // The block is its elements' bounding rectangle with a margin of 6 on
    // every side. The elements come with the places they had on the panel
    // the macro was saved from, so they move to lie inside the block.
    const TRect bounds = design.GetElementsBounds();
    // Only the size changes, the block's position stays. Elements spanning 80 by 50 give a block
    // of 92 by 62, which is 6 on each side.
    QRect place = design.ElementBounds();
    place.setSize(QSize(bounds.Width() + 12, bounds.Height() + 12));
    design.SetElementBounds(place);
    // Moves the top left of the common bounds to (6, 6). With Left 100 and Top 40 the shift is
    // (-94, -34), the same for every element, so their arrangement is kept.
    const QPoint shift(6 - bounds.Left, 6 - bounds.Top);
    if (!shift.isNull())
        for (int i = 0; i < design.ElementCount(); ++i) {
            TFP_Element& e = design.Element(i);
            e.SetElementBounds(e.ElementBounds().translated(shift));
        }
    // The board owns the macro from here on, and the returned reference points to the board's
    // object. The event fires last, so its handler finds the macro complete and already on the
    // board.
    TMakro& added = board.Insert(std::move(macro));
    if (board.OnNeuesBauteil)
        board.OnNeuesBauteil(board, added);
    return added;
}
