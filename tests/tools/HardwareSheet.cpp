// Pictures of the hardware component, for looking at (not a test):
// hardware_sheet <folder>. Two hardware components on a board (a test
// interface of three pins a side at 0378h, and one of the generic digital
// ports), before and during a run with live levels, their hint, and the
// settings dialog of each in German and English.

#include "hardware/framework/BT_Hardware.h"
#include "hardware/framework/IOInterface.h"

#include "core/Globals.h"
#include "core/PropertyDlg.h"
#include "core/Schaltung.h"
#include "core/Translation.h"
#include "core/ui/DefaultDlg.h"
#include "core/ui/PlatineView.h"
#include "core/ui/ScrollBoxEx.h"
#include "tests/components/common/KitTestSupport.h"
#include "tests/support/hardware/TestInterface.h"
#include "tests/tools/SheetSupport.h"

#include <QApplication>
#include <QDir>
#include <QVBoxLayout>

#include <cstdio>

namespace {

// A card with eight digital outputs and eight digital inputs at a base
// address the dialog edits.
class TDigitalCard : public TIOInterface {
    QX_CLASS(TDigitalCard)
public:
    TDigitalCard()
    {
        Name = QStringLiteral("Digitalkarte");
        AddSubPort(std::make_unique<TDOutPort>());
        AddSubPort(std::make_unique<TDInPort>());
        BuildPinList();
    }
    void getKonfigData() override
    {
        TIOInterface::getKonfigData();
        Dialog->PropScrollbox.AddCaptionRow(Translate(QStringLiteral("Adresse")));
        Dialog->PropScrollbox.AddEditRow(QStringLiteral("Basisadresse"), BaseAddressText, 4, 60);
    }
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (app.arguments().size() != 2) {
        std::fprintf(stderr, "usage: hardware_sheet <folder>\n");
        return 2;
    }
    SheetFolder() = app.arguments()[1];
    QDir().mkpath(SheetFolder());

    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* box = new TScrollBoxEx(&window);
    auto* view = new TPlatineView(box);
    layout->addWidget(box);
    window.resize(900, 600);

    TPlatine board;
    auto& test = board.Insert(std::make_unique<TBTHardware>(std::make_unique<TTestInterface>(3, 3)));
    test.X = 600;
    test.Y = 600;
    test.Interface()->BaseAddress = 0x378;
    test.LayoutPins();
    auto& card = board.Insert(std::make_unique<TBTHardware>(std::make_unique<TDigitalCard>()));
    card.X = 1600;
    card.Y = 400;
    card.LayoutPins();
    view->SetBoard(&board);
    board.SetZoom(5);
    window.show();
    QApplication::processEvents();
    SaveSheetImage(window.grab().toImage(), QStringLiteral("hardware-board.png"));
    std::printf("hint: %s\n", qPrintable(test.GetHint().replace(QLatin1Char('\r'), QLatin1String(" | "))));

    // A run with live levels: the card's inputs alternate.
    board.PinLevelsShown = true;
    board.StatesShown = true;
    board.PrepareSimulation();
    auto& device = static_cast<TDigitalCard&>(*card.Interface());
    device.SubPort(1).SetBits16(0x55);
    SimulationRunning = true;
    board.SimulationStep();
    board.ShowPinLevels(true);
    board.Repaint();
    QApplication::processEvents();
    SaveSheetImage(window.grab().toImage(), QStringLiteral("hardware-running.png"));
    SimulationRunning = false;
    board.StopAll();

    GrabPresenter presenter;
    TDefault_Dlg::SetPresenter(&presenter);
    for (const std::uint8_t language : {0, 1}) {
        ScopedLanguage scoped(language);
        const QString suffix = language == 0 ? QStringLiteral("de") : QStringLiteral("en");
        presenter.Name = QStringLiteral("hardware-dialog-test-%1.png").arg(suffix);
        test.EditProperties();
        presenter.Name = QStringLiteral("hardware-dialog-card-%1.png").arg(suffix);
        card.EditProperties();
    }
    TDefault_Dlg::SetPresenter(nullptr);
    return 0;
}
