// The entry of the help module (core/HelpSeam.h).

#include "workbench/help/HelpWindow.h"

extern "C" Q_DECL_EXPORT int QxShowHelp(const QString& helpFolder, int language, int context,
                                        const QString& className, QString* sought)
{
    return ShowHelpInWindow(helpFolder, language, context, className, sought);
}
