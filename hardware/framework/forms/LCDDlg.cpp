/*
 * Edits the settings of a character LCD and draws the chosen screen as the display would show it.
 * Load fills the controls from the TLCD, which the dialog uses through m_lcd until Execute ends.
 * Inserts are changed in place in the current screen, while address, type, screen number and check
 * boxes are written by Store after OK. Changes of the program, the screen or the type end in
 * Refresh, which rebuilds the program list, the preview and the insert's fields. m_filling marks
 * the times when the code itself sets controls, so that their signals are not taken for edits.
 */
#include "hardware/framework/forms/LCDDlg.h"

#include "core/Globals.h"
#include "core/Helpers.h"
#include "core/Messages.h"
#include "core/PropertyDlg.h"
#include "core/Translation.h"
#include "core/ui/WindowSupport.h"
#include "hardware/framework/forms/LCDFormatDlg.h"
#include "hardware/framework/forms/PinPortDlg.h"
#include "hardware/framework/links/LCD.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// The display's full block (code 255) as the panel shows it.
constexpr char16_t kBlock = u'\u2588';

bool showsValue(std::uint8_t kind)
{
    // Relies on the order of the kind codes: a kind placed between ikInt and ikBar counts as a
    // value. Value kinds get an input channel and the format dialog.
    return (kind >= ikInt && kind <= ikBar) || kind == ikString;
}

} // namespace

// ------------------------------------------------------------ the panel

TLCDPreview::TLCDPreview(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("LCDPreview"));
}

void TLCDPreview::Show(TLCDScreen* screen, int displayType, int selectedInsert)
{
    // The pointer is kept, not the screen's contents, so the screen must stay alive until the next
    // Show. Refresh calls Show again after each change.
    m_screen = screen;
    m_type = displayType;
    m_selected = selectedInsert;
    setFixedSize(LcdPanelSize(displayType));
    update();
}

void TLCDPreview::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QColor green(194, 253, 130);
    p.fillRect(rect(), green);
    // Without a screen the panel stays plain green.
    if (!m_screen)
        return;
    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::Monospace);
    font.setPixelSize(13);
    QFont bold = font;
    bold.setBold(true);
    p.setPen(Qt::black);
    // A margin of 4 pixels left and 2 on top around the character cells.
    // Each character clears its cell first, so a later insert covers an
    // earlier one as on the display.
    for (const TLCDGlyph& g : LcdPreviewGlyphs(*m_screen, m_type)) {
        // A glyph at X 8, Y 16 gets the cell from 12, 18 that is 8 wide and 16 high.
        const QRect cell(g.X + 4, g.Y + 2, 8, 16);
        p.fillRect(cell, green);
        p.setFont(g.Insert == m_selected ? bold : font);
        // Drawn as it is, the code 0xFF would appear as the letter ÿ.
        const QChar ch = g.Char.unicode() == 0xFF ? QChar(kBlock) : g.Char;
        p.drawText(cell, Qt::AlignCenter, QString(ch));
    }
}

// ------------------------------------------------------------ the dialog

