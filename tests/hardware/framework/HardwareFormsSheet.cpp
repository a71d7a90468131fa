// Pictures of the hardware component's dialogs, for looking at (not a
// test): hardware_forms_sheet <folder> <language 0..2>. Run under a window manager:
// the settings dialog of a hardware component hosting the test interface,
// its pins-and-ports dialog, the range dialog and the manufacturer window,
// each grabbed from the whole screen while it is open.

#include "core/AppServices.h"
#include "core/Globals.h"
#include "core/IniFile.h"
#include "core/ui/DefaultDlg.h"
#include "hardware/framework/BT_Hardware.h"
#include "hardware/framework/forms/HardwareForms.h"
#include "hardware/framework/forms/HerstellerDlg.h"
#include "hardware/framework/forms/PinPortDlg.h"
#include "tests/support/ServiceDoubles.h"
#include "tests/support/hardware/FormsSheet.h"
#include "tests/support/hardware/TestInterface.h"

#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

#include <cstdio>
#include <functional>

namespace {

TFormsSheet g_sheet;

void shoot(const QString& name)
{
    g_sheet.Shoot(name);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (!g_sheet.Start(argc, argv))
        return 2;

    RecordingProcesses browser;  // links are recorded, not opened
    TDefault_DlgForm form;
    TDefault_Dlg::SetPresenter(&form);
    HardwareForms forms;
    QTemporaryDir dir;
    IniFile links(dir.filePath(QStringLiteral("HardwareLinks.ini")));
    links.writeString(QStringLiteral("TTestInterface"), QStringLiteral("Link1"), QStringLiteral("https://www.example.com/testgeraet"));
    links.writeString(QStringLiteral("TTestInterface"), QStringLiteral("Link3"), QStringLiteral("https://www.example.com/datenblatt.pdf"));
    LinksIniFile = &links;

    auto hardware = std::make_unique<TBTHardware>(std::make_unique<TTestInterface>());
    hardware->Interface()->SubPorts[1]->Pins[0]->Scalable = true;
    hardware->Interface()->SubPorts[1]->Pins[0]->Max = 10;

    WhenShown<TDefault_DlgForm>([](TDefault_DlgForm& settings) {
        shoot(QStringLiteral("hardware_settings"));
        WhenShown<TPinPortDlg>([](TPinPortDlg& pins) {
            shoot(QStringLiteral("pins_ports"));
            pins.PinEdit1->PortList->setCurrentRow(1);
            shoot(QStringLiteral("pins_ports_input"));
            pins.PinEdit1->PortList->setCurrentRow(0);
            WhenShown<TDefault_DlgForm>([](TDefault_DlgForm& range) {
                shoot(QStringLiteral("pin_range"));
                range.done(mrCancel);
            });
            pins.PinEdit1->ConfigureBtn->click();
            pins.done(mrOk);
        });
        settings.PinBtn->click();
        settings.done(mrCancel);
    });
    hardware->EditProperties();

    WhenShown<THerstellerDlg>([](THerstellerDlg& window) {
        shoot(QStringLiteral("manufacturer"));
        window.close();
    });
    ShowManufacturerInfo(*hardware);
    for (const QString& opened : browser.Opened)
        std::printf("opened %s\n", qPrintable(opened));
    LinksIniFile = nullptr;
    return 0;
}
