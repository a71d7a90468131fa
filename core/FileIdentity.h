#pragma once
// Whether a file the user works on (a project, macro, library, panel
// settings file or recording) is still the one the program last read or
// wrote: another program or user may have replaced or changed it since.

#include <QString>

#include <functional>

// Notes what the file at `path` is now (its device and inode, size and
// time of change), after the program read or wrote it; a missing file is
// forgotten. `fd`, when given, is the open file that was read, so that the
// note is of the file read even when the name was replaced meanwhile.
void NoteFileSeen(const QString& path, int fd = -1);

// Whether the file at `path` exists and is no longer the one the program
// last read or wrote there (false for a file it never did).
bool FileChangedSinceSeen(const QString& path);

// What to do with a file that changed since the program read or wrote it.
enum class ChangedFileChoice { Replace, OtherName, Cancel };

// Before a file the user works on is written: Replace when the file at
// `path` is still the one the program last read or wrote there (or it
// never did, or the file is gone); else the user is asked whether to
// replace it all the same, save under another name or cancel. Where
// another user stops the write (OtherUserBlockText), the user is told why
// and asked whether to save under another name (else Cancel).
ChangedFileChoice AskBeforeReplacing(const QString& path);

// The file to write for `path`, asked as AskBeforeReplacing asks: `path`,
// or the name `askOtherName` answers when the user wants another (checked
// the same way); empty when the user cancelled.
QString ChooseFileToWrite(const QString& path, const std::function<QString()>& askOtherName);
