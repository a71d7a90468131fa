/*
 * Tells the user where recordings go, once until RecordingPlaceUntold clears the flag. The flag
 * belongs to the whole process, not to a board.
 */
#include "core/RecordingPlace.h"

#include "core/FilePlaces.h"
#include "core/Globals.h"
#include "core/PostedMessage.h"
#include "core/WholeFile.h"

#include <QDir>
#include <QFileInfo>

namespace {
bool g_recordingPlaceTold = false;
} // namespace

void TellRecordingPlace(const QString& place)
{
    if (g_recordingPlaceTold || !InUserDataFolder(place))
        return;
    // Set before the box is posted, so that further recordings post no second one.
    g_recordingPlaceTold = true;
    // The same file name beside the program, tested to learn what stops writing there; an empty
    // answer adds no second line.
    const QString named = ExeFolder + QStringLiteral("Data/") + QFileInfo(place).fileName();
    const QString block = WriteBlockText(named);
    QString text = Lang3("Die Aufzeichnungen werden in Ihren Datenordner geschrieben:\n%1",
                         "The recordings are written into your data folder:\n%1",
                         "Les enregistrements sont écrits dans votre dossier de données :\n%1")
                       .arg(QDir::toNativeSeparators(QFileInfo(place).absolutePath()));
    if (!block.isEmpty())
        text += Lang3("\nBeim Programm: %1", "\nBeside the program: %1", "\nPrès du programme : %1").arg(block);
    showMessageLater(text, Msg::Icon::Information);
}

void RecordingPlaceUntold()
{
    g_recordingPlaceTold = false;
}
