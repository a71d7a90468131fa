/*
 * Lets the user edit a frame's bevels, widths and colours, held together in a TFrameSettings. Load
 * puts such a set into the controls and Values reads it back. Changes to the controls lead to
 * UpdatePreview, which copies Values into the TFramePreview and repaints it. Either colour can be
 * chosen freely through a TColorSwatch or taken from PanelColour, which must therefore be set
 * before the user picks that choice. Nothing is written to a panel here; the caller fetches Values
 * after exec().
 */
#include "frontpanel/dialogs/PanelDlg.h"

#include "core/Globals.h"
#include "core/Helpers.h"
#include "core/ui/ColorChooser.h"
#include "core/ui/WindowSupport.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QSpinBox>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The dialog registered with SetInstance, or null. The pointer doesn't own it.
TPanelDlg* g_instance = nullptr;

// The position in the list is the bevel value itself: 0 none, 1 lowered, 2 raised. Load and Values
// pass the index through without a table, so the order must stay.
QStringList BevelItems()
{
    return {Lang3("Kein", "None", "Aucun"), Lang3("Vertiefung", "Lowered", "Enfoncé"),
            Lang3("Erhöhung", "Raised", "Surélevé")};
}

QComboBox* BevelList(QWidget* parent, const char* name)
{
    auto* list = new QComboBox(parent);
    list->setObjectName(QLatin1String(name));
    list->addItems(BevelItems());
    return list;
}

QSpinBox* WidthSpin(QWidget* parent, const char* name)
{
    auto* spin = new QSpinBox(parent);
    spin->setObjectName(QLatin1String(name));
    // The spin box also limits loaded values: a width of 120 becomes 100, and Values then returns
    // 100.
    spin->setRange(0, 100);
    return spin;
}

// An individual-colour button with its swatch, and the follow-the-panel
// button below them.
QGroupBox* ColourGroup(QWidget* parent, const QString& title, QRadioButton*& own, TColorSwatch*& swatch,
                       QRadioButton*& follows, const QString& ownText, const QString& followText)
{
    auto* group = new QGroupBox(title, parent);
    own = new QRadioButton(ownText, group);
    swatch = new TColorSwatch(group);
    follows = new QRadioButton(followText, group);
    // Makes the two choices exclude each other and, as a child of the box, is deleted with it.
    auto* buttons = new QButtonGroup(group);
    buttons->addButton(own);
    buttons->addButton(follows);
    auto* grid = new QGridLayout(group);
    grid->addWidget(own, 0, 0);
    grid->addWidget(swatch, 0, 1);
    grid->addWidget(follows, 1, 0, 1, 2);
    return group;
}

} // namespace

TColorSwatch::TColorSwatch(QWidget* parent) : QWidget(parent)
{
    setFixedSize(41, 21);
    setCursor(Qt::PointingHandCursor);
}

// Repaints but sends no signal, so callers refresh the frame preview themselves.
void TColorSwatch::setColour(TColor colour)
{
    m_colour = colour;
    update();
}

void TColorSwatch::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // A disabled swatch hides its colour behind the window's, but m_colour stays and shows again
    // once the swatch is enabled.
    p.setPen(isEnabled() ? Qt::black : Qt::gray);
    p.setBrush(isEnabled() ? toQColor(m_colour) : palette().color(QPalette::Window));
    // The outline is drawn one pixel right of and below the given rectangle's size, so the
    // rectangle is made one smaller to keep it inside the widget.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

void TColorSwatch::mouseReleaseEvent(QMouseEvent* event)
{
    QWidget::mouseReleaseEvent(event);
    // Counts as a click just when the left button is let go over the swatch; dragging off it first
    // calls the choice off.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit released();
}

TFramePreview::TFramePreview(QWidget* parent) : QWidget(parent)
{
    setFixedSize(121, 49);
}

void TFramePreview::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    QRect inside = rect();
    PaintPanelFrame(p, inside, Frame.Color, Frame.BevelOuter, Frame.BevelInner, Frame.BevelWidth,
                    Frame.BorderWidth);
    // The frame takes e pixels from each side. With e = 10 the 121 x 49 preview keeps an inner
    // area of 101 x 29; from e = 25 on the height would be 49 - 50 = -1, and no background is
    // drawn.
    const int e = FrameExtent(Frame.BorderWidth, Frame.BevelWidth, Frame.BevelOuter, Frame.BevelInner);
    inside.adjust(e, e, -e, -e);
    if (!inside.isValid())
        return;
    p.setPen(QPen(Qt::gray, 0, Qt::DotLine));
    p.setBrush(toQColor(Frame.HintergrundFarbe));
    p.drawRect(inside.adjusted(0, 0, -1, -1));
}

