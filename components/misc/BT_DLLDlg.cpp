/*
 * Hands the user arrays to the settings dialog; after OK it loads the chosen file and, if
 * CConfigure is exported, takes the double values back.
 */
#include "components/misc/BT_DLL.h"
#include "components/misc/DLLDlg.h"
#include "core/PropertyDlg.h"

int TBTDLL::EditProperties()
{
    PrepareUserArrays();
    TDLLDlg dialog(m_fileName, m_user, m_doubleUser);
    const int result = dialog.exec() == mrOk ? mrOk : mrCancel;
    if (result == mrOk) {
        LoadPluginDll(dialog.FileName());
        if (m_library.Exports().CConfigure_)
            TakeDoubleUserArray();
    }
    return result;
}
