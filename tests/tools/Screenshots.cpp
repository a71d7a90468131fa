// Pictures to look at (not tests): the symbol base in its states, every
// digital symbol, macros and jumps, the main window with its menus in each
// language, and the library panel with the parts list.
//
//     screenshots <folder>
//
// Run it under a display, e.g. xvfb-run build/tools/screenshots shots. It
// prints every file it writes and ends with 1 when one could not be made.

#include "components/analog/AnalogComponents.h"
#include "components/digital/BT_TestPunkt.h"
#include "components/misc/MiscComponents.h"
#include "components/digital/Bt_dfff.h"
#include "components/digital/DigitalComponents.h"
#include "components/digital/BT_I2C_Master.h"
#include "components/digital/forms/HexEditor.h"
#include "components/digital/forms/I2CDlg.h"
#include "core/ClassRegistry.h"
#include "core/FrontPanelSeam.h"
#include "core/Globals.h"
#include "core/Gradient_Fill.h"
#include "core/Makro.h"
#include "core/PanelRecord.h"
#include "core/ui/HintBox.h"
#include "core/ui/PlatineView.h"
#include "core/Schaltung.h"
#include "tests/core/MacroSheet.h"
// Clocks
#include "tests/frontpanel/ClockSheet.h"
#include "tests/support/DemoCircuit.h"
#include "tests/support/TestSupport.h"
#include "tools/make_library/LibraryContent.h"
#include "workbench/Main.h"
#include "workbench/LibraryPanel.h"
#include "workbench/MacroPages.h"
#include "workbench/PartsList.h"
#include "workbench/QuickFind.h"
#include "core/ProjectFile.h"
#include "recorders/Schreiber_Graf.h"
// LEDs, LED bar and luminous bar
#include "frontpanel/elements/lights/FP_LED.h"
#include "frontpanel/elements/lights/FP_LEDBar.h"
#include "frontpanel/elements/lights/FP_Leuchtbalken.h"
// Pointer instrument
#include "core/ui/DefaultDlg.h"
#include "frontpanel/elements/meters/FP_Meter.h"
#include "frontpanel/components/BT_Zeiger.h"
#include <QComboBox>
#include <QAbstractItemView>
// Knobs and sliders
#include "frontpanel/elements/adjustors/FP_Poti.h"
#include "frontpanel/elements/adjustors/FP_Slider.h"
// Value table
#include "core/Clock.h"
#include "recorders/FP_Tabelle.h"
#include "recorders/components/BT_Tabelle.h"
#include "tests/support/ComponentBench.h"
// Hex selector, numeric and text inputs, keyboard field
#include "frontpanel/elements/inputs/FP_Eingabe.h"
#include "frontpanel/elements/inputs/FP_HexInput.h"
#include "frontpanel/elements/inputs/FP_Tastatur.h"
#include "frontpanel/components/BT_Eingabe.h"
#include "frontpanel/components/BT_HexInput.h"
#include "frontpanel/components/BT_Tastatur.h"
#include "tests/support/ComponentBench.h"
#include <QLabel>
#include <QPlainTextEdit>
// Selection list and set list, joystick, thumbwheel
#include "frontpanel/elements/lists/FP_Auswahlliste.h"
#include "frontpanel/elements/adjustors/FP_Joystick.h"
#include "frontpanel/elements/adjustors/FP_Raendel.h"
#include "frontpanel/elements/lists/FP_Setliste.h"
#include "frontpanel/components/BT_Joystick.h"
#include "frontpanel/components/BT_Listen.h"
#include "frontpanel/components/BT_Raendel.h"
#include <QCursor>
#include <QTemporaryDir>
// X/Y recorder and pen plotter
#include "recorders/FP_Stiftplotter.h"
#include "recorders/FP_XY.h"
#include "tests/support/ComponentBench.h"
// Slide projector and media player
#include "frontpanel/elements/media/FP_MediPlayer.h"
#include "frontpanel/elements/media/FP_Projektor.h"
#include "frontpanel/dialogs/ProjektorDlg.h"
#include "frontpanel/components/BT_MediaPlayer.h"
#include "frontpanel/components/BT_Projektor.h"
#include "tests/support/ComponentBench.h"
#include <QTemporaryDir>
// Oscilloscope
#include "components/digital/BT_Zaehler_4Bit.h"
#include "core/Clock.h"
#include "recorders/FP_Scope.h"
// Logic analyser
#include "recorders/FP_Analyser.h"
#include "recorders/components/BT_Scope.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QLineEdit>
// Y(t) recorder
#include "core/BauteilPin.h"
#include "core/Clock.h"
#include "recorders/FP_Graf.h"
#include "recorders/components/BT_Graf.h"
#include "tests/workbench/WindowControl.h"
#include <QListWidget>
#include <QRadioButton>
#include <QMenu>
#include <QPainter>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <deque>
#include <initializer_list>
#include <memory>
#include <vector>