// Creates the controls, lays them out and connects them last, so that setting them up doesn't call
// UpdatePreview before all the widgets it reads exist.
TPanelDlg::TPanelDlg(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("PanelDlg"));
    setWindowTitle(Lang3("Rahmen & Hintergrund", "Frame & Background", "Cadre & Fond"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    FrameGroup = new QGroupBox(Lang3("Rand", "Frame", "Bordure"), this);
    BorderWidthSpin = WidthSpin(FrameGroup, "BorderWidthSpin");
    OuterBevelList = BevelList(FrameGroup, "OuterBevelList");
    InnerBevelList = BevelList(FrameGroup, "InnerBevelList");
    BevelWidthSpin = WidthSpin(FrameGroup, "BevelWidthSpin");
    auto* frameForm = new QFormLayout(FrameGroup);
    frameForm->addRow(Lang3("Randbreite:", "Frame width:", "Largeur bordure:"), BorderWidthSpin);
    frameForm->addRow(Lang3("Äusserer Rand:", "Outer frame:", "Bordure externe:"), OuterBevelList);
    frameForm->addRow(Lang3("Innerer Rand:", "Inner frame:", "Bordure intérieur:"), InnerBevelList);
    frameForm->addRow(Lang3("Höhe/Tiefe:", "Pen width:", "Pen width:"), BevelWidthSpin);

    FrameColourGroup = ColourGroup(this, Lang3("Randfarbe", "Frame colour", "Couleur bordure"), FrameOwnColour,
                                   FrameSwatch, FrameFollowsPanel,
                                   Lang3("&individuelle Farbe:", "&individual colour:", "&couleur individuellement:"),
                                   Lang3("an &Frontplatte anpassen", "&match with frontpanel",
                                         "a&dapter avant panneau de contrôle"));
    BackgroundGroup = ColourGroup(this, Lang3("Hintergrundfarbe", "Background colour", "Couleur fond"),
                                  BackgroundOwnColour, BackgroundSwatch, BackgroundFollowsPanel,
                                  Lang3("i&ndividuelle Farbe:", "&individual colour:", "c&ouleur individuellement:"),
                                  Lang3("an F&rontplatte anpassen", "&match with frontpanel",
                                        "ada&pter avant panneau de contrôle"));

    PreviewGroup = new QGroupBox(Lang3("Vorschau", "Preview", "Prévision"), this);
    Preview = new TFramePreview(PreviewGroup);
    // The box belongs to the dialog and not to the preview group. TransparentClicked disables that
    // group, and the box must stay usable to switch it back on.
    TransparentBox = new QCheckBox(
        Lang3("&transparent (Rahmen unsichtbar)", "transparent (invisible frame)", "&transparent"), this);
    auto* previewLayout = new QVBoxLayout(PreviewGroup);
    previewLayout->addWidget(Preview, 0, Qt::AlignCenter);

    HelpBtn = new QToolButton(this);
    HelpBtn->setObjectName(QStringLiteral("HelpBtn"));
    HelpBtn->setIcon(HelpIcon());
    HelpBtn->setAutoRaise(true);
    HelpBtn->setToolTip(Lang3("Hilfe", "Help", "Aide") + QStringLiteral(" (F1)"));
    connect(HelpBtn, &QToolButton::clicked, this, &TPanelDlg::Help);
    connect(new QShortcut(QKeySequence(Qt::Key_F1), this), &QShortcut::activated, this, &TPanelDlg::Help);
    OKBtn = new QPushButton(QStringLiteral("&OK"), this);
    OKBtn->setDefault(true);
    // The buttons end the dialog with mrOk and mrCancel through done(), so these are the codes
    // QDialog::exec returns for them.
    connect(OKBtn, &QPushButton::clicked, this, [this] { done(mrOk); });
    CancelBtn = new QPushButton(Lang3("&Abbrechen", "&Cancel", "&Annuler"), this);
    connect(CancelBtn, &QPushButton::clicked, this, [this] { done(mrCancel); });

    auto* grid = new QGridLayout(this);
    grid->addWidget(FrameGroup, 0, 0, 2, 1);
    grid->addWidget(FrameColourGroup, 0, 1);
    grid->addWidget(BackgroundGroup, 1, 1);
    grid->addWidget(PreviewGroup, 0, 2);
    grid->addWidget(TransparentBox, 1, 2, Qt::AlignTop);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(HelpBtn);
    buttons->addStretch();
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    grid->addLayout(buttons, 2, 0, 1, 3);

    // These signals also come when Load sets the values, so the preview is refreshed several times
    // while loading.
    for (QSpinBox* spin : {BorderWidthSpin, BevelWidthSpin})
        connect(spin, &QSpinBox::valueChanged, this, &TPanelDlg::UpdatePreview);
    for (QComboBox* list : {OuterBevelList, InnerBevelList})
        connect(list, &QComboBox::currentIndexChanged, this, &TPanelDlg::UpdatePreview);
    // The clicked signal comes from the user and not from setChecked. Load can thus select a
    // choice without ColourChoiceClicked replacing the loaded colour with PanelColour.
    for (QRadioButton* b : {FrameOwnColour, FrameFollowsPanel})
        connect(b, &QRadioButton::clicked, this, [this] { ColourChoiceClicked(FrameOwnColour, FrameSwatch); });
    for (QRadioButton* b : {BackgroundOwnColour, BackgroundFollowsPanel})
        connect(b, &QRadioButton::clicked, this,
                [this] { ColourChoiceClicked(BackgroundOwnColour, BackgroundSwatch); });
    connect(FrameSwatch, &TColorSwatch::released, this, [this] { SwatchReleased(FrameOwnColour, FrameSwatch); });
    connect(BackgroundSwatch, &TColorSwatch::released, this,
            [this] { SwatchReleased(BackgroundOwnColour, BackgroundSwatch); });
    connect(TransparentBox, &QCheckBox::clicked, this, &TPanelDlg::TransparentClicked);
}

TPanelDlg::~TPanelDlg()
{
    // Clears the pointer just when it means this dialog, so destroying another one leaves the
    // registered dialog reachable.
    if (g_instance == this)
        g_instance = nullptr;
}

TPanelDlg* TPanelDlg::Instance()
{
    return g_instance;
}

void TPanelDlg::SetInstance(TPanelDlg* dialog)
{
    // Replaces the pointer without deleting a dialog registered before; null takes the
    // registration away.
    g_instance = dialog;
}

void TPanelDlg::Load(const TFrameSettings& f)
{
    TransparentBox->setChecked(f.Transparent);
    // Values outside the list are pulled to its ends: 5 becomes 2, and -1 becomes 0.
    InnerBevelList->setCurrentIndex(std::clamp(f.BevelInner, 0, 2));
    OuterBevelList->setCurrentIndex(std::clamp(f.BevelOuter, 0, 2));
    BorderWidthSpin->setValue(f.BorderWidth);
    BevelWidthSpin->setValue(f.BevelWidth);
    // The stored colours are shown as they are, even if they follow the panel; PanelColour comes
    // in when a choice is clicked.
    FrameSwatch->setColour(f.Color);
    BackgroundSwatch->setColour(f.HintergrundFarbe);
    (f.FrameFollowsPanel ? FrameFollowsPanel : FrameOwnColour)->setChecked(true);
    (f.BackgroundFollowsPanel ? BackgroundFollowsPanel : BackgroundOwnColour)->setChecked(true);
    // Called by hand because setChecked sends no clicked signal. It must come last: the previews
    // drawn during loading mix old and new values, and this one shows the complete set.
    TransparentClicked();
}

// Reads disabled controls too, so the bevels, widths and colours are still returned when the frame
// is transparent.
TFrameSettings TPanelDlg::Values() const
{
    TFrameSettings f;
    f.Transparent = TransparentBox->isChecked();
    f.BevelInner = InnerBevelList->currentIndex();
    f.BevelOuter = OuterBevelList->currentIndex();
    f.BorderWidth = BorderWidthSpin->value();
    f.BevelWidth = BevelWidthSpin->value();
    f.Color = FrameSwatch->colour();
    f.HintergrundFarbe = BackgroundSwatch->colour();
    f.FrameFollowsPanel = FrameFollowsPanel->isChecked();
    f.BackgroundFollowsPanel = BackgroundFollowsPanel->isChecked();
    return f;
}

void TPanelDlg::UpdatePreview()
{
    Preview->setVisible(!TransparentBox->isChecked());
    // The preview gets a full copy of the settings before update(), as its paintEvent draws from
    // Frame and not from the controls.
    Preview->Frame = Values();
    Preview->update();
}

void TPanelDlg::TransparentClicked()
{
    // Disabling a group disables the swatches inside it as well; they then paint grey and
    // SwatchReleased turns them away.
    const bool enabled = !TransparentBox->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{FrameGroup, FrameColourGroup, PreviewGroup, BackgroundGroup})
        w->setEnabled(enabled);
    UpdatePreview();
}

// Serves both buttons of a group. Choosing the panel's colour overwrites the swatch, so going back
// to the individual colour starts from the panel's colour and not from the one before.
void TPanelDlg::ColourChoiceClicked(QRadioButton* own, TColorSwatch* swatch)
{
    if (!own->isChecked())
        swatch->setColour(PanelColour);
    UpdatePreview();
}

void TPanelDlg::SwatchReleased(QRadioButton* own, TColorSwatch* swatch)
{
    if (!swatch->isEnabled())
        return;
    own->setFocus();
    // A click on the swatch also selects the individual colour, before the chooser opens.
    // setChecked sends no clicked signal, so ColourChoiceClicked doesn't run and the preview is
    // refreshed below.
    own->setChecked(true);
    swatch->setColour(ChooseColor(swatch->colour(), this));
    UpdatePreview();
}

int TPanelDlg::exec()
{
    // The lambda names QDialog::exec in full; a plain exec() would call this method again without
    // end.
    return ExecOverActiveWindow(*this, [this] { return QDialog::exec(); });
}

// Reached from the help button and from F1 alike.
void TPanelDlg::Help()
{
    ShowHelpContext(HelpContext);
}
