// Pictures of the serial blocks' settings form and its four sub-dialogs,
// for looking at (not a test): com_dlg_sheet <folder> <language 0..2>. Run
// under a window manager: the form of a sequence-sending block folded and
// unfolded, the framing and sequence dialogs, the form of a value-sending
// block with its format dialog, and of a value-receiving block with its
// sync dialog, each grabbed from the whole screen while it is open.

#include "core/Globals.h"
#include "hardware/framework/forms/ComDlg.h"
#include "hardware/framework/forms/HardwareForms.h"
#include "tests/support/hardware/FormsSheet.h"
#include "tests/support/hardware/TestInterface.h"

#include <QApplication>
#include <QPushButton>
#include <QTableWidget>

#include <functional>

namespace {

TFormsSheet g_sheet;

void shoot(const QString& name)
{
    g_sheet.Shoot(name);
}

// Opens the form of a block in `mode`, runs `inside` while it shows and
// cancels it.
void showForm(int mode, const QString& caption, const QString& name, std::function<void(TComDlg&)> inside)
{
    TTestInterface device;
    TComDlgModel model;
    model.Caption = caption;
    model.Mode = mode;
    model.Com = 2;
    model.BaudIndex = 6;
    model.DataBitsIndex = 4;
    model.Prefix = QStringLiteral("$02");
    model.Suffix = QStringLiteral("13 10");
    model.SyncText = QStringLiteral("13 10");
    model.Sequences[1] = QStringLiteral("\"*IDN?\" 13 10");
    model.Sequences[2] = QStringLiteral("\"MEAS:VOLT?\" $0D $0A");
    model.Format.Flags = 1 | 2;
    model.RuntimeEditVisible = true;
    model.SetPinPorts(device);
    WhenShown<TComDlg>([name, inside](TComDlg& form) {
        shoot(name);
        inside(form);
        form.CancelBtn->click();
    });
    model.ShowModal();
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (!g_sheet.Start(argc, argv))
        return 2;
    HardwareForms forms;

    showForm(1, Lang3("Serielle Schnittstelle - Bytefolge senden", "Serial interface - Send sequence",
                      "Interface série - Envoyer séquence"),
             QStringLiteral("com_sequence"), [](TComDlg& form) {
                 form.FoldBtn->click();
                 shoot(QStringLiteral("com_sequence_unfolded"));
                 form.FoldBtn->click();
                 WhenShown<TFrame_Dlg>([](TFrame_Dlg& frame) {
                     shoot(QStringLiteral("com_frame"));
                     frame.CancelBtn->click();
                 });
                 form.FrameBtn->click();
                 WhenShown<TByte_Dlg>([](TByte_Dlg& bytes) {
                     bytes.Grid->setCurrentCell(2, 1);
                     shoot(QStringLiteral("com_bytes"));
                     bytes.CancelBtn->click();
                 });
                 form.SequencesBtn->click();
             });
    showForm(2, Lang3("Serielle Schnittstelle - Zahlenwert senden", "Serial interface - Send value",
                      "Interface série - Envoyer valeur"),
             QStringLiteral("com_value"), [](TComDlg& form) {
                 WhenShown<TFormat_Dlg>([](TFormat_Dlg& format) {
                     shoot(QStringLiteral("com_format"));
                     format.CancelBtn->click();
                 });
                 form.FormatBtn->click();
             });
    showForm(4, Lang3("Serielle Schnittstelle - Zahlenwert empfangen", "Serial interface - Receive value",
                      "Interface série - Recevoir valeur"),
             QStringLiteral("com_receive"), [](TComDlg& form) {
                 WhenShown<TSync_Dlg>([](TSync_Dlg& sync) {
                     shoot(QStringLiteral("com_sync"));
                     sync.CancelBtn->click();
                 });
                 form.SyncBtn->click();
             });
    showForm(5, QStringLiteral("Serielle Schnittstelle - RTS / DTR"), QStringLiteral("com_control"),
             [](TComDlg&) {});
    return 0;
}