TLCDDlg::TLCDDlg(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("LCDDlg"));

    // Port address.
    PortGroup = new QGroupBox(Lang3("Anschluß", "Port address [HEX]", "Adresse port [HEX]"), this);
    rb_LPT1 = new QRadioButton(QStringLiteral("LPT1 ($378)"), PortGroup);
    rb_LPT2 = new QRadioButton(QStringLiteral("LPT2 ($278)"), PortGroup);
    rb_User = new QRadioButton(Lang3("Selbstdefiniert:", "User defined:", "Definition:"), PortGroup);
    rb_None = new QRadioButton(Lang3("KEIN", "None", "Aucun"), PortGroup);
    ed_Address = new QLineEdit(PortGroup);
    // Up to four hex digits, optionally after "$" or "0x", as every hex row.
    ed_Address->setMaxLength(6);
    ed_Address->setFixedWidth(60);
    // The pattern also lets through a text without digits, so that the field can be emptied while
    // typing. done() holds the text against the hex rule when OK is pressed.
    ed_Address->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("(\\$|0[xX])?[0-9A-Fa-f]{0,4}")), ed_Address));
    {
        auto* l = new QGridLayout(PortGroup);
        l->addWidget(rb_LPT1, 0, 0, 1, 2);
        l->addWidget(rb_LPT2, 1, 0, 1, 2);
        l->addWidget(rb_User, 2, 0);
        l->addWidget(ed_Address, 2, 1);
        l->addWidget(rb_None, 3, 0, 1, 2);
    }
    // Store reads the address from the field and not from the buttons, so choosing a button has to
    // write its address there. The field is open for typing only with the user-defined choice.
    const auto portChosen = [this](const char* text) {
        if (m_filling)
            return;
        ed_Address->setText(QString::fromLatin1(text));
        ed_Address->setEnabled(rb_User->isChecked());
    };
    // clicked is not sent when Load checks a button by code, so the loaded address is not
    // overwritten.
    connect(rb_LPT1, &QRadioButton::clicked, this, [=] { portChosen("378"); });
    connect(rb_LPT2, &QRadioButton::clicked, this, [=] { portChosen("278"); });
    connect(rb_None, &QRadioButton::clicked, this, [=] { portChosen("0"); });
    // The address of the previous choice stays in the field as a starting point.
    connect(rb_User, &QRadioButton::clicked, this, [this] { ed_Address->setEnabled(true); });

    // Display type.
    TypeGroup = new QGroupBox(QStringLiteral("LCD"), this);
    cb_Type = new QComboBox(TypeGroup);
    for (const QString& name : DisplayTypeNames())
        cb_Type->addItem(name);
    (new QVBoxLayout(TypeGroup))->addWidget(cb_Type);
    connect(cb_Type, &QComboBox::currentIndexChanged, this, [this] { Refresh(); });

    // The preview, centred in its group.
    DisplayGroup = new QGroupBox(Lang3("Display", "Display", "Affichage"), this);
    Preview = new TLCDPreview(DisplayGroup);
    {
        auto* l = new QGridLayout(DisplayGroup);
        l->addWidget(Preview, 0, 0, Qt::AlignCenter);
        // Keeps the group at least as large as display type 10 needs, so that choosing a type with
        // a smaller panel does not shrink it below that.
        DisplayGroup->setMinimumSize(LcdPanelSize(10) + QSize(24, 40));
    }

    // Screen choice.
    ScreenGroup = new QGroupBox(Lang3("Schirmauswahl", "Schirmauswahl", "Écran choisi"), this);
    cb_Screen = new QComboBox(ScreenGroup);
    (new QVBoxLayout(ScreenGroup))->addWidget(cb_Screen);
    // A row number of the old screen means nothing in the new one. With the row at -1, Refresh
    // selects the first insert. The Refresh below is needed all the same, because setting -1 sends
    // no signal when no row was current.
    connect(cb_Screen, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_filling)
            lb_Program->setCurrentRow(-1);
        Refresh();
    });

    // The screen's program.
    ProgramGroup = new QGroupBox(Lang3("Programm", "Program", "Programme"), this);
    lb_Kinds = new QListWidget(ProgramGroup);
    // The row in this list is used as the kind code by AddInsert, so the names must come in the
    // order of the codes.
    for (const QString& name : InsertKindNames())
        lb_Kinds->addItem(name);
    lb_Kinds->setFixedWidth(80);
    btn_Add = new QPushButton(QStringLiteral(">"), ProgramGroup);
    btn_Delete = new QPushButton(QStringLiteral("<"), ProgramGroup);
    for (QPushButton* b : {btn_Add, btn_Delete}) {
        b->setFixedWidth(28);
        b->setAutoDefault(false);
    }
    lb_Program = new QListWidget(ProgramGroup);
    lb_Program->setMinimumWidth(140);
    se_Row = new QSpinBox(ProgramGroup);
    // Rows and columns count from 1 in the inserts as well; the values are passed on unchanged.
    se_Row->setRange(1, 4);
    se_Column = new QSpinBox(ProgramGroup);
    se_Column->setRange(1, 40);
    ParameterGroup = new QGroupBox(Lang3("Parameter", "Parameter", "Paramètre"), ProgramGroup);
    ParameterStack = new QStackedWidget(ParameterGroup);
    ed_Text = new QLineEdit(ParameterStack);
    ed_Text->setMaxLength(40);
    cb_Input = new QComboBox(ParameterStack);
    // The index of an entry is the channel number stored in the insert.
    for (int i = 0; i < kLcdValueInputs; ++i)
        cb_Input->addItem(Lang3("Eingang ", "Input ", "Entrée ") + QString::number(i));
    // showInsert chooses the page by number: 0 is the text, 1 the input. The order of these two
    // calls must match it.
    ParameterStack->addWidget(ed_Text);
    ParameterStack->addWidget(cb_Input);
    (new QVBoxLayout(ParameterGroup))->addWidget(ParameterStack);
    btn_Format = new QPushButton(QStringLiteral("Format..."), ProgramGroup);
    btn_Format->setAutoDefault(false);
    {
        auto* arrows = new QVBoxLayout;
        arrows->addStretch();
        arrows->addWidget(btn_Add);
        arrows->addWidget(btn_Delete);
        arrows->addStretch();
        auto* place = new QGridLayout;
        place->addWidget(new QLabel(Lang3("Zeile:", "Row", "Ligne"), ProgramGroup), 0, 0);
        place->addWidget(se_Row, 0, 1);
        place->addWidget(new QLabel(Lang3("Spalte:", "Column", "Colonne"), ProgramGroup), 1, 0);
        place->addWidget(se_Column, 1, 1);
        auto* side = new QVBoxLayout;
        side->addLayout(place);
        side->addWidget(ParameterGroup);
        side->addWidget(btn_Format);
        side->addStretch();
        auto* l = new QHBoxLayout(ProgramGroup);
        l->addWidget(lb_Kinds);
        l->addLayout(arrows);
        l->addWidget(lb_Program, 1);
        l->addLayout(side);
    }
    connect(lb_Kinds, &QListWidget::currentRowChanged, this, [this] { Refresh(); });
    connect(lb_Kinds, &QListWidget::itemDoubleClicked, this, [this] { AddInsert(); });
    connect(btn_Add, &QPushButton::clicked, this, [this] { AddInsert(); });
    connect(btn_Delete, &QPushButton::clicked, this, [this] { DeleteInsert(); });
    connect(lb_Program, &QListWidget::currentRowChanged, this, [this] {
        if (!m_filling)
            Refresh();
    });
    connect(lb_Program, &QListWidget::itemDoubleClicked, this, [this] { EditFormat(); });
    connect(btn_Format, &QPushButton::clicked, this, [this] { EditFormat(); });
    // Wraps a change of one field into a slot: it does nothing while the code fills the controls
    // or when no insert is selected, otherwise it applies the change to the selected insert and
    // redraws.
    const auto edited = [this](auto apply) {
        return [this, apply] {
            if (m_filling)
                return;
            if (TInsert* in = SelectedInsert()) {
                apply(*in);
                Refresh();
            }
        };
    };
    connect(se_Row, &QSpinBox::valueChanged, this, edited([this](TInsert& in) { in.Row = se_Row->value(); }));
    connect(se_Column, &QSpinBox::valueChanged, this,
            edited([this](TInsert& in) { in.Column = se_Column->value(); }));
    // textEdited comes from typing only, not from the setText in showInsert.
    connect(ed_Text, &QLineEdit::textEdited, this, edited([this](TInsert& in) { in.Text = ed_Text->text(); }));
    connect(cb_Input, &QComboBox::currentIndexChanged, this,
            edited([this](TInsert& in) { in.Channel = std::max(0, cb_Input->currentIndex()); }));

    cb_ClearOnStop = new QCheckBox(
        Lang3("Anzeige bei Stop löschen", "Clear display on stop", "Affichage clair sur l´arrêt"), this);
    cb_RuntimeEdit = new QCheckBox(Translate(QStringLiteral("Zur Laufzeit einstellbar")), this);
    cb_RuntimeEdit->setObjectName(QStringLiteral("cb_RuntimeEdit"));
    cb_RuntimeEdit->hide();

    btn_Expand = new QPushButton(Lang3("erweitert >>>", "&Pin information >>>", "&Information broche >>>"), this);
    btn_Expand->setAutoDefault(false);
    connect(btn_Expand, &QPushButton::clicked, this, [this] { SetUnfolded(!Unfolded()); });
    PinEdit1 = new TPinEditView(this);
    PinEdit1->setObjectName(QStringLiteral("PinEdit1"));
    PinEdit1->setFixedWidth(210);
    PinEdit1->hide();
    // Unfolded, the pin editor is as wide as the names it shows need.
    connect(PinEdit1, &TPinEditView::Refreshed, this, [this] {
        if (Unfolded())
            SetUnfolded(true);
    });

    // Creates both buttons, so it has to run before they are added to the layout below.
    MakeOkCancel(*this, OKBtn, CancelBtn);

    FormatDlg = new TLCDFormatDLG(this);

    auto* left = new QVBoxLayout;
    left->addWidget(PortGroup);
    left->addWidget(TypeGroup);
    left->addWidget(ScreenGroup);
    left->addStretch();
    auto* right = new QVBoxLayout;
    right->addWidget(DisplayGroup);
    right->addWidget(ProgramGroup, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cb_ClearOnStop);
    buttons->addWidget(cb_RuntimeEdit);
    buttons->addStretch();
    buttons->addWidget(btn_Expand);
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    auto* grid = new QGridLayout(this);
    grid->addLayout(left, 0, 0);
    grid->addLayout(right, 0, 1);
    grid->addWidget(PinEdit1, 0, 2);
    grid->addLayout(buttons, 1, 0, 1, 3);
    // The window always takes the size its layout asks for, so it grows and shrinks as the pin
    // editor is shown or hidden.
    grid->setSizeConstraint(QLayout::SetFixedSize);
}