namespace {

QString g_folder;
bool g_ok = true;

void save(const QImage& image, const QString& name)
{
    const QString file = QDir(g_folder).filePath(name);
    const bool ok = !image.isNull() && image.save(file);
    std::printf("%s %s\n", ok ? "wrote" : "could not write", qPrintable(file));
    g_ok &= ok;
}

void save(QWidget& widget, const QString& name)
{
    QApplication::processEvents();
    save(widget.grab().toImage(), name);
}

// A white sheet of `size` board units with the board's grid, at a zoom; the
// painter draws in board units.
class Sheet {
public:
    Sheet(QSize size, double zoom)
    {
        const double s = std::lround(zoom * 16) / 254.0;
        image = QImage(int(size.width() * s) + 1, int(size.height() * s) + 1, QImage::Format_RGB32);
        image.fill(Qt::white);
        painter.begin(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        painter.setTransform(QTransform::fromScale(s, s));
        painter.setPen(QPen(QColor(225, 228, 235), 0));
        for (int x = 0; x <= size.width(); x += 40)
            painter.drawLine(x, 0, x, size.height());
        for (int y = 0; y <= size.height(); y += 40)
            painter.drawLine(0, y, size.width(), y);
    }
    QImage done()
    {
        painter.end();
        return image;
    }

    QImage image;
    QPainter painter;
};

// ---------------------------------------------------------------- symbols

// A D flip-flop plain, connected with inverted pins, selected, mirrored,
// live and in black and white.
QImage symbolBase(double zoom)
{
    Sheet sheet(QSize(1600, 420), zoom);
    std::vector<std::unique_ptr<TBTDFFF>> parts;
    for (int i = 0; i < 6; ++i) {
        auto c = std::make_unique<TBTDFFF>();
        c->X = 100 + 260 * i;
        c->Y = 120;
        c->SetNumber(i + 1);
        c->LayoutPins();
        if (i > 0) {
            for (TBauteilPin& pin : c->Inputs())
                pin.Connected = true;
            for (TBauteilPin& pin : c->Outputs())
                pin.Connected = true;
        }
        parts.push_back(std::move(c));
    }
    parts[1]->Output(0).Inverted = true;
    parts[1]->Input(1).Inverted = true;
    parts[2]->SetSelected(true);
    parts[3]->SetMirrored(true);
    TBauteilPin high;
    high.Value = 5;
    parts[4]->Input(0).Source = &high;
    parts[4]->Output(0).Value = 5;
    parts[4]->ShowPinLevels = parts[4]->ShowStates = true;
    parts[5]->BlackWhite = true;
    SimulationRunning = true;
    for (auto& c : parts) {
        GradientBodies = !c->BlackWhite;
        c->Paint(sheet.painter);
    }
    GradientBodies = true;
    SimulationRunning = false;
    return sheet.done();
}

// Every class of a family in rows of six, 320 units per column, each row as
// high as its tallest symbol: plain, or in turn with inverted pins,
// selected, mirrored and live (the test point showing its value).
QImage familySymbols(void (*registerFamily)(TBauteilRegistry&), double zoom, bool variants)
{
    TBauteilRegistry registry;
    registerFamily(registry);
    std::vector<std::unique_ptr<TIOBauteil>> all;
    for (const QString& name : registry.Names())
        all.emplace_back(static_cast<TIOBauteil*>(registry.Create(name).release()));

    constexpr int kPerRow = 6, kColumn = 320;
    int col = 0, top = 60, rowHeight = 0, number = 1;
    for (auto& c : all) {
        c->X = 120 + col * kColumn;
        c->Y = top;
        c->SetNumber(number++);
        c->LayoutPins();
        for (TBauteilPin& p : c->Inputs())
            p.Connected = true;
        for (TBauteilPin& p : c->Outputs())
            p.Connected = true;
        rowHeight = std::max(rowHeight, c->Body().Height() + 80);
        if (++col == kPerRow) {
            col = 0;
            top += rowHeight;
            rowHeight = 0;
        }
    }

    Sheet sheet(QSize(kPerRow * kColumn + 40, top + rowHeight + 20), zoom);
    SimulationRunning = variants;
    int k = 0;
    for (auto& c : all) {
        if (variants) {
            switch (k++ % 4) {
            case 0:
                if (c->InputCount())
                    c->Input(0).Inverted = true;
                if (c->OutputCount())
                    c->Output(0).Inverted = true;
                break;
            case 1: c->SetSelected(true); break;
            case 2: c->SetMirrored(true); break;
            default: c->ShowPinLevels = c->ShowStates = true;
            }
            if (auto* tp = dynamic_cast<TBTTestpunkt*>(c.get())) {
                tp->ShowStates = true;
                tp->Calculate();
            }
        }
        c->Paint(sheet.painter);
    }
    SimulationRunning = false;
    return sheet.done();
}

void symbolSheets()
{
    for (double z : {5.0, 12.0}) {
        const QString zoom = QString::number(z);
        save(symbolBase(z), QStringLiteral("symbols-zoom%1.png").arg(zoom));
        save(familySymbols(registerDigitalComponents, z, false), QStringLiteral("digital-symbols-zoom%1.png").arg(zoom));
        save(familySymbols(registerDigitalComponents, z, true),
             QStringLiteral("digital-symbols-variants-zoom%1.png").arg(zoom));
        save(familySymbols(registerAnalogComponents, z, false), QStringLiteral("analog-symbols-zoom%1.png").arg(zoom));
        save(familySymbols(registerAnalogComponents, z, true),
             QStringLiteral("analog-symbols-variants-zoom%1.png").arg(zoom));
        save(familySymbols(registerMiscComponents, z, false), QStringLiteral("misc-symbols-zoom%1.png").arg(zoom));
        TPlatine board;
        save(PaintMacroSheet(board, z), QStringLiteral("macros-zoom%1.png").arg(zoom));
    }
}

// ---------------------------------------------------------------- windows

// The program in a temporary folder with the generated library, started as
// the program starts; no message box or file dialog waits for an answer.
class Workbench {
public:
    Workbench()
    {
        QString error;
        if (!MakeLibrary(exe.file(QStringLiteral("QXE_BIBO")), &error)) {
            std::printf("could not write the library: %s\n", qPrintable(error));
            g_ok = false;
        }
    }

    std::unique_ptr<TForm1> start(int language)
    {
        writeTestFile(exe.file(QStringLiteral("SPRACHE.INI")),
                      QStringLiteral("[Sprache]\r\nSprache=%1\r\n").arg(language).toLatin1());
        TWorkbenchSetup setup;
        setup.ProgramFile = exe.file(QStringLiteral("quendrix40"));
        setup.RegisterClasses = [] { RegisterProgramClasses(); };
        auto form = std::make_unique<TForm1>(std::move(setup));
        form->SetAskFileName([](TForm1::TFileDialogKind, const QString&) { return QString(); });
        form->FormShow();
        form->showNormal();
        QApplication::setActiveWindow(form.get());
        return form;
    }

