// Pictures of the hardware connections dialog, for looking at (not a test):
// hardware_connections_sheet <folder> <language 0..2>. Run under a window
// manager: a board with a printer-port interface, a character LCD and two
// serial interfaces (one inside a macro); the list, two COM rows selected
// with their change dialog open, a COM and a PORT row selected together,
// and the list after OK.
// hardware_connections_sheet --project <file> writes a project of the
// program's own hardware classes (LCD, MIDI thru and MIDI in) to look at the
// dialog in the program, during a run as well.

#include "app/Families.h"
#include "core/FrontPanelSeam.h"
#include "core/Globals.h"
#include "core/HardwareSeam.h"
#include "core/PanelWindow.h"
#include "core/ProjectFile.h"
#include "core/Makro.h"
#include "core/Schaltung.h"
#include "core/ui/DefaultDlg.h"
#include "hardware/framework/BT_Hardware.h"
#include "hardware/framework/SerialInterface.h"
#include "hardware/framework/forms/Hardware_Dlg.h"
#include "hardware/framework/links/LCD.h"
#include "tests/support/hardware/FormsSheet.h"
#include "tests/support/hardware/TestInterface.h"
#include "workbench/HardwareCommand.h"

#include <QApplication>
#include <QPushButton>
#include <QTreeWidget>

#include <cstdio>

namespace {

TFormsSheet g_sheet;

class TSheetSerial : public TSerialInterface {
    QX_CLASS(TSheetSerial)
public:
    explicit TSheetSerial(const QString& name)
    {
        Name = name;
        AddSubPort(std::make_unique<TSerialDOutPort>());
        BuildPinList();
    }
};

void select(QTreeWidget& list, std::initializer_list<int> rows)
{
    list.clearSelection();
    for (const int r : rows)
        list.topLevelItem(r)->setSelected(true);
}

// A project of the program's hardware classes side by side.
int writeProject(const QString& file)
{
    RegisterProgramClasses();
    TPlatine board;
    int x = 1000;
    for (const char* name : {"TLCD", "TMIDIThruInterface", "TMIDIReceiveInterface"}) {
        std::unique_ptr<TIOBauteil> made = CreateHardwareComponent(QString::fromLatin1(name));
        if (!made)
            return 1;
        made->X = x;
        made->Y = 1000;
        made->LayoutPins();
        board.Insert(std::move(made));
        x += 1500;
    }
    TDesignStandIn design;
    const TPanelWindowRecord record = TPanelWindowRecord::ForNewProject();
    return SaveProjectFile(file, {board, design, record}) ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc == 3 && QByteArray(argv[1]) == "--project")
        return writeProject(QString::fromLocal8Bit(argv[2]));
    if (!g_sheet.Start(argc, argv))
        return 2;
    TDefault_DlgForm form;
    TDefault_Dlg::SetPresenter(&form);
    THardware_Dlg dialog;

    TPlatine root;
    auto printer = std::make_unique<TTestInterface>();
    printer->Name = QStringLiteral("Drucker");
    printer->BaseAddress = 0x378;
    root.Insert(std::make_unique<TBTHardware>(std::move(printer)));
    root.Insert(std::make_unique<TBTHardware>(std::make_unique<TLCD>()));
    auto relay = std::make_unique<TSheetSerial>(QStringLiteral("Relaiskarte"));
    relay->SetCom(2);
    root.Insert(std::make_unique<TBTHardware>(std::move(relay)));
    AddMacro(root, 0, 0, [](TPlatine&) {});
    AddMacro(root, 0, 0, [](TPlatine& inner) {
        auto scale = std::make_unique<TSheetSerial>(QStringLiteral("Waage"));
        scale->SetCom(4);
        inner.Insert(std::make_unique<TBTHardware>(std::move(scale)));
    });

    WhenShown<THardware_Dlg>([&dialog](THardware_Dlg&) {
        g_sheet.Shoot(QStringLiteral("connections"));
        select(*dialog.NewGrid, {0, 2});
        g_sheet.Shoot(QStringLiteral("connections_com_port"));
        select(*dialog.NewGrid, {2, 3});
        WhenShown<TDefault_DlgForm>([](TDefault_DlgForm& change) {
            g_sheet.Shoot(QStringLiteral("connections_change"));
            change.done(mrOk);
        });
        dialog.ChangeBtn->click();
    });
    const bool ok = EditHardwareConnections(root, [&dialog](const QString& file) {
        QTimer::singleShot(4000, &dialog, [&dialog] {
            g_sheet.Shoot(QStringLiteral("connections_changed"));
            dialog.OK_Btn->click();
        });
        return dialog.Execute(file);
    });
    std::printf("ok %d\n", ok);
    return 0;
}
