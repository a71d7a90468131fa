// The properties dialog of the gates: the number of inputs.

#include "components/digital/DigitalDlg.h"
#include "components/digital/GateBase.h"

int GateBase::EditProperties()
{
    return EditInputCount(*this, kMinInputs, kMaxInputs);
}