TLCDDlg::~TLCDDlg()
{
    // m_pinEdit is destroyed before the child widgets are, so the view must let go of it first.
    PinEdit1->SetEditor(nullptr);
}

void TLCDDlg::SetUnfolded(bool unfolded)
{
    // Beside the pin editor: the dialog's other columns, its margins and the
    // spacing before the editor.
    auto* grid = static_cast<QGridLayout*>(layout());
    const int columns = grid->totalSizeHint().width();
    // Gives the same figure in both states. With a spacing of 6, a folded dialog of 600 gives 606;
    // unfolded with an editor 210 wide the layout asks for 816, and 816 - 210 is 606 again.
    const int others = PinEdit1->isHidden() ? columns + std::max(0, grid->horizontalSpacing())
                                            : columns - PinEdit1->width();
    PinEdit1->setFixedWidth(PinEdit1->FittingWidth(*this, others));
    PinEdit1->setVisible(unfolded);
    // Lays the dialog out at once, so that KeepOnScreen works with the new size.
    grid->activate();
    KeepOnScreen(*this);
}

bool TLCDDlg::Unfolded() const
{
    // Asks isHidden and not isVisible, because before the dialog is on the screen isVisible is
    // false even for an editor that has been unfolded.
    return !PinEdit1->isHidden();
}

