// TForm1: the board area. The commands of the Edit menu, the tool bar and
// the component popup act on the board shown in the current tab.
//
// The board (TPlatine and its widget) is built by the circuit core beside
// the main window; until it is placed in PlatineScrollbox there is no board
// shown, the board commands stay unavailable and these handlers find
// nothing to act on.

#include "workbench/Main.h"

#include <QAction>
#include <QToolButton>

void TForm1::createRootBoard()
{
    for (QAction* a : {Ausschneiden1, Kopieren1, Einfgen1, Duplizieren1, Allesauswhlen1, Aufrumen1, Lschen1,
                       Nachvornesetzen1, Nachhintensetzen1, Raster, ToolButton6, ToolButton7, ToolButton8, ToolButton12,
                       ToolButton9, ToolButton15, SB_Raster, tb_ZoomPlus, tb_ZoomMinus, tb_ZoomAll, tb_ZoomObjects,
                       tb_ZoomMarked})
        SetCommandAvailable(a, false);
    for (QToolButton* b : {StandardBtn, LineBtn, ZoomBtn, SB_Status})
        b->setEnabled(false);
}

bool TForm1::boardHasObjects() const
{
    return false;
}

bool TForm1::boardHasSelection() const
{
    return false;
}

bool TForm1::boardCanPaste() const
{
    return false;
}

void TForm1::boardWheel(int, QPoint)
{
}

int TForm1::selectedComponentHelpContext() const
{
    return -1;
}

void TForm1::Lschen1Click() {}
void TForm1::EigenschaftenClick() {}
void TForm1::TauschenClick() {}
void TForm1::NachVornClick() {}
void TForm1::NachHintenClick() {}
void TForm1::Kopieren1Click() {}
void TForm1::Ausschneiden1Click() {}
void TForm1::Einfgen1Click() {}
void TForm1::Duplizieren1Click() {}
void TForm1::Allesauswhlen1Click() {}
void TForm1::Aufrumen1Click() {}
void TForm1::Bearbeiten2Click() {}
void TForm1::SB_TextClick() {}
void TForm1::SpeedBtnClick(int) {}
void TForm1::SB_RasterClick() {}
void TForm1::SB_StatusClick() {}
void TForm1::ZoomPlusClick() {}
void TForm1::ZoomMinusClick() {}
void TForm1::ZoomAllClick() {}
void TForm1::ZoomObjectsClick() {}
void TForm1::ZoomMarkedClick() {}
void TForm1::Hilfe2Click() {}
void TForm1::BoardPopupRequest() {}
void TForm1::UpdateTools() {}
void TForm1::Button1Click() {}
