/*
 * Builds the switch's properties dialog and carries settings between a TSchalter and its controls.
 * Load copies the element into the controls and the previews, and Apply writes the hint, the
 * default state and the settings of the chosen representation back. TSchalter::EditProperties runs
 * the two around exec(), so a cancelled dialog changes none of these. In between, the controls'
 * signals act on preview objects, and a timer flips PreviewPhase to show the on and off looks in
 * turn. Hotkeys take another way: EditHotkeys hands the element's own hotkeys to a second dialog,
 * apart from Apply.
 */
#include "frontpanel/dialogs/FP_SchalterDlg.h"

#include "core/Globals.h"
#include "core/Messages.h"
#include "core/PropertyDlg.h"
#include "core/Translation.h"
#include "core/ui/ColorChooser.h"
#include "core/ui/WindowSupport.h"
#include "frontpanel/elements/lights/FP_Lampe.h"
#include "frontpanel/elements/switches/FP_Schalter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFontComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The dialog's help page.
constexpr int kSwitchDlgHelpContext = 17900;

// The lamp shapes in the order of the "Form" list.
constexpr TLedClass kFormShapes[] = {ialcRect, ialcRound, ialcHalfCircle, ialcTriangle, ialcTrapezium, ialcRomb};


// The button comes without a colour; setSwatch gives it one and swatch reads it back.
QToolButton* swatchButton(QWidget* parent)
{
    auto* b = new QToolButton(parent);
    b->setFixedSize(36, 20);
    b->setAutoRaise(false);
    return b;
}

// Checkable, so the button itself holds the state of its style; applyFontControls and Load work
// with isChecked and setChecked.
QToolButton* styleButton(const QString& text, int tag, QWidget* parent)
{
    auto* b = new QToolButton(parent);
    b->setText(text);
    b->setCheckable(true);
    b->setFixedSize(22, 22);
    b->setProperty("Tag", tag);
    return b;
}

// The sunken preview panel with its picture.
QFrame* previewPanel(QWidget* parent, QLabel*& image)
{
    auto* panel = new QFrame(parent);
    panel->setFixedSize(137, 129);
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    // The label is in no layout: refreshStock and refreshUser place it by hand in the 137 x 129
    // panel. With scaled contents the pixmap fills whatever size they give the label, which is how
    // a picture gets shown smaller than it is.
    image = new QLabel(panel);
    image->setScaledContents(true);
    return panel;
}

// The two turn buttons (back, forward) in a row.
QHBoxLayout* turnButtons(QWidget* parent, QToolButton*& back, QToolButton*& forward)
{
    back = new QToolButton(parent);
    back->setText(QStringLiteral("↶"));
    forward = new QToolButton(parent);
    forward->setText(QStringLiteral("↷"));
    auto* row = new QHBoxLayout;
    row->addWidget(back);
    row->addWidget(forward);
    return row;
}

} // namespace

