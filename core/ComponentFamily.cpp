/*
 * Describes library samples, builds components from them and runs a family's registrations. A
 * sample's component comes from the board registry, which must be filled by then, or from its
 * interface class when it names one.
 */
#include "core/ComponentFamily.h"

#include "core/HardwareSeam.h"
#include "core/Iobt.h"

TLibrarySample LibrarySample(LibraryCategory category, const char* className)
{
    return {category, QString::fromLatin1(className), {}};
}

TLibrarySample HardwareSample(LibraryCategory category, const char* interfaceClass)
{
    return {category, QStringLiteral("TBTHardware"), {}, QString::fromLatin1(interfaceClass)};
}

void TComponentFamily::RegisterAll(TBauteilRegistry& boardObjects, TClassRegistry<TIOInterface>& interfaces) const
{
    if (Register)
        Register(boardObjects);
    if (RegisterInterfaces)
        RegisterInterfaces(interfaces);
}

std::unique_ptr<TIOBauteil> CreateLibrarySample(const TLibrarySample& sample)
{
    std::unique_ptr<TIOBauteil> component;
    if (!sample.InterfaceClass.isEmpty()) {
        component = CreateHardwareComponent(sample.InterfaceClass);
    } else {
        std::unique_ptr<TBauteil> object = BoardObjectClasses().Create(sample.ClassName);
        // Ownership moves only once the cast succeeds; an object of another kind is freed here and
        // the result stays empty, as for an unknown name.
        if (dynamic_cast<TIOBauteil*>(object.get()))
            component.reset(static_cast<TIOBauteil*>(object.release()));
    }
    if (component && sample.Settings)
        sample.Settings(*component);
    return component;
}
