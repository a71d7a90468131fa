#include "fuzz/FuzzSeeds.h"

#include "core/Bauteil.h"
#include "core/ClassRegistry.h"
#include "core/Iobt.h"
#include "core/Schaltung.h"

#include <QDir>
#include <QFile>

#include <memory>

void ForEveryClass(const std::function<void(const QString& className, TPlatine& board)>& write)
{
    for (const QString& name : BoardObjectClasses().AvailableNames()) {
        std::unique_ptr<TBauteil> object = BoardObjectClasses().Create(name);
        if (!object)
            continue;
        if (auto* component = dynamic_cast<TIOBauteil*>(object.get()))
            component->LayoutPins();
        TPlatine board;
        board.InsertObject(std::move(object));
        write(name, board);
    }
}

void SaveSeed(const QString& folder, const QString& name, const QByteArray& bytes)
{
    QDir().mkpath(folder);
    QFile f(folder + QLatin1Char('/') + name);
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
}