// Builds all four representation groups at once and leaves them hidden. Lists are filled before
// their signals are connected, so filling them starts no redraw while later widgets don't exist
// yet. Until Load or a change of the list calls ShowRepresentation, no group shows and the timer
// stands still.
TSchalterDlg::TSchalterDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(Lang3("Schalter / Taster", "Switch / Push button", "Interrupteur / Bouton-poussoir"));
    SetFixedSizeHoldingLayout(*this, QSize(375, 394));
    InstallContextHelp(*this, [] { return kSwitchDlgHelpContext; });
    auto* main = new QVBoxLayout(this);
    main->setContentsMargins(8, 8, 8, 8);
    main->setSpacing(6);

    auto* top = new QHBoxLayout;
    auto* group1 = new QGroupBox(Lang3("Darstellung", "Representation", "Représentation"), this);
    auto* g1 = new QVBoxLayout(group1);
    TypCombo = new QComboBox(group1);
    // The position in this list is the representation itself: it is compared with dsStock, dsFace,
    // dsUser and dsLamp, and Load sets it from Darstellung(). A new entry or another order must
    // match those values.
    TypCombo->addItems({Lang3("Schalter / Taster", "Switch / Push button", "Interrupteur / Bouton-poussoir"),
                        Lang3("Schaltfläche", "Active area", "Zone active"),
                        Lang3("Benutzerdefinierte Bitmap", "User-defined bitmap", "Avec image personnalisée"),
                        Lang3("Plastiklampenschalter", "Plastic lamp switch", "Interrupteur avec lampe plastique")});
    g1->addWidget(TypCombo);
    top->addWidget(group1, 1);
    DefaultBox = new QGroupBox(QStringLiteral("Default"), this);
    auto* gd = new QHBoxLayout(DefaultBox);
    RB_DefOn = new QRadioButton(QStringLiteral("O&N"), DefaultBox);
    RB_DefOff = new QRadioButton(QStringLiteral("O&FF"), DefaultBox);
    RB_DefOff->setChecked(true);
    gd->addWidget(RB_DefOn);
    gd->addWidget(RB_DefOff);
    top->addWidget(DefaultBox);
    main->addLayout(top);

    // Representation 0: the stock pictures.
    GB_Bitmap = new QGroupBox(Lang3("Eigenschaften", "Properties", "Propriétés"), this);
    {
        auto* l = new QGridLayout(GB_Bitmap);
        Typ = new QComboBox(GB_Bitmap);
        // The index is cast straight to TSchalterTyp, so the names have to come in the order of
        // that enumeration. The colour list below depends on TFarbe in the same way.
        Typ->addItems(SwitchTypeNames());
        Typ->setMaxVisibleItems(11);
        Farbe = new QComboBox(GB_Bitmap);
        Farbe->addItems(SwitchColourNames());
        QFrame* panel = previewPanel(GB_Bitmap, Image1);
        QHBoxLayout* turns = turnButtons(GB_Bitmap, BitBtn1, BitBtn2);
        turns->addStretch();
        l->addWidget(Typ, 0, 0);
        l->addWidget(Farbe, 1, 0);
        l->addLayout(turns, 2, 0);
        l->setRowStretch(3, 1);
        l->addWidget(panel, 0, 1, 4, 1);
        connect(Typ, &QComboBox::currentIndexChanged, this, [this] { refreshStock(); });
        connect(Farbe, &QComboBox::currentIndexChanged, this, [this] { refreshStock(); });
        connect(BitBtn1, &QToolButton::clicked, this, [this] { TurnStock(-1); });
        connect(BitBtn2, &QToolButton::clicked, this, [this] { TurnStock(1); });
    }

    // Representation 1: the button face.
    GB_Button = new QGroupBox(this);
    {
        auto* l = new QGridLayout(GB_Button);
        auto* group3 = new QGroupBox(Lang3("Beschriftung", "Inscription", "Inscription"), GB_Button);
        auto* g3 = new QGridLayout(group3);
        Text = new QLineEdit(group3);
        cbFontName = new QFontComboBox(group3);
        cbFontSize = new QComboBox(group3);
        // Sizes outside the list can be typed. While the text is no positive whole number,
        // applyFontControls keeps the size the preview had.
        cbFontSize->setEditable(true);
        for (int size : {6, 7, 8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72})
            cbFontSize->addItem(QString::number(size));
        BoldBtn = styleButton(QStringLiteral("B"), 1, group3);
        ItalicBtn = styleButton(QStringLiteral("I"), 2, group3);
        UnderlineBtn = styleButton(QStringLiteral("U"), 3, group3);
        StrikeoutBtn = styleButton(QStringLiteral("S"), 4, group3);
        cbFontFX = new QComboBox(group3);
        cbFontFX->addItems({Translate("Kein"), Translate("Erhöhung"), Translate("Vertiefung")});
        FontColShape = swatchButton(group3);
        auto* styles = new QHBoxLayout;
        for (QToolButton* b : {BoldBtn, ItalicBtn, UnderlineBtn, StrikeoutBtn})
            styles->addWidget(b);
        styles->addWidget(cbFontFX);
        styles->addWidget(FontColShape);
        g3->addWidget(Text, 0, 0, 1, 2);
        g3->addWidget(cbFontName, 1, 0);
        g3->addWidget(cbFontSize, 1, 1);
        g3->addLayout(styles, 2, 0, 1, 2);
        auto* group2 = new QGroupBox(Lang3("Farbverlauf", "Colour", "Couleur"), GB_Button);
        auto* g2 = new QHBoxLayout(group2);
        VonColShape = swatchButton(group2);
        cbVerlauf = new QComboBox(group2);
        // Index 1 means vertical and any other index horizontal, here and in Load and Apply.
        cbVerlauf->addItems({Translate("Horizontal"), Translate("Vertikal")});
        bisColShape = swatchButton(group2);
        g2->addWidget(VonColShape);
        g2->addWidget(cbVerlauf, 1);
        g2->addWidget(bisColShape);
        auto* group5 = new QGroupBox(Lang3("Vorschau", "Preview", "Vue préliminaire"), GB_Button);
        auto* g5 = new QHBoxLayout(group5);
        GradBtn1 = new TGradBtn(group5);
        GradBtn1->setFixedSize(109, 41);
        GradBtn1->ShowFocus = false;
        g5->addWidget(GradBtn1, 0, Qt::AlignCenter);
        l->addWidget(group3, 0, 0, 1, 2);
        l->addWidget(group2, 1, 0);
        l->addWidget(group5, 1, 1);
        // The caption follows the typing in the preview button; the element gets it in Apply.
        connect(Text, &QLineEdit::textChanged, GradBtn1, &TGradBtn::SetCaption);
        // Connects a swatch to the colour chooser, which opens with the swatch's present colour.
        // The swatch is set before apply runs because applyFontControls reads the colour from the
        // swatch and not from its argument. The inner lambda holds b and apply by value, as it
        // outlives this scope.
        auto pick = [this](QToolButton* b, auto apply) {
            connect(b, &QToolButton::clicked, this, [this, b, apply] {
                const TColor c = ChooseColor(swatch(b), this);
                setSwatch(b, c);
                apply(c);
            });
        };
        // The start colour serves as the text's highlight colour too, and the end colour below as
        // its shadow colour. Load and Apply keep the same pairs, so change them together.
        pick(VonColShape, [this](TColor c) {
            GradBtn1->SetBeginColor(c);
            GradBtn1->SetTxtHiliteClr(c);
        });
        pick(bisColShape, [this](TColor c) {
            GradBtn1->SetEndColor(c);
            GradBtn1->SetTxtShadowClr(c);
        });
        pick(FontColShape, [this](TColor) { applyFontControls(); });
        connect(cbVerlauf, &QComboBox::currentIndexChanged, this,
                [this](int i) { GradBtn1->SetGradientStyle(i == 1 ? gsVertical : gsHorizontal); });
        // The clamp turns -1, the index of a list without a selection, into text style 0.
        connect(cbFontFX, &QComboBox::currentIndexChanged, this,
                [this](int i) { GradBtn1->SetTextStyle(TTextStyle(std::clamp(i, 0, 2))); });
        connect(cbFontName, &QFontComboBox::currentFontChanged, this, [this] { applyFontControls(); });
        connect(cbFontSize, &QComboBox::currentTextChanged, this, [this] { applyFontControls(); });
        // The toggled signal also comes when Load calls setChecked, so the preview follows loaded
        // styles as well as clicks.
        for (QToolButton* b : {BoldBtn, ItalicBtn, UnderlineBtn, StrikeoutBtn})
            connect(b, &QToolButton::toggled, this, [this] { applyFontControls(); });
    }

    // Representation 2: the user's pictures.
    GB_Btmap3 = new QGroupBox(this);
    {
        auto* l = new QGridLayout(GB_Btmap3);
        BitBtn3 = new QPushButton(Lang3("Bitmap für &ausgeschalteten Zustand laden...", "Load bitmap for OFF status",
                                        "Charger image pour état OFF"),
                                  GB_Btmap3);
        BitBtn4 = new QPushButton(Lang3("Bitmap für &eingeschalteten Zustand laden...", "Load bitmap for ON status",
                                        "Charger image pour état ON"),
                                  GB_Btmap3);
        QFrame* panel = previewPanel(GB_Btmap3, Image2);
        cb_Transparent = new QCheckBox(QStringLiteral("&transparent"), GB_Btmap3);
        QHBoxLayout* turns = turnButtons(GB_Btmap3, BitBtn5, BitBtn6);
        turns->addWidget(cb_Transparent);
        turns->addStretch();
        l->addWidget(BitBtn3, 0, 0);
        l->addWidget(BitBtn4, 1, 0);
        l->addLayout(turns, 2, 0);
        l->setRowStretch(3, 1);
        l->addWidget(panel, 0, 1, 4, 1);
        // An empty path means that the file dialog was cancelled; the present picture then stays.
        // The connections below copy this lambda, since the local one ends with the constructor.
        auto load = [this](bool on) {
            const QString path = QFileDialog::getOpenFileName(this, QString(), QString(),
                                                              QStringLiteral("Bitmaps (*.bmp)"));
            if (!path.isEmpty())
                LoadUserPicture(on, path);
        };
        connect(BitBtn3, &QPushButton::clicked, this, [load] { load(false); });
        connect(BitBtn4, &QPushButton::clicked, this, [load] { load(true); });
        connect(BitBtn5, &QToolButton::clicked, this, [this] { TurnUser(-1); });
        connect(BitBtn6, &QToolButton::clicked, this, [this] { TurnUser(1); });
        connect(cb_Transparent, &QCheckBox::toggled, this, [this] { refreshUser(); });
    }

    // Representation 3: the plastic lamp.
    GB_Plastik = new QGroupBox(this);
    {
        auto* l = new QHBoxLayout(GB_Plastik);
        auto* group7 = new QGroupBox(QStringLiteral("Design"), GB_Plastik);
        auto* g7 = new QGridLayout(group7);
        PlastikColShape = swatchButton(group7);
        CB_Form = new QComboBox(group7);
        CB_Form->addItems(
            {Lang3("Rechteck", "Rectangle", "Rectangle"), Lang3("Kreis", "Circle", "Cercle"),
             Lang3("Halbkreis", "Semicircle", "Demi-cercle"), Lang3("Dreieck", "Triangle", "Triangle"),
             Lang3("Trapez", "Trapezium", "Trapèze"), Lang3("Raute", "Rhomb", "Losange")});
        cbWinkel = new QComboBox(group7);
        cbWinkel->addItems({QStringLiteral("0°"), QStringLiteral("90°"), QStringLiteral("180°"), QStringLiteral("270°")});
        SE_Rand = new QSpinBox(group7);
        // The range also limits what Load can show. The value is set before the signal is
        // connected, at a point where Lampe isn't created yet.
        SE_Rand->setRange(0, 8);
        SE_Rand->setValue(2);
        g7->addWidget(new QLabel(Lang3("Farbe:", "Colour:", "Couleur:"), group7), 0, 0);
        g7->addWidget(PlastikColShape, 0, 1);
        g7->addWidget(new QLabel(Lang3("Form:", "Shape:", "Forme:"), group7), 1, 0);
        g7->addWidget(CB_Form, 1, 1);
        g7->addWidget(new QLabel(Lang3("Winkel:", "Angle:", "Angle:"), group7), 2, 0);
        g7->addWidget(cbWinkel, 2, 1);
        g7->addWidget(new QLabel(Lang3("Randstärke:", "Borderwidth:", "Bordure:"), group7), 3, 0);
        g7->addWidget(SE_Rand, 3, 1);
        auto* group8 = new QGroupBox(Lang3("Vorschau", "Preview", "Vue préliminaire"), GB_Plastik);
        auto* g8 = new QVBoxLayout(group8);
        Lampe = new TLampFace(group8);
        Lampe->setFixedSize(95, 61);
        Lampe->SetLedOn(true);
        Lampe->SetOuterBorderStyle(iablsUp);
        g8->addWidget(Lampe, 0, Qt::AlignCenter);
        l->addWidget(group7, 1);
        l->addWidget(group8);
        connect(PlastikColShape, &QToolButton::clicked, this, [this] {
            // The chooser starts from the preview lamp's colour, and the result goes to both
            // swatch and lamp. Apply reads the lamp, so the swatch alone would not be enough.
            const TColor c = ChooseColor(Lampe->LedPlasticColor(), this);
            setSwatch(PlastikColShape, c);
            Lampe->SetLedPlasticColor(c);
        });
        connect(CB_Form, &QComboBox::currentIndexChanged, this, [this](int i) {
            // Load can leave the list without a selection when the lamp's shape isn't in it. The
            // handler then gets -1 and must keep the shape Lampe already has.
            if (i >= 0 && i < 6)
                Lampe->SetLedClass(kFormShapes[i]);
        });
        connect(cbWinkel, &QComboBox::currentIndexChanged, this, [this](int i) {
            // Angles count in tenths of a degree: index 1, shown as 90°, gives 900, and index 3
            // gives 2700. An index of -1 leaves the angle alone, so an angle outside the list
            // survives loading.
            if (i >= 0)
                Lampe->SetAngle(i * 900);
        });
        connect(SE_Rand, &QSpinBox::valueChanged, this, [this](int v) {
            Lampe->SetOuterBorderDepth(v);
            Lampe->setFixedSize(95, 60);
        });
    }
    // The four groups share the same space in the window. A hidden widget takes no room in a
    // layout, and ShowRepresentation shows at most one of them.
    for (QGroupBox* g : {GB_Bitmap, GB_Button, GB_Btmap3, GB_Plastik}) {
        g->hide();
        main->addWidget(g, 1);
    }

    GB_Hint = new QGroupBox(Lang3("Hinweistext", "Hint", "Commentaire"), this);
    auto* gh = new QHBoxLayout(GB_Hint);
    HintEdit = new QLineEdit(GB_Hint);
    gh->addWidget(HintEdit);
    main->addWidget(GB_Hint);
    // This box is in no layout and stays hidden. It carries LaufzeitEinstellbar from Load to
    // Apply, so that OK writes back the value that was read.
    cb_Editierbar = new QCheckBox(Lang3("Eigenschaften zur Laufzeit einstellbar", "&Editable at run-time",
                                        "&Modifiable en mode-RUN"),
                                  this);
    cb_Editierbar->hide();

    auto* buttons = new QHBoxLayout;
    HotBtn = new QPushButton(Lang3("&Hotkeys...", "&Hotkeys...", "&Raccourcis..."), this);
    Button1 = new QPushButton(QStringLiteral("&OK"), this);
    Button1->setDefault(true);
    Button2 = new QPushButton(Lang3("A&bbrechen", "&Cancel", "&Annuler"), this);
    buttons->addWidget(HotBtn);
    buttons->addStretch();
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    main->addLayout(buttons);
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    connect(HotBtn, &QPushButton::clicked, this, [this] { EditHotkeys(); });
    // Connected after the list has been filled and the groups exist, because ShowRepresentation
    // touches all of them.
    connect(TypCombo, &QComboBox::currentIndexChanged, this, [this](int i) { ShowRepresentation(i); });

    // A tick comes once a second, so a full on and off cycle takes two.
    VorschauTimer.setInterval(1000);
    connect(&VorschauTimer, &QTimer::timeout, this, [this] { Blink(); });
}

