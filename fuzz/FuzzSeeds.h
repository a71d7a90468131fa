#pragma once
// Seeds the fuzz targets share: a record of every class the program
// registers, so that the fuzzer starts from each class's own data and not
// only from what a target builds by hand.

#include <QByteArray>
#include <QString>

#include <functional>

class TPlatine;

// Calls `write` with the class name and a board that holds one fresh object
// of the class, for every board-object class the registry can create.
void ForEveryClass(const std::function<void(const QString& className, TPlatine& board)>& write);

// Writes the bytes into the folder under the name (made if need be).
void SaveSeed(const QString& folder, const QString& name, const QByteArray& bytes);

// What every reader target does once before its first input: an offscreen
// application named `program` (boards, designs and elements are widgets)
// and the program's own classes (the tests' components are not fit for
// damaged data). With QX_FUZZ_WRITE_SEEDS set to a folder, `writeSeeds`
// writes the seeds there and the program ends.
void StartReaderTarget(const char* program, const std::function<void(const QString& folder)>& writeSeeds);