// Null when no LCD is loaded or no valid screen is chosen. The pointer leads into the Screens
// vector and is good only as long as that vector is not changed.
TLCDScreen* TLCDDlg::currentScreen()
{
    if (!m_lcd)
        return nullptr;
    const int n = cb_Screen->currentIndex();
    auto& screens = m_lcd->Settings.Screens;
    return n >= 0 && n < int(screens.size()) ? &screens[size_t(n)] : nullptr;
}

// Row i of the program list is insert i of the screen. Adding or erasing inserts can make the
// pointer invalid, so callers fetch it anew instead of keeping it.
TInsert* TLCDDlg::SelectedInsert()
{
    TLCDScreen* screen = currentScreen();
    const int row = lb_Program->currentRow();
    return screen && row >= 0 && row < int(screen->Inserts.size()) ? &screen->Inserts[size_t(row)] : nullptr;
}

void TLCDDlg::Load(TLCD& lcd)
{
    m_lcd = &lcd;
    // The lists and boxes are filled step by step; a Refresh in between would work on a mixture of
    // old and new contents.
    m_filling = true;
    setWindowTitle(lcd.Name);
    const TLCDSettings& s = lcd.Settings;
    switch (s.BaseAddress) {
    case 0x378: rb_LPT1->setChecked(true); break;
    case 0x278: rb_LPT2->setChecked(true); break;
    case 0: rb_None->setChecked(true); break;
    default: rb_User->setChecked(true); break;
    }
    // At least three digits in capitals: 0x3BC becomes "3BC" and 0x60 becomes "060". Zero is a
    // plain "0", as the button for no port writes it.
    ed_Address->setText(s.BaseAddress == 0 ? QStringLiteral("0")
                                           : QStringLiteral("%1").arg(s.BaseAddress, 3, 16, QLatin1Char('0')).toUpper());
    ed_Address->setEnabled(rb_User->isChecked());
    // A type beyond the known ones leaves the box without a choice, which Store writes as type 0.
    cb_Type->setCurrentIndex(s.DisplayType < kLcdDisplayTypes ? s.DisplayType : -1);
    cb_Screen->clear();
    // Screen 10 is listed with its number in both notations, as "Screen 10 ($0A)" in English.
    for (int n = 0; n < int(s.Screens.size()); ++n)
        cb_Screen->addItem(Lang3("Schirm ", "Screen ", "Écran ") + QString::number(n) + QStringLiteral(" ($") +
                           QStringLiteral("%1").arg(n, 2, 16, QLatin1Char('0')).toUpper() + QLatin1Char(')'));
    // A stored number that no longer fits the list falls back to the first screen.
    cb_Screen->setCurrentIndex(s.DialogScreen >= 0 && s.DialogScreen < cb_Screen->count() ? s.DialogScreen : 0);
    cb_ClearOnStop->setChecked(s.ClearOnStop);
    cb_RuntimeEdit->setVisible(lcd.RuntimeEditVisible);
    cb_RuntimeEdit->setChecked(lcd.RuntimeEditChecked);
    lb_Kinds->setCurrentRow(-1);
    lb_Program->setCurrentRow(-1);
    m_pinEdit.SetPortliste(lcd.SubPorts);
    PinEdit1->SetEditor(&m_pinEdit);
    m_filling = false;
    SetUnfolded(false);
    // Must follow the release of m_filling, because Refresh returns at once while it is set.
    Refresh();
}