TSchalterDlg::~TSchalterDlg() = default;

// Keeps the exact TColor in the "Colour" property and uses the style sheet just for display. No
// signal is sent, so a caller that wants the preview to follow must update it itself.
void TSchalterDlg::setSwatch(QToolButton* b, TColor colour)
{
    b->setProperty("Colour", uint(colour));
    b->setStyleSheet(QStringLiteral("background-color: %1; border: 1px solid #555;").arg(toQColor(colour).name()));
}

TColor TSchalterDlg::swatch(const QToolButton* b) const
{
    // A button that setSwatch hasn't coloured yet has no such property and reads as 0.
    return TColor(b->property("Colour").toUInt());
}

// Starts from the preview's present font and replaces what the controls cover, so other fields of
// the TFont keep their values. Load and the signals of the font controls both end up here.
void TSchalterDlg::applyFontControls()
{
    TFont font = GradBtn1->Font();
    font.Name = cbFontName->currentFont().family();
    bool ok = false;
    const int size = cbFontSize->currentText().toInt(&ok);
    if (ok && size > 0) {
        font.Size = size;
        // Turns points into pixels at 96 dpi, with 36 added to round to the nearest pixel; the
        // height is stored negative. Size 10 gives -(960 + 36) / 72 = -13, and size 8 gives -(768
        // + 36) / 72 = -11.
        font.Height = -(size * 96 + 36) / 72;
    }
    font.Style = 0;
    // The place in this array decides the style bit: bold 1, italic 2, underline 4, strikeout 8.
    // Bold with underline gives 1 | 4 = 5. Load tests the same field with TFont's flags, so order
    // and flags have to agree.
    const QToolButton* bits[] = {BoldBtn, ItalicBtn, UnderlineBtn, StrikeoutBtn};
    for (int i = 0; i < 4; ++i)
        if (bits[i]->isChecked())
            font.Style |= std::uint8_t(1 << i);
    font.Color = swatch(FontColShape);
    GradBtn1->SetFont(font);
}

