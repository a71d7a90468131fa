#pragma once
// The process-wide class registries keep every class registered until the
// program ends. A test that registers classes of its own or the program's
// holds a RegistryScope for as long as it needs them: at the end of the
// scope the board object, hardware interface and panel element registries
// are again what they were at its start, so no later test of the same
// process finds a class built that its program does not register.

#include "core/ClassRegistry.h"
#include "core/FrontPanelSeam.h"
#include "core/HardwareSeam.h"

class RegistryScope {
public:
    RegistryScope()
        : m_boardObjects(BoardObjectClasses()),
          m_interfaces(HardwareInterfaceClasses()),
          m_elements(PanelElementClasses())
    {
    }
    ~RegistryScope()
    {
        BoardObjectClasses() = m_boardObjects;
        HardwareInterfaceClasses() = m_interfaces;
        PanelElementClasses() = m_elements;
    }
    RegistryScope(const RegistryScope&) = delete;
    RegistryScope& operator=(const RegistryScope&) = delete;

private:
    TBauteilRegistry m_boardObjects;
    TClassRegistry<TIOInterface> m_interfaces;
    TClassRegistry<TFP_Element> m_elements;
};
