/*
 * Outputs one selected piece of system or program information as a string, together with its name.
 * The selection is a single index, m_item, which the dialog and the stream both set through
 * SetItem(), and Calculate looks up the value and the name with it in each step.
 */
#include "components/misc/BT_StrInfo.h"

#include "components/common/KitDlg.h"
#include "components/misc/SystemInfo.h"
#include "core/Globals.h"
#include "core/PropertyDlg.h"
#include "core/Stream.h"
#include "core/PanelWindow.h"

#include <QWidget>

#include <cmath>

TBTStrInfo::TBTStrInfo() : MiscComponent(misc::Texts{"$Info", "$Info", "$Info"}, "INFO")
{
    SetPins({}, {QStringLiteral("$N"), QStringLiteral("$I")});
    SetTypePrefix(QStringLiteral("$Inf"));
    HasDialog = true;
}

void TBTStrInfo::SetItem(int item)
{
    // Calculate indexes the name list with m_item unchecked, so numbers from a stream are held in
    // range here: -1 becomes 0.
    m_item = misc::ClampCount(item, 0, misc::kInfoItemCount - 1);
}

QString TBTStrInfo::ItemValue(int item)
{
    TFrontPanelWindow* panel = FrontPanelWindow();
    switch (item) {
    case 67: return panel ? panel->Window()->windowTitle() : QString();
    case 68: return QString::number(std::llround(MeasuredStepRate));
    // ShownPage() counts from 0, so the first page gives "1", and "0" is left to mean that there
    // is no panel.
    case 69: return QString::number(panel ? panel->ShownPage() + 1 : 0);
    case 70: return RunTimeMode ? QStringLiteral("True") : QStringLiteral("False");
    default: return misc::SystemInfoValue(item);
    }
}

void TBTStrInfo::Calculate()
{
    SetOutputString(1, ItemValue(m_item));
    SetOutputString(0, misc::SystemInfoNames()[m_item]);
}

int TBTStrInfo::EditProperties()
{
    KitDialog dialog(*this, KitDialog::Caption::TypeName);
    int item = m_item;
    dialog.Rows().AddComboRow(QStringLiteral("Info"), item, misc::SystemInfoNames(), 200);
    dialog.AddStandardRows();
    const int result = dialog.Show();
    // A negative index means no choice in the list; the old item then stays instead of being
    // clamped to 0.
    if (result == mrOk && item >= 0)
        SetItem(item);
    return result;
}

void TBTStrInfo::WriteToStream(StreamWriter& writer)
{
    MiscComponent::WriteToStream(writer);
    writer.writeInteger(m_item);
}

void TBTStrInfo::ReadFromStream(StreamReader& reader, int fileVersion)
{
    MiscComponent::ReadFromStream(reader, fileVersion);
    SetItem(reader.readInteger());
}