// Runs from the list's signal and also directly from Load, so it must bear being called twice with
// the same index.
void TSchalterDlg::ShowRepresentation(int index)
{
    GB_Bitmap->setVisible(index == dsStock);
    GB_Button->setVisible(index == dsFace);
    GB_Btmap3->setVisible(index == dsUser);
    GB_Plastik->setVisible(index == dsLamp);
    // The button face has no on and off look in the preview, and Blink does nothing for it, so the
    // timer can rest.
    if (index == dsFace)
        VorschauTimer.stop();
    else
        VorschauTimer.start();
    if (index == dsStock)
        refreshStock();
}

// Flips the phase first and then redraws. The two picture previews read PreviewPhase themselves,
// while the lamp is told its state and border here.
void TSchalterDlg::Blink()
{
    PreviewPhase = !PreviewPhase;
    switch (TypCombo->currentIndex()) {
    case dsStock: refreshStock(); break;
    case dsUser: refreshUser(); break;
    case dsLamp:
        Lampe->SetLedOn(PreviewPhase);
        Lampe->SetOuterBorderStyle(PreviewPhase ? iablsDown : iablsUp);
        break;
    default: break;
    }
}

// Draws the stock picture for the present type, colour and phase. It is fetched and turned anew at
// each call, as the dialog keeps just the number of quarter turns in Rotation.
void TSchalterDlg::refreshStock()
{
    // A list without a selection has index -1, which is no valid type or colour; the first entry
    // stands in for it.
    const auto typ = TSchalterTyp(std::max(Typ->currentIndex(), 0));
    const auto farbe = TFarbe(std::max(Farbe->currentIndex(), 0));
    TBitmap picture = StockPicture(StockPictureId(farbe, typ, PreviewPhase));
    RotateQuarters(picture, Rotation);
    const QPixmap pixmap = KeyedPixmap(picture.Image, SwitchPictureIsTransparent(typ));
    Image1->setPixmap(pixmap);
    QSize size = pixmap.size();
    // Pictures from Wippe1 to Wippe4 show at half size, which relies on these types being
    // neighbours in the enumeration. A 100 x 80 picture becomes 50 x 40 and is centred at ((137 -
    // 50) / 2, (129 - 40) / 2) = (43, 44).
    if (typ >= Wippe1 && typ <= Wippe4)
        size /= 2;
    Image1->setGeometry(QRect(QPoint((137 - size.width()) / 2, (129 - size.height()) / 2), size));
}