    TempExeFolder exe;
    RecordingMessages messages;
};

// The window with the demo circuit and a hint, and a sheet of its menus, in
// each language.
void mainWindow(Workbench& bench)
{
    const char* names[] = {"de", "en", "fr"};
    for (int lang = 0; lang < 3; ++lang) {
        auto form = bench.start(lang);
        form->resize(1280, 800);
        QApplication::processEvents();
        BuildDemoCircuit(*form->RootBoard());
        form->RootBoard()->ZoomToFit(false);
        QApplication::processEvents();
        form->ShowHintAt(QStringLiteral("AND1\rUND-Gatter"), QPoint(760, 560));
        save(*form, QStringLiteral("main-%1.png").arg(QLatin1String(names[lang])));

        form->UpdateTools();
        const QList<QMenu*> menus = {windowControl<QMenu>(*form, "Datei1"), windowControl<QMenu>(*form, "Bearbeiten1"), windowControl<QMenu>(*form, "Frontplatte1"), windowControl<QMenu>(*form, "Konfiguration1"),
                                     windowControl<QMenu>(*form, "Option"), windowControl<QMenu>(*form, "Fenster1"), windowControl<QMenu>(*form, "Hilfe1"), windowControl<QMenu>(*form, "BauteilMenu")};
        int height = 0;
        for (QMenu* m : menus)
            height = std::max(height, m->sizeHint().height());
        QImage sheet(int(menus.size()) * 260, height, QImage::Format_RGB32);
        sheet.fill(Qt::white);
        QPainter p(&sheet);
        int x = 0;
        for (QMenu* m : menus) {
            m->resize(m->sizeHint());
            p.drawPixmap(x, 0, m->grab());
            x += 260;
        }
        p.end();
        save(sheet, QStringLiteral("menus-%1.png").arg(QLatin1String(names[lang])));
    }
}

// A macro file as the program saves one: a macro pin component per label
// and an AND gate.
void writeMacroFile(const QString& path, const QStringList& pinLabels)
{
    TPlatine board;
    for (const QString& label : pinLabels) {
        auto pin = std::make_unique<TBTPin>();
        pin->SetLabel(label);
        board.Insert(std::move(pin));
    }
    board.InsertObject(BoardObjectClasses().Create(QStringLiteral("TBTAnd")));
    TDesignStandIn design;
    TPanelWindowRecord window;
    QString error;
    if (!SaveProjectFile(path, {board, design, window}, {}, &error)) {
        std::printf("could not write %s: %s\n", qPrintable(path), qPrintable(error));
        g_ok = false;
    }
}

// The library strip (timers, names only, the macro library, quick find) and
// the grouped parts list.
void library(Workbench& bench)
{
    const QString folder = bench.exe.file(QStringLiteral("mymacros/"));
    QDir().mkpath(folder);
    writeMacroFile(folder + QStringLiteral("filter.mak"), {QStringLiteral("IN"), QStringLiteral("OUT")});
    writeMacroFile(folder + QStringLiteral("verylongname12.mak"),
                   {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("Q")});
    auto form = bench.start(0);
    form->resize(1100, 760);
    form->Library().ShowCategoryNumber(10);
    save(*form, QStringLiteral("library-timers.png"));
    form->Library().TextOnlyButton()->click();
    save(*form, QStringLiteral("library-textonly.png"));
    form->Library().TextOnlyButton()->click();
    form->Library().MacroFolderEdit()->show();
    form->Library().MacroFolderEdit()->setText(folder);
    save(*form, QStringLiteral("library-macros.png"));
    form->Library().ShowCategoryNumber(3);
    form->Library().QuickFind().Toggle();
    form->Library().QuickFind().Edit->setText(QStringLiteral("flip"));
    save(*form, QStringLiteral("library-quickfind.png"));
    for (const char* c : {"TBTAnd", "TBTAnd", "TBTRSFF", "TBTCNT8"})
        form->RootBoard()->InsertObject(BoardObjectClasses().Create(QString::fromLatin1(c)));
    form->PartsList().Window().CB_Gruppen->setChecked(true);
    form->PartsList().Show();
    save(form->PartsList().Window(), QStringLiteral("partslist.png"));
}

// ---- the forms of the memories and the I2C master

void digitalForms()
{
    THexEditor hex;
    for (int i = 0; i < 1024; ++i)
        hex.Buffer[std::size_t(i)] = std::uint8_t(i * 7);
    hex.FillGrid();
    hex.show();
    save(hex, QStringLiteral("hexeditor-hex.png"));
    hex.HexGrid->SetTopRow(10);
    hex.RB_Bin->setChecked(true);
    save(hex, QStringLiteral("hexeditor-binary.png"));
    hex.RB_Dez->setChecked(true);
    save(hex, QStringLiteral("hexeditor-decimal.png"));

    using M = TBT_I2C_Master;
    TI2C_Dlg i2c;
    i2c.SetProgram({M::Start, M::SendWriteAddress, M::WaitAcknowledge, M::LoopStart, M::SendDataByte,
                    M::WaitAcknowledge, M::LoopEnd, M::Stop});
    i2c.ListBox1->setCurrentRow(4);
    i2c.show();
    save(i2c, QStringLiteral("i2c-dialog.png"));
}

// ---- knobs and sliders

// The ten knobs with their scales, a small and a large knob, and sliders
// upright and lying in their scale characteristics, one of them focused.
void adjustorSheet()
{
    QWidget sheet;
    sheet.resize(880, 420);
    sheet.setAutoFillBackground(true);
    for (int n = 0; n < 10; ++n) {
        auto* k = new TPoti(&sheet);
        k->setGeometry(10 + (n % 5) * 100, 10 + (n / 5) * 100, 90, 90);
        k->SetKnopf(n);
        k->SkalenCharakteristik = n % 4;
        k->Abstand = 5;
        k->SetStellung(n * 20);
    }
    auto* small = new TPoti(&sheet);
    small->setGeometry(10, 220, 48, 48);
    small->SetStellung(150);
    auto* large = new TPoti(&sheet);
    large->setGeometry(100, 220, 180, 180);
    large->SetKnopf(6);
    large->Teilungen = 20;
    large->Abstand = 5;
    large->SetStellung(120);
    for (int i = 0; i < 3; ++i) {
        auto* v = new TSlider(&sheet);
        v->move(530 + i * 50, 10);
        v->SkalenCharakteristik = i + 1;
        v->SetWert(60 + 70 * i);
    }
    auto* h = new TSlider(&sheet);
    h->SetSenkrecht(false);
    h->setGeometry(530, 200, 330, 40);
    h->SkalenCharakteristik = 3;
    h->SetWert(60);
    auto* focused = new TDSlider(&sheet);
    focused->SetSenkrecht(false);
    focused->setGeometry(530, 260, 330, 40);
    focused->SetWert(200);
    sheet.show();
    focused->setFocus();
    save(sheet, QStringLiteral("panel-knobs-sliders.png"));
}

// ---- hex selector, numeric and text inputs, keyboard field

// The input elements bound to running components and operated with mouse
// and keyboard: hex selectors stepped (one focused, one decimal, one large
// and transparent), a number typed and taken over, a text being typed, a
// keyboard field typed into; under each the outputs of its component.
void inputSheet()
{
    QWidget sheet;
    sheet.resize(640, 300);
    sheet.setAutoFillBackground(true);
    QPalette pal = sheet.palette();
    pal.setColor(QPalette::Window, QColor(212, 208, 200));
    sheet.setPalette(pal);
    auto label = [&](int x, int y, const QString& text) {
        auto* l = new QLabel(text, &sheet);
        l->move(x, y);
        l->show();
        return l;
    };
    SimulationRunning = true;

    TBTHexInput hexC;
    auto* hex = new THexInput(&sheet);
    hex->move(20, 20);
    hexC.SetFPElement(hex);
    ComponentBench hexBench(hexC);
    auto* decimal = new THexInput(&sheet);
    decimal->move(70, 20);
    decimal->Dezimal = true;
    auto* large = new THexInput(&sheet);
    large->setGeometry(120, 20, 60, 90);
    large->SetZeichenFarbe(clRed);
    large->SetStand(12);
    auto* transparent = new THexInput(&sheet);
    transparent->setGeometry(200, 20, 40, 60);
    transparent->SetStand(7);

    TBTNumEingabe numC;
    auto* num = new TNumEingabe(&sheet);
    num->move(280, 20);
    numC.SetFPElement(num);
    ComponentBench numBench(numC);
    auto* typing = new TNumEingabe(&sheet);
    typing->move(280, 80);

    TBTStrEdit editC;
    auto* edit = new TFP_Str_Edit(&sheet);
    edit->move(400, 20);
    editC.SetFPElement(edit);
    ComponentBench editBench(editC);
    auto* editing = new TFP_Str_Edit(&sheet);
    editing->move(400, 80);

    TBTTastatur kbC;
    auto* kb = new TTastatur(&sheet);
    kb->setGeometry(20, 170, 200, 60);
    kbC.SetFPElement(kb);
    ComponentBench kbBench(kbC);

    sheet.show();
    transparent->GrabBackground();
    transparent->SetBisteTransparent(true);
    for (ComponentBench* b : {&hexBench, &numBench, &editBench, &kbBench})
        b->Start();
    for (int i = 0; i < 3; ++i)
        QTest::mouseClick(hex->PlusButton(), Qt::LeftButton);
    QTest::mouseClick(decimal->MinusButton(), Qt::LeftButton);
    QTest::keyClicks(num->Feld(), QStringLiteral("3,5"));
    QTest::keyClick(num->Feld(), Qt::Key_Return);
    QTest::keyClicks(typing->Feld(), QStringLiteral("12,75"));
    QTest::keyClicks(edit->Feld(), QStringLiteral("Hallo Welt"));
    QTest::keyClick(edit->Feld(), Qt::Key_Return);
    QTest::keyClicks(editing->Feld(), QStringLiteral("being typed"));
    QTest::keyClicks(kb->Memo(), QStringLiteral("Quendrix"));
    QTest::keyPress(kb->Memo(), Qt::Key_Exclam, Qt::NoModifier);
    for (ComponentBench* b : {&hexBench, &numBench, &editBench, &kbBench})
        b->Step();
    int code = 0;
    for (int i = 1; i <= 8; ++i)
        code = code * 2 + (kbBench.OutputHigh(i) ? 1 : 0);
    label(20, 120, QStringLiteral("D3..D0 %1%2%3%4  $ \"%5\"")
                       .arg(int(hexBench.OutputHigh(0)))
                       .arg(int(hexBench.OutputHigh(1)))
                       .arg(int(hexBench.OutputHigh(2)))
                       .arg(int(hexBench.OutputHigh(3)))
                       .arg(hexBench.OutputText(4)));
    label(280, 50, QStringLiteral("A = %1").arg(double(numBench.Output(0))));
    label(400, 50, QStringLiteral("$ = \"%1\"").arg(editBench.OutputText(0)));
    label(240, 180, QStringLiteral("CLK %1  code %2").arg(int(kbBench.OutputHigh(0))).arg(code));
    sheet.activateWindow();
    (void)QTest::qWaitForWindowActive(&sheet, 1000);
    hex->setFocus();
    QApplication::processEvents();
    save(sheet, QStringLiteral("panel-inputs.png"));
    QTest::keyRelease(kb->Memo(), Qt::Key_Exclam, Qt::NoModifier);
    for (ComponentBench* b : {&hexBench, &numBench, &editBench, &kbBench})
        b->Stop();
    SimulationRunning = false;
}

// Selection list and set list, joystick, thumbwheel: each operated with the
// mouse and the keyboard (a selection list chosen and dropped down, a set
// list of three settings files with one clicked, joysticks dragged, moved by
// keys and focused, thumbwheels upright and lying turned by the wheel), and
// the four component symbols.
void listStickWheelSheet()
{
    QTemporaryDir folder;
    const QString savedFolder = ProjectFolder;
    ProjectFolder = folder.path() + QLatin1Char('/');
    for (const char* name : {"Abend.EST", "Morgen.est", "Nacht.EST"}) {
        QFile f(folder.filePath(QLatin1String(name)));
        f.open(QIODevice::WriteOnly);
    }
    QWidget sheet;
    sheet.resize(560, 330);
    sheet.setAutoFillBackground(true);
    auto* list = new TAuswahlliste(&sheet);
    list->move(10, 10);
    list->SetEntries({QStringLiteral("Rot"), QStringLiteral("Grün"), QStringLiteral("Blau")});
    list->Choose(0);
    auto* framed = new TAuswahlliste(&sheet);
    framed->BorderWidth = 2;
    framed->BevelOuter = bvRaised;
    framed->setGeometry(10, 50, 130, 30);
    framed->SetZeichenFarbe(clYellow);
    framed->SetHintergrundFarbe(clNavy);
    framed->SetEntries({QStringLiteral("Langsam"), QStringLiteral("Schnell")});
    framed->Choose(1);
    auto* sets = new TSetliste(&sheet);
    sets->setGeometry(10, 100, 120, 128);
    sets->RefreshFiles();
    auto* stick = new TFPJoystick(&sheet);
    stick->move(160, 10);
    stick->ResetToDefault();
    auto* dragged = new TFPJoystick(&sheet);
    dragged->move(270, 10);
    dragged->ResetToDefault();
    auto* keyed = new TFPJoystick(&sheet);
    keyed->setGeometry(380, 10, 160, 120);
    keyed->SetKnobColour(clLime);
    keyed->ResetToDefault();
    auto* wheel = new TFPRaendel(&sheet);
    wheel->move(170, 150);
    auto* big = new TFPRaendel(&sheet);
    big->setGeometry(200, 150, 30, 80);
    big->SetKnurlColour(clBlack);
    big->SetHintergrundFarbe(clTeal);
    auto* lying = new TFPRaendel(&sheet);
    lying->SetHorizontal(true);
    lying->setGeometry(250, 150, 80, 24);
    // The first list, the dragged joystick and the large wheel drive
    // running components; their outputs are shown below the elements.
    SimulationRunning = true;
    TBTAuswahlliste listC;
    listC.SetFPElement(list);
    ComponentBench listBench(listC);
    TBTJoyst stickC;
    stickC.SetFPElement(dragged);
    ComponentBench stickBench(stickC);
    TBTRaendel wheelC;
    wheelC.SetFPElement(big);
    ComponentBench wheelBench(wheelC);
    sheet.show();
    QApplication::processEvents();
    for (ComponentBench* b : {&listBench, &stickBench, &wheelBench})
        b->Start();

    QTest::keyClick(list->ComboBox, Qt::Key_Down);
    const QPoint second = sets->ListBox->visualItemRect(sets->ListBox->item(1)).center();
    QTest::mouseClick(sets->ListBox->viewport(), Qt::LeftButton, {}, second);
    QTest::mousePress(dragged->Knob, Qt::LeftButton, {}, QPoint(7, 7));
    QTest::mouseMove(dragged->Knob, QPoint(30, -20));
    QTest::mouseRelease(dragged->Knob, Qt::LeftButton, {}, QPoint(30, -20));
    keyed->setFocus();
    QTest::keyClick(keyed, Qt::Key_End);
    QTest::keyClick(keyed, Qt::Key_Home, Qt::ShiftModifier);
    // A drag on the wheel puts the pointer back where it was pressed.
    QCursor::setPos(sheet.mapToGlobal(QPoint(500, 300)));
    QTest::mousePress(big->Knurl, Qt::LeftButton, {}, QPoint(10, 40));
    QTest::mouseMove(big->Knurl, QPoint(10, 30));
    QTest::mouseRelease(big->Knurl, Qt::LeftButton, {}, QPoint(10, 30));
    const QPoint back = QCursor::pos(), pressed = big->Knurl->mapToGlobal(QPoint(10, 40));
    std::printf("thumbwheel: %d step(s) dragged, pointer %s (%d,%d; pressed at %d,%d)\n", int(big->Steps().size()),
                back == pressed ? "put back" : "not moved", back.x(), back.y(), pressed.x(), pressed.y());
    for (TFPRaendel* w : {wheel, big, lying}) {
        QWheelEvent up(QPointF(5, 5), w->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, 120), Qt::NoButton,
                       Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(w, &up);
    }
    // The wheel's queued steps come out as pulses, one every twelve steps.
    int pulses = 0;
    bool clockHigh = false;
    for (int i = 0; i < 120; ++i) {
        for (ComponentBench* b : {&listBench, &stickBench, &wheelBench})
            b->Step();
        if (wheelBench.OutputHigh(0) && !clockHigh)
            ++pulses;
        clockHigh = wheelBench.OutputHigh(0);
    }
    auto* outputs = new QLabel(&sheet);
    outputs->setGeometry(10, 240, 540, 80);
    outputs->setText(QStringLiteral("Auswahlliste: $ = \"%1\"\nJoystick: MOV %2, Y %3, X %4\n"
                                    "Einstellrad: %5 Impulse auf |CLK, U/D %6")
                         .arg(listBench.OutputText(0))
                         .arg(int(stickBench.OutputHigh(0)))
                         .arg(double(stickBench.Output(1)), 0, 'f', 1)
                         .arg(double(stickBench.Output(2)), 0, 'f', 1)
                         .arg(pulses)
                         .arg(int(wheelBench.OutputHigh(1))));
    outputs->show();
    QApplication::processEvents();
    save(sheet, QStringLiteral("panel-lists-joystick-thumbwheel.png"));
    for (ComponentBench* b : {&listBench, &stickBench, &wheelBench})
        b->Stop();
    SimulationRunning = false;
    list->ComboBox->showPopup();
    QApplication::processEvents();
    save(list->ComboBox->view()->window()->grab().toImage(), QStringLiteral("panel-selection-list-open.png"));
    list->ComboBox->hidePopup();

    Sheet symbols(QSize(1000, 520), 12);
    TBTAuswahlliste choice;
    TBTSetliste setList;
    TBTJoyst joystick;
    TBTRaendel thumbwheel;
    int x = 120;
    for (TIOBauteil* c : std::initializer_list<TIOBauteil*>{&choice, &setList, &joystick, &thumbwheel}) {
        c->X = x;
        c->Y = 120;
        c->LayoutPins();
        c->Paint(symbols.painter);
        x += 240;
    }
    save(symbols.done(), QStringLiteral("panel-lists-joystick-thumbwheel-symbols.png"));
    ProjectFolder = savedFolder;
}

// ---- oscilloscope

// A docked scope showing a square-wave clock on A (2 V per division) and
// output Q1 of a 4-bit counter counting that clock on B (5 V per
// division), one sweep at 1 ms per division; then a scope window floated
// out of its element.
void scopeSheet()
{
    ManualClock clock;
    ScopedClock installed(clock);
    QWidget sheet;
    sheet.resize(520, 330);
    sheet.setAutoFillBackground(true);
    auto* element = new TFP_Scope(&sheet);
    element->setGeometry(10, 10, 500, 310);
    TBT_Scope scope;
    scope.SetNumber(1);
    scope.SetFPElement(element);
    scope.SetUpElement(*element);
    TOscillograph& w = *element->Window();
    w.SetTriggerIndex(2);
    w.CB_TimeBase->setCurrentIndex(0);
    w.RangeACombo->setCurrentIndex(19);
    w.RangeBCombo->setCurrentIndex(20);
    TBauteilPin square;
    TBTCNT4 counter;
    counter.Input(0).Source = &square;
    // The clock on A, the counter's Q1 on B, 130 steps of 100 us.
    const auto sweep = [&](TBT_Scope& s) {
        s.Input(0).Source = &square;
        s.Input(1).Source = &counter.Output(3);
        counter.SimStart();
        s.SimStart();
        for (int step = 0; step < 130; ++step) {
            square.Value = (step / 10) % 2 ? 5.0L : 0.0L;
            counter.Calculate();
            clock.advanceMicroseconds(100);
            s.Calculate();
        }
    };
    sweep(scope);
    sheet.show();
    save(sheet, QStringLiteral("recorder-scope-docked.png"));

    // A new scope at the element's default size (320 x 192) with the
    // library's settings, both channels running: both ranges with their
    // labels, two trace colours, the trigger source "OFF".
    TFP_Scope fresh;
    TBT_Scope freshScope;
    freshScope.SetNumber(2);
    freshScope.SetFPElement(&fresh);
    freshScope.SetUpElement(fresh);
    fresh.Window()->ApplyScopeSettings(TScopeSettings{});
    fresh.Window()->CB_TimeBase->setCurrentIndex(0);
    fresh.Window()->RangeACombo->setCurrentIndex(19);
    fresh.Window()->RangeBCombo->setCurrentIndex(20);
    sweep(freshScope);
    fresh.show();
    save(fresh, QStringLiteral("recorder-scope-default-size.png"));
    freshScope.SetFPElement(nullptr);

    TFP_Scope other;
    other.resize(400, 260);
    other.show();
    other.Window()->SetFarbStil(fsBlue);
    other.Window()->SetToolsVisible(false);
    other.Window()->Float(QPoint(600, 100));
    other.Window()->setWindowTitle(QStringLiteral("2-Kanal-Scope [2]"));
    save(*other.Window(), QStringLiteral("recorder-scope-floated.png"));
    save(other, QStringLiteral("recorder-scope-element-empty.png"));
}

// ---- logic analyser

// The bits Q0 .. Q3 of a 4-bit counter and its clock on D0 .. D4, one
// capture at "Max", a cursor line shown.
void analyserSheet()
{
    QWidget sheet;
    sheet.resize(520, 330);
    sheet.setAutoFillBackground(true);
    auto* element = new TFP_Analyser(&sheet);
    element->setGeometry(10, 10, 500, 310);
    TBT_Analyser analyser;
    analyser.SetNumber(1);
    analyser.SetFPElement(element);
    analyser.SetUpElement(*element);
    TMyAnalyser& w = *element->Window();
    w.SetTriggerIndex(1);
    TBauteilPin clockPin;
    TBTCNT4 counter;
    counter.Input(0).Source = &clockPin;
    for (int bit = 0; bit < 4; ++bit)
        analyser.Input(bit).Source = &counter.Output(4 - bit);
    analyser.Input(4).Source = &clockPin;
    counter.SimStart();
    analyser.SimStart();
    for (int step = 0; step < 100; ++step) {
        clockPin.Value = step % 2 ? 0.0L : 5.0L;
        counter.Calculate();
        analyser.Calculate();
    }
    sheet.show();
    QApplication::processEvents();
    QTest::mousePress(w.PB_Display, Qt::RightButton, {}, QPoint(200, 40));
    save(sheet, QStringLiteral("recorder-analyser.png"));
    QTest::mouseRelease(w.PB_Display, Qt::RightButton, {}, QPoint(200, 40));
}

} // namespace


// ---------------------------------------------------------------- closed loop

// A PI controller (set point, KP and KI 1) driving a PT1 element (P and
// 1/T1 1), both computing at every step, run in the workbench for three
// seconds of real time; the hint over the PT1 output then reads its value,
// close to 1 - e^-3.
namespace loop {

// Placed before it joins the board, so that its pin stubs lie where the
// wires will end; `alignPin` >= 0 puts that output at height y instead.
TIOBauteil& place(TPlatine& board, const char* className, int x, int y, int alignPin = -1)
{
    std::unique_ptr<TBauteil> object = BoardObjectClasses().Create(QString::fromLatin1(className));
    auto& c = static_cast<TIOBauteil&>(*object);
    c.X = x;
    c.Y = y;
    c.LayoutPins();
    if (alignPin >= 0) {
        c.Y += y - c.Output(alignPin).Y;
        c.LayoutPins();
    }
    return static_cast<TIOBauteil&>(board.InsertObject(std::move(object)));
}

QPoint pin(TIOBauteil& c, const char* name)
{
    for (TBauteilPin& p : c.Inputs())
        if (p.Name() == QLatin1String(name))
            return {p.X, p.Y};
    for (TBauteilPin& p : c.Outputs())
        if (p.Name() == QLatin1String(name))
            return {p.X, p.Y};
    std::printf("no pin %s on %s\n", name, qPrintable(c.ClassName()));
    g_ok = false;
    return {};
}

// A fixed value of 1 wired to the first of `inputs`, and from a junction on
// that wire at `bus` to each further one.
void ones(TPlatine& board, TIOBauteil& target, std::initializer_list<const char*> inputs, int x, int bus)
{
    const QPoint first = pin(target, *inputs.begin());
    TIOBauteil& fest = place(board, "TBTFest", x, first.y(), 0);
    DrawWire(board, {QPoint(fest.Output(0).X, fest.Output(0).Y), first});
    for (auto it = inputs.begin() + 1; it != inputs.end(); ++it) {
        const QPoint to = pin(target, *it);
        DrawWire(board, {QPoint(bus, first.y()), QPoint(bus, to.y()), to});
    }
}

} // namespace loop

// Clocks: the clock elements running, and the week-timer dialog, in German
// and English.
void clockSheets()
{
    for (int language : {0, 1}) {
        const char* lang = language ? "en" : "de";
        save(ClockElementsSheet(language), QStringLiteral("clocks-%1.png").arg(QLatin1String(lang)));
        save(WeekTimerDialogSheet(language, true), QStringLiteral("clocks-week-dialog-%1.png").arg(QLatin1String(lang)));
        save(WeekTimerDialogSheet(language, false), QStringLiteral("clocks-day-dialog-%1.png").arg(QLatin1String(lang)));
    }
}

void closedLoop(Workbench& bench)
{
    auto form = bench.start(1);
    form->resize(1280, 800);
    QApplication::processEvents();
    TPlatine& board = *form->RootBoard();
    TIOBauteil& pi = loop::place(board, "TBT_PI_Regler", 1600, 1000);
    TIOBauteil& pt1 = loop::place(board, "TBTPT1", 2600, 1000);
    loop::ones(board, pi, {"X+", "KP", "KI"}, 1100, 1460);
    loop::ones(board, pt1, {"P", "1/T1"}, 2150, 2520);
    const QPoint y = loop::pin(pi, "Y"), x = loop::pin(pt1, "X");
    DrawWire(board, {y, QPoint(2480, y.y()), QPoint(2480, x.y()), x});
    const QPoint out = loop::pin(pt1, "Y"), minus = loop::pin(pi, "X-");
    DrawWire(board, {out, QPoint(out.x() + 100, out.y()), QPoint(out.x() + 100, 1600), QPoint(1300, 1600),
                       QPoint(1300, minus.y()), minus});
    board.ZoomToFit(false);
    QApplication::processEvents();
    form->StartByKey();
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 3000)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    // The mouse over the PT1 output: the display tick shows the pin's value.
    QTest::mouseMove(&form->Pages().View(), board.Editor().Viewport().BoardToScreen(out));
    t.restart();
    while (t.elapsed() < 300)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    std::printf("closed loop: PT1 output %.4f, hint %s\n", double(pt1.Output(0).Value),
                form->HintBox()->isVisible() ? "shown" : "not shown");
    save(*form, QStringLiteral("closed-loop.png"));
    form->StopByKey();
    QApplication::processEvents();
}

