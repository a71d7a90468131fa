/*
 * Keeps three installable functions and one class registry, through which the core reaches the
 * hardware framework without including it. Each setter replaces the stored function, and each
 * matching call forwards to it or returns an empty result while none is installed.
 */
#include "core/HardwareSeam.h"

#include "core/Iobt.h"

namespace {

LegacyHardwareCreator& creator()
{
    // Built on first use, so installing works even during another file's static initialisation.
    static LegacyHardwareCreator c;
    return c;
}

HardwareComponentCreator& componentCreator()
{
    static HardwareComponentCreator c;
    return c;
}

ConnectionSettingsReader& settingsReader()
{
    static ConnectionSettingsReader r;
    return r;
}

} // namespace

void SetLegacyHardwareCreator(LegacyHardwareCreator c)
{
    creator() = std::move(c);
}

std::unique_ptr<TIOBauteil> CreateLegacyHardware(const QString& className)
{
    // Calling an empty std::function throws, hence the test first.
    return creator() ? creator()(className) : nullptr;
}

TClassRegistry<TIOInterface>& HardwareInterfaceClasses()
{
    static TClassRegistry<TIOInterface> registry;
    return registry;
}

void SetHardwareComponentCreator(HardwareComponentCreator c)
{
    componentCreator() = std::move(c);
}

std::unique_ptr<TIOBauteil> CreateHardwareComponent(const QString& interfaceClass)
{
    return componentCreator() ? componentCreator()(interfaceClass) : nullptr;
}

void SetConnectionSettingsReader(ConnectionSettingsReader reader)
{
    settingsReader() = std::move(reader);
}

QByteArray ConnectionSettingsOf(TIOBauteil& component)
{
    return settingsReader() ? settingsReader()(component) : QByteArray();
}
