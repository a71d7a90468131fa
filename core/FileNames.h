#pragma once
// Stored file names come from Windows: "C:\x\a.wav", "Data\SAMPLE.SMP", in
// any letter case. resolveFileName() turns such a name into the path of the
// file on this machine.

#include <QString>

// Backslashes become slashes, a drive letter is dropped ("C:\x" is "/x"),
// and each part of the path is matched against the folder's entries without
// regard to case when no entry has exactly that name. A relative name is
// taken relative to `base` (the current folder when empty). Parts that match
// nothing are kept as given, so the result may name a file that does not exist.
QString resolveFileName(const QString& stored, const QString& base = {});

// The file part of a stored name, whichever separator it uses.
QString storedFilePart(const QString& stored);

// The running program's folder with a trailing '/'.
QString programFolder();

// `folder` with a trailing '/' (an empty folder stays empty).
QString withSlash(QString folder);

// The absolute folder of `fileName` with a trailing '/'.
QString folderOf(const QString& fileName);