// The recorder chart: four curves of one point per pixel column over a
// view of two minutes, and a rubber band being dragged.
void recorderChart()
{
    TGraf chart;
    chart.BevelOuter = chart.BevelInner = 0;
    chart.BorderWidth = 0;
    chart.resize(830, 425);
    chart.SetPlotColour(clWhite);
    chart.show();
    chart.SetZoom(0, 120, -1.5, 11.2);
    static std::vector<TCurvePoint> points[4];
    const TColor colours[4] = {clRed, clBlue, TColor(0x008000), clFuchsia};
    for (int k = 0; k < 4; ++k) {
        TKurve& curve = chart.AddCurve();
        curve.Color = colours[k];
        curve.PenWidth = 1;
        points[k].clear();
        for (int i = 0; i <= 800; ++i) {
            const double t = i * 120.0 / 800;
            points[k].push_back({t, 5 + 4 * std::sin(t / 10 + k) * std::exp(-t / 200) + k * 0.5});
        }
        for (const TCurvePoint& p : points[k])
            curve.CurvePoints.push_back(&p);
    }
    QApplication::processEvents();
    QTest::mousePress(chart.Raster, Qt::LeftButton, {}, QPoint(200, 80));
    QTest::mouseMove(chart.Raster, QPoint(420, 260));
    QApplication::processEvents();
    save(chart, QStringLiteral("recorder-chart.png"));
    QTest::mouseRelease(chart.Raster, Qt::LeftButton, {}, QPoint(420, 260));
    QApplication::processEvents();
    save(chart, QStringLiteral("recorder-chart-zoomed.png"));
    // A comment, and the chart as a printed page in colour with background.
    chart.SetZoom(0, 120, -1.5, 11.2);
    chart.Raster->AddComment(300, 120).SetText(QStringLiteral("peak of the red curve"));
    QApplication::processEvents();
    save(chart, QStringLiteral("recorder-chart-comment.png"));
    QImage page(1240, 1754, QImage::Format_RGB32);
    page.fill(Qt::white);
    {
        QPainter p(&page);
        TPrintSettings s = chart.PrintSettings;
        s.Headline = QStringLiteral("Temperatures, hall 3");
        s.Remarks = {QStringLiteral("Measured with four probes"), QStringLiteral("Second line of remarks")};
        s.OriginX = 20;
        s.OriginY = 60;
        chart.PlotTo(p, page.size(), TPlotTarget::Printer, false, true, s);
    }
    save(page, QStringLiteral("recorder-chart-page.png"));
}