void TSchalterDlg::refreshUser()
{
    const TBitmap& shown = PreviewPhase ? OnPicture : OffPicture;
    // A phase without a picture clears the label, or the other phase's picture would stay visible.
    if (shown.IsEmpty()) {
        Image2->clear();
        return;
    }
    const QPixmap pixmap = KeyedPixmap(shown.Image, cb_Transparent->isChecked());
    Image2->setPixmap(pixmap);
    // Width and height are limited separately, to 4 pixels less than the panel, which leaves at
    // least 2 on each side. A 200 x 100 picture shows as 133 x 100 at (2, 14); smaller ones keep
    // their size.
    const QSize size = pixmap.size().boundedTo(QSize(133, 125));
    Image2->setGeometry(QRect(QPoint((137 - size.width()) / 2, (129 - size.height()) / 2), size));
}

void TSchalterDlg::TurnStock(int step)
{
    // Adding 4 keeps the sum from going negative, since % would keep the sign: from 0 a step of -1
    // gives 3 % 4 = 3. Rotation thus stays within 0 to 3.
    Rotation = (Rotation + step + 4) % 4;
    refreshStock();
}

// Turns the stored pictures themselves, not a count as TurnStock does, so Apply hands them over
// already turned. Both turn together to keep the on and off looks aligned; an empty one is passed
// over.
void TSchalterDlg::TurnUser(int step)
{
    for (TBitmap* picture : {&OnPicture, &OffPicture}) {
        if (picture->IsEmpty())
            continue;
        if (step < 0)
            RotateBitmap90(*picture);
        else
            RotateBitmap270(*picture);
    }
    refreshUser();
}