void TLCDDlg::Store()
{
    if (!m_lcd)
        return;
    TLCDSettings& s = m_lcd->Settings;
    // Holds for the fixed ports too, as their buttons put the address into the field.
    s.BaseAddress = DialogHexWord(ed_Address->text());
    s.DisplayType = std::uint8_t(std::max(0, cb_Type->currentIndex()));
    s.DialogScreen = std::max(0, cb_Screen->currentIndex());
    s.ClearOnStop = cb_ClearOnStop->isChecked();
    m_lcd->RuntimeEditChecked = cb_RuntimeEdit->isChecked();
}

void TLCDDlg::done(int result)
{
    // Tested only for OK with a user-defined address; Cancel gets through with any text. Returning
    // without QDialog::done keeps the dialog open with the field focused.
    if (result == Accepted && rb_User->isChecked() && !FollowsRule(TextRule::Hex, ed_Address->text())) {
        showMessage(RefusalMessage(TextRule::Hex, ed_Address->text()), Msg::Icon::Warning, Msg::OkOnly,
                    windowTitle());
        ed_Address->setFocus(Qt::OtherFocusReason);
        return;
    }
    QDialog::done(result);
}

int TLCDDlg::Execute(TLCD& lcd)
{
    Load(lcd);
    const int result = ExecOverActiveWindow(*this, [this] { return exec(); });
    if (result == mrOk) {
        // Has to happen before the pin editor is detached below.
        m_pinEdit.StoreDescriptions();
        Store();
    }
    // The view gives up the editor first, then the editor its port list, and last the dialog its
    // LCD, so none of them points at the caller's object after the return.
    PinEdit1->SetEditor(nullptr);
    m_pinEdit.Detach();
    m_lcd = nullptr;
    return result == mrOk ? mrOk : mrCancel;
}