// LEDs, LED bars and luminous bars: every LED shape off and lit, the duo and
// RGB colours, the bars in both modes and four orientations at several
// values.
void panelIndicators()
{
    QWidget sheet;
    sheet.resize(620, 510);
    sheet.setAutoFillBackground(true);
    QPalette pal = sheet.palette();
    pal.setColor(QPalette::Window, toQColor(clBtnFace));
    sheet.setPalette(pal);
    std::vector<std::unique_ptr<QWidget>> keep;
    const auto place = [&](auto element, QRect at) {
        auto* e = element.get();
        e->setParent(&sheet);
        e->SetElementBounds(at);
        keep.push_back(std::move(element));
        return e;
    };
    // Row 1 and 2: the seven shapes, off and lit, with a caption on the text shape.
    for (int shape = 0; shape < kLedShapeCount; ++shape) {
        for (int on = 0; on < 2; ++on) {
            auto* led = place(std::make_unique<TPLED>(), QRect(10 + shape * 44, 10 + on * 44, 36, 36));
            led->SetBisteTransparent(false);
            led->SetLEDShape(shape);
            led->SetEingeschaltet(on);
            if (shape == lsText) {
                led->LEDText = QStringLiteral("ON");
                led->LEDFont.Height = -14;
                led->LEDFont.Style = TFont::Bold;
            }
        }
    }
    // Row 3: a duo LED in its four states, RGB LEDs, an LED with a caption.
    for (int status = 0; status < 4; ++status) {
        auto* duo = place(std::make_unique<TDuoLED>(), QRect(10 + status * 44, 100, 36, 36));
        duo->SetBisteTransparent(false);
        duo->SetDuoLEDStatus(status);
    }
    const TColor mixes[] = {RGB(128, 0, 0), RGB(0, 128, 255), RGB(255, 0, 255)};
    for (int i = 0; i < 3; ++i) {
        auto* rgb = place(std::make_unique<TRGBLED>(), QRect(190 + i * 44, 100, 36, 36));
        rgb->SetBisteTransparent(false);
        rgb->SetRGBFarbe(mixes[i]);
    }
    auto* captioned = place(std::make_unique<TPLED>(), QRect(330, 100, 60, 24));
    captioned->SetBisteTransparent(false);
    captioned->SetLEDShape(lsRectangle);
    captioned->SetEingeschaltet(true);
    captioned->LEDText = QStringLiteral("Run");
    // LED bars and luminous bars: four orientations at four values, bar
    // mode on the left, dot mode on the right.
    const int values[] = {25, 50, 85, 100};
    const auto spot = [](int modus, int o, int top, int length) {
        const int left = 10 + modus * 300;
        switch (o) {
        case LBoben:
            return QRect(left, top, 16, length);
        case LBunten:
            return QRect(left + 26, top, 16, length);
        case LBrechts:
            return QRect(left + 56, top, length, 16);
        default:
            return QRect(left + 56, top + 30, length, 16);
        }
    };
    for (int modus : {Balken, Punkt}) {
        for (int o = 0; o < 4; ++o) {
            auto* bar = place(std::make_unique<TLEDBAR>(), spot(modus, o, 150, 160));
            bar->SetLEDOrientation(o);
            bar->SetLEDModus(modus);
            bar->SetLEDShape(o % 2 ? lsRectangle : lsCircle);
            bar->BevelOuter = bvLowered;
            bar->SetLEDDecay(0);
            bar->SetLEDProzent(0);
            bar->SetLEDProzent(values[o]);
            auto* lum = place(std::make_unique<TLeuchtbalken>(), QRect(0, 0, 10, 10));
            lum->SetLEDOrientation(o);
            lum->BevelOuter = bvLowered;
            lum->SetElementBounds(spot(modus, o, 330, 161));
            lum->SetLEDModus(modus);
            lum->SetLEDAttack(0);
            lum->SetLEDDecay(0);
            lum->SetWert(values[o]);
        }
    }
    sheet.show();
    save(sheet, QStringLiteral("panel-leds-and-bars.png"));
}

