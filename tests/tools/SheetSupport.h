#pragma once
// What the picture sheets share (tools for looking, not tests): pictures
// written into one folder, and a presenter that grabs each properties
// dialog and cancels it.

#include "core/PropertyDlg.h"
#include "core/ui/DefaultDlg.h"

#include <QApplication>
#include <QImage>
#include <QString>

#include <cstdio>

// The folder the sheet writes into (set from its argument).
inline QString& SheetFolder()
{
    static QString folder;
    return folder;
}

// Writes the picture into the folder and prints its path.
inline void SaveSheetImage(const QImage& image, const QString& name)
{
    const QString path = SheetFolder() + QLatin1Char('/') + name;
    if (!image.save(path))
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    else
        std::printf("%s\n", qPrintable(path));
}

// Shows each dialog, grabs it as Name and cancels it.
class GrabPresenter final : public PropertyDialogPresenter {
public:
    QString Name;
    int Present(TDefault_Dlg& d) override
    {
        TDefault_DlgForm form;
        form.Prepare(d);
        form.show();
        QApplication::processEvents();
        SaveSheetImage(form.grab().toImage(), Name);
        form.hide();
        return mrCancel;
    }
};
