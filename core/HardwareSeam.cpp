#include "core/HardwareSeam.h"

#include "core/Iobt.h"

namespace {

LegacyHardwareCreator& creator()
{
    static LegacyHardwareCreator c;
    return c;
}

} // namespace

void SetLegacyHardwareCreator(LegacyHardwareCreator c)
{
    creator() = std::move(c);
}

std::unique_ptr<TIOBauteil> CreateLegacyHardware(const QString& className)
{
    return creator() ? creator()(className) : nullptr;
}