bool TSchalterDlg::LoadUserPicture(bool on, const QString& path)
{
    QString error;
    TBitmap picture = LoadBitmapFile(path, &error);
    // The stored picture is replaced after this check, so a file that can't be read leaves the
    // former one in place.
    if (picture.IsEmpty()) {
        showError(error);
        return false;
    }
    (on ? OnPicture : OffPicture) = picture;
    // Draws the picture of the present phase; one loaded for the other phase appears with the next
    // blink.
    refreshUser();
    return true;
}

void TSchalterDlg::EditHotkeys()
{
    // Element is null until Load has run, and there is nothing to edit before that.
    if (!Element)
        return;
    TDefault_Dlg& dlg = the_Default_Dlg();
    dlg.Caption = Translate("Hotkeys");
    dlg.PropScrollbox.Clear();
    // Each row works on the element's own hotkey, with no copy in this dialog, so cancelling the
    // switch dialog afterwards doesn't take an accepted hotkey change back. Labels count from 1.
    for (size_t i = 0; i < Element->Hotkeys.size(); ++i)
        dlg.PropScrollbox.AddHotkeyRow(Translate("Hotkey") + QLatin1Char(' ') + QString::number(i + 1),
                                       *Element->Hotkeys[i], &Element->HotkeyActions);
    dlg.ShowModal();
}