// ---------------------------------------------------------------- pointer instrument

// The eight layouts at several values, the colour styles, scales, a
// reversed range, a transparent one; the component symbol; the dialog with
// the type row's pictures.
void meterSheets()
{
    QWidget panel;
    panel.setAutoFillBackground(true);
    QPalette palette = panel.palette();
    palette.setColor(QPalette::Window, toQColor(PanelColour));
    panel.setPalette(palette);
    panel.resize(1240, 620);
    const QSize sizes[] = {{160, 96}, {160, 96}, {110, 160}, {110, 160}, {120, 120}, {120, 120}, {120, 120}, {120, 120}};
    std::vector<TMeter*> meters;
    const auto add = [&](int type, double value, QPoint at) {
        auto* m = new TMeter(&panel);
        m->SetMTraegheit(0);
        m->SetMeterType(type);
        m->resize(sizes[type]);
        m->SetRange(0, 10);
        m->SetMEinheit(QStringLiteral("bar"));
        m->SetCaption(QStringLiteral("Kessel"));
        m->SetMWert(value);
        m->RefreshNow();
        m->move(at);
        meters.push_back(m);
        return m;
    };
    // Row 1 and 2: the eight layouts at 0, 3 and 10.
    for (int type = 0; type < 8; ++type) {
        const int y = type < 4 ? 10 : 190;
        const int columns[] = {10, 360, 710, 980, 10, 300, 590, 880};
        const int x = columns[type];
        add(type, 3, QPoint(x, y));
        add(type, type % 2 ? 0 : 10, QPoint(x + sizes[type].width() + 10, y));
    }
    // Row 3: styles, scales, ranges, damping, transparency.
    int y = 370;
    TMeter* m = add(0, 7, QPoint(10, y));
    m->SetFarbStil(TMeter::schwarz);
    m = add(0, 7, QPoint(180, y));
    m->SetFarbStil(TMeter::gelb);
    m = add(0, 2, QPoint(350, y));
    m->SetScaleKind(1);
    m->SetCharacteristic(1);
    m->SetCaption(QStringLiteral("log auf"));
    m = add(0, 2, QPoint(520, y));
    m->SetScaleKind(2);
    m->SetCharacteristic(2);
    m->SetCaption(QStringLiteral("log ab"));
    m = add(0, 2, QPoint(690, y));
    m->SetScaleKind(3);
    m->SetCaption(QStringLiteral("keine Skale"));
    m = add(0, 2, QPoint(860, y));
    m->SetRange(10, 0);
    m->SetCaption(QStringLiteral("10 .. 0"));
    y = 490;
    m = add(1, 6, QPoint(10, y));
    m->SetMSkalenteile(10);
    m->SetMGrossStart(3);
    m->SetMGrossSchritt(4);
    m->SetCaption(QStringLiteral("3 / 4 / 10"));
    m = add(0, 6, QPoint(180, y));
    m->SetMGrossStart(0);
    m->SetCaption(QStringLiteral("kurz"));
    m = add(0, 6, QPoint(350, y));
    m->BackgroundFollowsPanel = true;
    m->SetCaption(QStringLiteral("Panel"));
    m = add(4, 8, QPoint(520, y));
    m->SetMTraegheit(5);
    m->SetMWert(2);
    m->RefreshNow();
    for (int i = 0; i < 4; ++i)
        m->InertiaTick();
    m->SetCaption(QStringLiteral("moving"));
    m = add(0, 6, QPoint(690, y));
    m->SetBisteTransparent(true);
    m->SetCaption(QStringLiteral("transp."));
    panel.show();
    QApplication::processEvents();
    m->GrabBackground();
    m->update();
    save(panel, QStringLiteral("meters.png"));
    panel.hide();

    Sheet sheet(QSize(600, 300), 12.0);
    TBTZeiger plain, selected;
    for (TBTZeiger* c : {&plain, &selected}) {
        c->X = c == &plain ? 100 : 360;
        c->Y = 100;
        c->SetNumber(c == &plain ? 1 : 2);
        c->LayoutPins();
    }
    selected.SetSelected(true);
    plain.Paint(sheet.painter);
    selected.Paint(sheet.painter);
    save(sheet.done(), QStringLiteral("meter-symbol.png"));

    TDefault_DlgForm form;
    TDefault_Dlg::SetPresenter(&form);
    TMeter dialogMeter;
    dialogMeter.userEdit = true;
    whenModalShows<TDefault_DlgForm>([](TDefault_DlgForm& shown) {
        save(shown, QStringLiteral("meter-dialog.png"));
        const auto combos = shown.findChildren<QComboBox*>();
        for (QComboBox* combo : combos)
            if (combo->iconSize().height() > 16) {
                combo->showPopup();
                QApplication::processEvents();
                save(*combo->view()->window(), QStringLiteral("meter-dialog-types.png"));
                combo->hidePopup();
            }
        shown.reject();
    });
    dialogMeter.EditProperties();
    TDefault_Dlg::SetPresenter(nullptr);
}