void TLCDDlg::AddInsert()
{
    TLCDScreen* screen = currentScreen();
    const int kind = lb_Kinds->currentRow();
    if (!screen || kind < 0)
        return;
    TInsert in;
    in.Kind = std::uint8_t(kind);
    screen->Inserts.push_back(in);
    // Selecting the new row must not start a Refresh yet. The empty line only holds the place, so
    // that Refresh finds the new insert as the current row and writes its caption.
    m_filling = true;
    lb_Program->addItem(QString());
    lb_Program->setCurrentRow(int(screen->Inserts.size()) - 1);
    m_filling = false;
    Refresh();
}

void TLCDDlg::DeleteInsert()
{
    TLCDScreen* screen = currentScreen();
    const int row = lb_Program->currentRow();
    if (!screen || row < 0 || row >= int(screen->Inserts.size()))
        return;
    screen->Inserts.erase(screen->Inserts.begin() + row);
    m_filling = true;
    // takeItem hands the item over to the caller, who must delete it.
    delete lb_Program->takeItem(row);
    // Moves to the insert before: after deleting row 2 it is row 1, after row 0 the new row 0.
    // When nothing is left, Refresh settles on no selection.
    lb_Program->setCurrentRow(std::max(row - 1, 0));
    m_filling = false;
    Refresh();
}

void TLCDDlg::EditFormat()
{
    TInsert* in = SelectedInsert();
    // A double click in the program list arrives for every kind of insert, also while the format
    // button is disabled.
    if (!in || !showsValue(in->Kind))
        return;
    FormatDlg->Execute(*in, cb_Type->currentIndex());
    Refresh();
}

void TLCDDlg::Refresh()
{
    if (m_filling)
        return;
    m_filling = true;
    btn_Add->setEnabled(lb_Kinds->currentRow() >= 0);
    TLCDScreen* screen = currentScreen();
    // Read before clear(), which loses the current row.
    int row = lb_Program->currentRow();
    lb_Program->clear();
    if (screen) {
        for (const TInsert& in : screen->Inserts)
            lb_Program->addItem(InsertCaption(in));
        // A row that does not fit the screen becomes the first insert, or -1 for an empty program.
        if (row < 0 || row >= int(screen->Inserts.size()))
            row = screen->Inserts.empty() ? -1 : 0;
        lb_Program->setCurrentRow(row);
    }
    Preview->Show(screen, cb_Type->currentIndex(), row);
    showInsert();
    m_filling = false;
}

// Runs inside Refresh while m_filling is set, so filling the fields does not write back into the
// insert. A row or channel outside a control's range is therefore shown limited but stays stored
// as it was.
void TLCDDlg::showInsert()
{
    const TInsert* in = SelectedInsert();
    btn_Delete->setEnabled(in != nullptr);
    se_Row->setEnabled(in != nullptr);
    se_Column->setEnabled(in != nullptr);
    const bool value = in && showsValue(in->Kind);
    btn_Format->setEnabled(value);
    ParameterGroup->setEnabled(in && (in->Kind == ikText || value));
    if (!in)
        return;
    se_Row->setValue(in->Row);
    se_Column->setValue(in->Column);
    ParameterStack->setCurrentIndex(value ? 1 : 0);
    ParameterStack->setVisible(in->Kind == ikText || value);
    // Setting the same text again would move the cursor to the end, which would disturb typing in
    // the middle of it, since each key press leads here through Refresh.
    if (in->Kind == ikText && ed_Text->text() != in->Text)
        ed_Text->setText(in->Text);
    cb_Input->setCurrentIndex(std::clamp(in->Channel, 0, kLcdValueInputs - 1));
}
