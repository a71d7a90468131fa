// Pictures of the LCD's dialogs, for looking at (not a test):
// lcd_forms_sheet <folder> <language 0..2>. Run under a window manager: the
// settings dialog folded and unfolded over a screen with several inserts,
// and the format dialog of a FIXED insert, each grabbed from the whole
// screen while it is open.

#include "core/Globals.h"
#include "core/PropertyDlg.h"
#include "hardware/framework/forms/HardwareForms.h"
#include "hardware/framework/forms/LCDDlg.h"
#include "hardware/framework/forms/LCDFormatDlg.h"
#include "hardware/framework/links/LCD.h"
#include "tests/support/hardware/FormsSheet.h"

#include <QApplication>
#include <QListWidget>
#include <QPushButton>

#include <functional>

namespace {

TFormsSheet g_sheet;

void shoot(const QString& name)
{
    g_sheet.Shoot(name);
}

void add(TLCDScreen& screen, std::uint8_t kind, int row, int column, const QString& text = {})
{
    TInsert in;
    in.Kind = kind;
    in.Row = row;
    in.Column = column;
    if (!text.isEmpty())
        in.Text = text;
    screen.Inserts.push_back(in);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (!g_sheet.Start(argc, argv))
        return 2;

    HardwareForms forms;
    TLCD lcd;
    lcd.BaseAddress = 0x378;
    lcd.ControlPort->DisplayType = 12;
    TLCDScreen& screen = lcd.Screens[0];
    screen.Inserts.front().Text = QStringLiteral("Temperatur:");
    add(screen, ikFixed, 1, 13);
    add(screen, ikBar, 2, 1);
    screen.Inserts.back().Places = 20;
    add(screen, ikTime, 3, 1);
    add(screen, ikBin, 3, 10);
    add(screen, ikString, 4, 1);
    lcd.RuntimeEditVisible = true;

    WhenShown<TLCDDlg>([](TLCDDlg& d) {
        d.lb_Program->setCurrentRow(1);
        shoot(QStringLiteral("lcd_settings"));
        d.SetUnfolded(true);
        shoot(QStringLiteral("lcd_settings_pins"));
        d.SetUnfolded(false);
        shoot(QStringLiteral("lcd_settings_folded"));
        WhenShown<TLCDFormatDLG>([](TLCDFormatDLG& f) {
            shoot(QStringLiteral("lcd_format"));
            f.done(mrCancel);
        });
        d.btn_Format->click();
        d.done(mrCancel);
    });
    lcd.getKonfigData();
    lcd.Configure();
    return 0;
}
