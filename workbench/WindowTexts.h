#pragma once
// Text3: one text of the main window and its parts in the three languages.

#include "core/Globals.h"

#include <QString>

// German, English, French; an English or French text left out keeps the
// German one.
struct Text3 {
    const char* de;
    const char* en = nullptr;
    const char* fr = nullptr;

    QString pick() const
    {
        const char* t = Language == 1 ? en : Language == 2 ? fr : de;
        return QString::fromUtf8(t ? t : de);
    }
};