// Fills the controls of all four representations, so the user can switch between them. The
// element's address is kept for EditHotkeys, so the element must live as long as the dialog is in
// use.
void TSchalterDlg::Load(TSchalter& e)
{
    Element = &e;
    TypCombo->setCurrentIndex(e.Darstellung());
    // Called directly as well, because the list sends no signal when its index stays the same, as
    // with a stock switch in a new dialog.
    ShowRepresentation(e.Darstellung());
    TGradBtn& face = e.ButtonFace();
    Text->setText(face.Caption());
    setSwatch(VonColShape, face.BeginColor());
    setSwatch(bisColShape, face.EndColor());
    GradBtn1->SetTxtHiliteClr(face.BeginColor());
    GradBtn1->SetTxtShadowClr(face.EndColor());
    cbVerlauf->setCurrentIndex(face.GradientStyle() != gsHorizontal ? 1 : 0);
    // The preview gets its values directly, not just through the controls, whose signals stay
    // silent when a value doesn't change.
    GradBtn1->SetTextStyle(face.TextStyle());
    GradBtn1->SetCaption(face.Caption());
    GradBtn1->SetGradientStyle(cbVerlauf->currentIndex() == 1 ? gsVertical : gsHorizontal);
    GradBtn1->SetBeginColor(face.BeginColor());
    GradBtn1->SetEndColor(face.EndColor());
    // Rotation comes before the two lists, whose changes redraw the stock picture with it.
    Rotation = e.Rotation;
    Typ->setCurrentIndex(e.Typ());
    Farbe->setCurrentIndex(e.Farbe());
    // Outside representation 2 the element's pictures are the stock ones:
    // the user's start empty.
    OnPicture = e.Darstellung() == dsUser ? e.OnBitmap : TBitmap{};
    OffPicture = e.Darstellung() == dsUser ? e.OffBitmap : TBitmap{};
    // Set after the pictures, since a change of this box redraws the preview from them.
    cb_Transparent->setChecked(e.GetBisteTransparent());
    TLampFace& lamp = e.LampFace();
    Lampe->SetLedPlasticColor(lamp.LedPlasticColor());
    Lampe->SetLedClass(lamp.LedClass());
    Lampe->SetAngle(lamp.Angle());
    Lampe->SetOuterBorderDepth(lamp.OuterBorderDepth());
    Lampe->SetOuterBorderStyle(lamp.OuterBorderStyle());
    setSwatch(PlastikColShape, lamp.LedPlasticColor());
    // A shape missing from kFormShapes gives index 6, one past the last entry, which clears the
    // selection. Lampe keeps the shape set above, and Apply takes it from there.
    CB_Form->setCurrentIndex(int(std::find(std::begin(kFormShapes), std::end(kFormShapes), lamp.LedClass()) -
                                 std::begin(kFormShapes)));
    switch (lamp.Angle()) {
    // -900 is the same direction as 270°, so it selects that entry. Angles outside the four
    // directions select nothing and leave Lampe's angle as set above.
    case -900: cbWinkel->setCurrentIndex(3); break;
    case 0: cbWinkel->setCurrentIndex(0); break;
    case 900: cbWinkel->setCurrentIndex(1); break;
    case 1800: cbWinkel->setCurrentIndex(2); break;
    default: cbWinkel->setCurrentIndex(-1); break;
    }
    // The spin box holds 0 to 8. In a new dialog a depth of 10 becomes 8, and the change signal
    // passes 8 on to Lampe.
    SE_Rand->setValue(lamp.OuterBorderDepth());
    HintEdit->setText(e.HintText());
    if (e.Taster()) {
        // For such a switch the default is fixed at off: Apply takes the on state just from an
        // enabled box.
        DefaultBox->setEnabled(false);
        RB_DefOff->setChecked(true);
    } else {
        (e.DefaultState ? RB_DefOn : RB_DefOff)->setChecked(true);
    }
    // The font controls last: they set the preview's font as they change.
    const TFont font = face.Font();
    cbFontName->setCurrentFont(QFont(font.Name));
    cbFontSize->setCurrentText(QString::number(font.Size));
    BoldBtn->setChecked(font.Style & TFont::Bold);
    ItalicBtn->setChecked(font.Style & TFont::Italic);
    UnderlineBtn->setChecked(font.Style & TFont::Underline);
    StrikeoutBtn->setChecked(font.Style & TFont::StrikeOut);
    setSwatch(FontColShape, font.Color);
    // Sets the full font once more. The signals above have built it from the controls, with a
    // computed height, and setSwatch sends no signal for the colour.
    GradBtn1->SetFont(font);
    cbFontFX->setCurrentIndex(face.TextStyle());
    cb_Editierbar->setChecked(e.LaufzeitEinstellbar);
    cb_Editierbar->hide();
}