// ---------------------------------------------------------------- value table

// A table of three channels (one of them text) in a run: rows added by
// falling "|Add" edges a second apart, scrolled to the last; its symbol
// plain and selected; its context menu.
namespace valuetable {

void tableSheet()
{
    ManualClock clock(QDateTime(QDate(2026, 12, 12), QTime(18, 3, 5)));
    ScopedClock scoped(clock);
    QWidget sheet;
    sheet.resize(700, 300);
    sheet.setAutoFillBackground(true);
    auto* element = new TTabelle(&sheet);
    element->setGeometry(10, 10, 330, 200);
    element->SetKanal(3);
    element->SetHeader(0, QStringLiteral("U / V"));
    element->SetHeader(1, QStringLiteral("I / mA"));
    element->SetHeader(2, QStringLiteral("Zustand"));
    element->Spaltenformate[1].Flags = TFormatOptions::Float;
    element->Spaltenformate[2].Flags = TFormatOptions::Unformatted;
    element->SetColumnWidth(0, 60);
    element->SetColumnWidth(1, 50);
    element->SetColumnWidth(2, 60);
    TBTTabelle table;
    table.SetInputCount(5);
    table.SetFPElement(element);
    {
        ComponentBench bench(table);
        bench.Start();
        for (int r = 0; r < 14; ++r) {
            bench.SetInput(0, 1.25 * r);
            bench.SetInput(1, 100.0 / (r + 1));
            bench.SetInputText(2, r % 3 ? QStringLiteral("ein") : QStringLiteral("aus"));
            bench.SetInputBool(3, true);
            bench.Step();
            bench.SetInputBool(3, false);
            bench.Step();
            clock.advanceSeconds(1);
        }
        sheet.show();
        QApplication::processEvents();
        save(sheet, QStringLiteral("table-run.png"));
        QMenu& menu = element->PopupMenu();
        menu.popup(element->mapToGlobal(QPoint(60, 60)));
        QApplication::processEvents();
        save(menu, QStringLiteral("table-menu.png"));
        menu.hide();
        table.SetFPElement(nullptr);
    }
    Sheet symbols(QSize(700, 300), 20);
    TBTTabelle plain, selected;
    plain.X = 100;
    plain.Y = 60;
    plain.LayoutPins();
    selected.X = 400;
    selected.Y = 60;
    selected.LayoutPins();
    selected.SetSelected(true);
    plain.Paint(symbols.painter);
    selected.Paint(symbols.painter);
    save(symbols.done(), QStringLiteral("table-symbol.png"));
}

} // namespace valuetable

// ---- X/Y recorder and pen plotter

// Both elements in a run, driven by their components: the X/Y recorder
// with a sine stored point by point and its marker at the inputs, the pen
// plotter with a fading Lissajous figure in changing colours, the pen
// lifted for a quarter of the way.
void xyAndPlotterSheets()
{
    TFPXY xy;
    xy.resize(320, 192);
    xy.show();
    TBTXY xyComponent;
    xyComponent.SetFPElement(&xy);
    {
        ComponentBench bench(xyComponent);
        bench.Start();
        for (int i = 0; i <= 160; ++i) {
            const double x = -8 + i * 0.1;
            bench.SetInput(0, x);
            bench.SetInput(1, 8 * std::sin(x) * std::exp(-x * x / 40));
            bench.SetInputBool(2, true);
            bench.Step();
            bench.SetInputBool(2, false);
            bench.Step();
        }
        bench.SetInput(0, 3);
        bench.SetInput(1, -6);
        bench.Step();
        bench.Tick();
        save(xy, QStringLiteral("xy-recorder.png"));
        bench.Stop();
    }
    xyComponent.SetFPElement(nullptr);

    TStiftplotter plotter;
    plotter.resize(242, 242);
    plotter.show();
    TBTStiftplotter plotterComponent;
    plotterComponent.SetFPElement(&plotter);
    {
        ComponentBench bench(plotterComponent);
        bench.SetInputBool(13, true);
        bench.Start();
        bench.SetInput(4, 1);
        bench.SetInput(5, 1);
        bench.SetInput(7, 3);
        bench.SetInput(11, 0.1);
        bench.SetInputBool(12, true);
        for (int i = 0; i <= 1200; ++i) {
            const double t = i * 0.01;
            bench.SetInput(0, 8 * std::sin(3 * t));
            bench.SetInput(1, 8 * std::sin(2 * t));
            bench.SetInputBool(6, (i / 150) % 4 != 3);
            bench.SetInput(8, 2.5 + 2.5 * std::sin(t));
            bench.SetInput(9, 2.5 + 2.5 * std::cos(t));
            bench.SetInput(10, 4);
            bench.Step();
            if (i % 10 == 0)
                bench.Tick();
        }
        save(plotter, QStringLiteral("pen-plotter.png"));
        plotter.Grid = TStiftplotter::Polar;
        plotter.Clear();
        bench.SetInput(11, 0);
        for (int i = 0; i <= 700; ++i) {
            const double t = i * 0.01;
            bench.SetInput(0, t * std::cos(3 * t));
            bench.SetInput(1, t * std::sin(3 * t));
            bench.SetInputBool(6, true);
            bench.Step();
        }
        save(plotter, QStringLiteral("pen-plotter-polar.png"));
        bench.Stop();
    }
    plotterComponent.SetFPElement(nullptr);
}

