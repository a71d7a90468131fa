#include "core/ComponentFamily.h"

TLibrarySample LibrarySample(LibraryCategory category, const char* className)
{
    return {category, QString::fromLatin1(className), {}};
}