// Writes the chosen representation's settings and leaves those of the other three in the element
// untouched.
void TSchalterDlg::Apply(TSchalter& e) const
{
    e.LaufzeitEinstellbar = cb_Editierbar->isChecked();
    e.SetHint(HintEdit->text());
    const int representation = std::max(TypCombo->currentIndex(), 0);
    switch (representation) {
    case dsStock:
        e.SetDarstellung(dsStock);
        e.SetFarbe(TFarbe(std::max(Farbe->currentIndex(), 0)));
        e.SetTyp(TSchalterTyp(std::max(Typ->currentIndex(), 0)));
        e.Rotation = Rotation;
        // Rotation is a plain field with no setter. Setting the colour again to its own value
        // makes a setter run after both type and rotation are in place, so this call has to stay
        // last.
        e.SetFarbe(e.Farbe());
        break;
    case dsFace: {
        TGradBtn& face = e.ButtonFace();
        face.SetCaption(Text->text());
        face.SetBeginColor(swatch(VonColShape));
        face.SetEndColor(swatch(bisColShape));
        face.SetTxtHiliteClr(face.BeginColor());
        face.SetTxtShadowClr(face.EndColor());
        face.SetGradientStyle(cbVerlauf->currentIndex() == 1 ? gsVertical : gsHorizontal);
        // Style and font come from the preview button, which holds the whole TFont and the last
        // valid size, even if the size box now shows something unusable.
        face.SetTextStyle(GradBtn1->TextStyle());
        face.SetFont(GradBtn1->Font());
        e.SetDarstellung(dsFace);
        break;
    }
    case dsUser:
        e.OffBitmap = OffPicture;
        e.OnBitmap = OnPicture;
        e.SetDarstellung(dsUser);
        e.SetBisteTransparent(cb_Transparent->isChecked());
        break;
    case dsLamp: {
        // Read from the preview lamp rather than the lists, so a shape or angle without a list
        // entry is kept. Its lit state and border style are left out, because Blink changes them
        // all the time.
        TLampFace& lamp = e.LampFace();
        lamp.SetLedPlasticColor(Lampe->LedPlasticColor());
        lamp.SetLedClass(Lampe->LedClass());
        lamp.SetAngle(Lampe->Angle());
        lamp.SetOuterBorderDepth(Lampe->OuterBorderDepth());
        e.SetDarstellung(dsLamp);
        break;
    }
    default: break;
    }
    e.DefaultState = RB_DefOn->isChecked() && DefaultBox->isEnabled();
    // The switch itself also goes to its default state, after the new representation has been set.
    e.SetEingeschaltet(e.DefaultState);
}

int TSchalter::EditProperties()
{
    // An element that is itself a window returns itself from window(); the dialog then gets no
    // parent.
    TSchalterDlg dialog(window() != this ? window() : nullptr);
    dialog.Load(*this);
    // Callers get 1 for OK and 2 for anything else, where Qt's own code for a rejected dialog is
    // 0.
    const int result = dialog.exec() == QDialog::Accepted ? 1 : 2;
    if (result == 1)
        dialog.Apply(*this);
    update();
    return result;
}