// ---------------------------------------------------------------- Y(t) recorder

// A slow clock (1 s high, 1 s low) on E1 and the count of its rising edges
// on E2, recorded at 100 ms for 30 s, then played back from the start of
// the view; in German, English and French.
void ytRecorder()
{
    const std::uint8_t saved = Language;
    const char* const names[] = {"de", "en", "fr"};
    for (int language : {0, 1, 2}) {
        Language = std::uint8_t(language);
        ManualClock clock(QDateTime(QDate(2026, 12, 12), QTime(18, 3, 5)));
        ScopedClock scoped(clock);
        TFPGraf element;
        element.resize(640, 360);
        element.Model().TimebaseIndex = 6;
        element.Model().yRangeLow = -1;
        element.Model().yRangeHigh = 8;
        element.Graf->Curves[0]->PenWidth = 1;
        element.Graf->Curves[1]->PenWidth = 1;
        element.show();
        TBTGraf component;
        component.SetAllowPlayback(true);
        component.SetFPElement(&element);
        component.SetUpElement(element);
        // E3 and E4 stay open and record nothing.
        std::deque<TBauteilPin> sources(7);
        for (int i : {0, 1, 2, 3, 6})
            component.Input(i).Source = &sources[std::size_t(i)];
        for (int i : {0, 1, 6})
            sources[std::size_t(i)].Value = 5;
        component.SimStart();
        component.StartRecording();
        element.Command(14);  // the configured y range
        int count = 0;
        bool last = false;
        for (int tick = 0; tick < 300; ++tick) {
            const bool high = (tick / 10) % 2 == 0;
            if (high && !last)
                ++count;
            last = high;
            sources[2].Value = high ? 5 : 0;
            sources[3].Value = count;
            clock.advanceMilliseconds(100);
            component.TimerTick();
        }
        save(element, QStringLiteral("yt-recorder-recording-%1.png").arg(QLatin1String(names[language])));
        component.StopRecording();
        element.Command(5);  // all samples
        component.StartPlayback();
        for (int tick = 0; tick < 120; ++tick)
            component.TimerTick();
        save(element, QStringLiteral("yt-recorder-playback-%1.png").arg(QLatin1String(names[language])));
        component.StopRecording();
        component.SetFPElement(nullptr);
    }
    Language = saved;
}

// ---------------------------------------------------------------- slide projector and media player

// A projector stepping through three pictures of other shapes, a player in
// edit mode (its dotted frame) and at run time, both symbols, the slide
// dialog.
void projectorPlayerSheet()
{
    if (qEnvironmentVariableIsEmpty("QT_MEDIA_BACKEND"))
        qputenv("QT_MEDIA_BACKEND", "ffmpeg");
    QTemporaryDir dir;
    QStringList files;
    const QSize sizes[] = {{400, 300}, {300, 400}, {200, 200}};
    const QColor colours[] = {QColor(70, 130, 180), QColor(205, 92, 92), QColor(60, 179, 113)};
    for (int i = 0; i < 3; ++i) {
        QImage picture(sizes[i], QImage::Format_RGB32);
        QPainter p(&picture);
        QLinearGradient g(0, 0, sizes[i].width(), sizes[i].height());
        g.setColorAt(0, colours[i].lighter(150));
        g.setColorAt(1, colours[i].darker(150));
        p.fillRect(picture.rect(), g);
        p.setPen(Qt::white);
        QFont font = p.font();
        font.setPixelSize(60);
        p.setFont(font);
        p.drawText(picture.rect(), Qt::AlignCenter, QStringLiteral("Dia %1").arg(i + 1));
        p.end();
        files << dir.filePath(QStringLiteral("dia%1.png").arg(i + 1));
        picture.save(files.back());
    }
    QWidget sheet;
    sheet.resize(720, 260);
    sheet.setAutoFillBackground(true);
    QPalette palette = sheet.palette();
    palette.setColor(QPalette::Window, toQColor(PanelColour));
    sheet.setPalette(palette);
    TBTProjektor component;
    for (int step = 0; step < 3; ++step) {
        auto* projector = new TProjektor(&sheet);
        projector->BevelOuter = bvLowered;
        projector->BorderWidth = 2;
        projector->setGeometry(10 + step * 180, 10, 128, 120);
        projector->SetPictures(files);
        component.SetFPElement(projector);
        ComponentBench bench(component);
        bench.Start();
        bench.SetInput(0, step + 1);
        bench.Step();
    }
    auto* empty = new TProjektor(&sheet);
    empty->userEdit = true;
    empty->setGeometry(10, 140, 128, 96);
    auto* player = new TMediPlayer(&sheet);
    player->userEdit = true;
    player->setGeometry(160, 140, 128, 96);
    auto* running = new TMediPlayer(&sheet);
    running->BevelOuter = bvRaised;
    running->setGeometry(310, 140, 128, 96);
    sheet.show();
    save(sheet, QStringLiteral("panel-projector-player.png"));

    Sheet symbols(QSize(800, 300), 12.0);
    TBTProjektor projector;
    TBTMediaPlayer media;
    projector.X = 100;
    media.X = 400;
    for (TIOBauteil* c : std::initializer_list<TIOBauteil*>{&projector, &media}) {
        c->Y = 100;
        c->SetNumber(1);
        c->LayoutPins();
        c->Paint(symbols.painter);
    }
    save(symbols.done(), QStringLiteral("projector-player-symbols.png"));

    TProjektor_Dlg dialog;
    dialog.Files = files;
    dialog.show();
    dialog.SelectRow(2);
    save(dialog, QStringLiteral("projector-dialog.png"));
}

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: screenshots <folder>\n");
        return 2;
    }
    g_folder = args[1];
    if (!QDir().mkpath(g_folder)) {
        std::fprintf(stderr, "cannot create %s\n", qPrintable(g_folder));
        return 1;
    }
    RegisterProgramClasses();
    // Pointer instrument
    meterSheets();
    symbolSheets();
    digitalForms();
    recorderChart();
    // LEDs, LED bar and luminous bar
    panelIndicators();
    clockSheets();
    // Knobs and sliders
    adjustorSheet();
    // Value table
    valuetable::tableSheet();
    // Hex selector, numeric and text inputs, keyboard field
    inputSheet();
    // Selection list and set list, joystick, thumbwheel
    listStickWheelSheet();
    // X/Y recorder and pen plotter
    xyAndPlotterSheets();
    // Y(t) recorder
    ytRecorder();
    // Slide projector and media player
    projectorPlayerSheet();
    // Oscilloscope
    scopeSheet();
    // Logic analyser
    analyserSheet();
    {
        Workbench bench;
        mainWindow(bench);
        closedLoop(bench);
        library(bench);
    }
    return g_ok ? 0 : 1;
}
