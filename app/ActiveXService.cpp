#include "app/ActiveXService.h"

TActiveXService::TActiveXService()
{
    InstallProgramControls(&m_controls);
}

// The keeper uninstalls itself when it goes.
TActiveXService::~TActiveXService() = default;
