/*
 * Builds the rows of a property list: a name column on the left and, on the right, controls that
 * suit the kind of value. CreatePropEditor picks the row class, whose constructor fills the
 * controls from Prop.Pending; Store writes them back there. Font-name and hotkey rows get their
 * long lists in ShowValues, and until then their Store leaves Pending alone. The format row
 * differs, as its dialog works on the variable behind FormatVar directly. Each row keeps a
 * reference to its TProp, which must therefore outlive the row and stay where it is in memory.
 */
#include "core/ui/PropEditors.h"

#include "core/FileNames.h"
#include "core/Format.h"
#include "core/Globals.h"
#include "core/Hotkey.h"
#include "core/ui/ColorChooser.h"
#include "core/ui/FormatDlg.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <qdrawutil.h>

#include <algorithm>

namespace {

// A row's caption as a label shows it: "&" marks the next letter as the
// accelerator and is not shown itself; "&&" shows one "&".
QString shownCaption(const QString& caption)
{
    QString shown;
    shown.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        // The increment steps over the "&", and the character after it is then copied whatever it
        // is, so a second "&" survives: "Save && E&xit" becomes "Save & Exit". A lone "&" at the
        // end is dropped.
        if (caption[i] == QLatin1Char('&') && ++i >= caption.size())
            break;
        shown += caption[i];
    }
    return shown;
}

constexpr int kControlHeight = 23;  // edits, drop-downs and spins at top 1 in a 25-pixel row
// Width of the two edits of a range row, which do not use the row's own Width.
constexpr int kNoWidthArgument = 64;
// The room a button inside an edit takes from its text.
constexpr int kBrowseButtonWidth = 26;
// The font-name drop-down is wider than the other controls without a width
// argument, so that font names can be read.
constexpr int kFontNameWidth = 150;

QColor sysColor(TColor c)
{
    return toQColor(c);
}

// The width that shows every item of a drop-down whole, its picture and its
// text; `width` when that is more, and at most `most`.
// The policy is put back at once: a drop-down left adjusting to its contents
// resizes itself, height too, a moment later, out of its row.
int itemsWidth(QComboBox& combo, int width, int most = std::numeric_limits<int>::max())
{
    const QComboBox::SizeAdjustPolicy policy = combo.sizeAdjustPolicy();
    combo.setSizeAdjustPolicy(QComboBox::AdjustToContents);
    const int needed = combo.sizeHint().width();
    combo.setSizeAdjustPolicy(policy);
    // The lower bound wins over the upper one: with width 150 and most 100 the result is 150. With
    // width 60 and 90 needed it is 90.
    return std::max(width, std::min(needed, most));
}

// The width that shows a tool button's text whole; `width` when that is more.
int textWidth(const QToolButton& button, int width)
{
    return std::max(width, button.fontMetrics().horizontalAdvance(button.text()) + 6);
}

// Makes the flat on/off buttons of the font-style and hotkey rows. TabFocus lets the keyboard
// reach them, and lets Focusables list them, while a mouse click leaves the focus where it was.
QToolButton* toggleButton(const QString& text, QWidget* parent)
{
    auto* b = new QToolButton(parent);
    b->setText(text);
    b->setCheckable(true);
    b->setAutoRaise(true);
    b->setFocusPolicy(Qt::TabFocus);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return b;
}

// Draws each font's name in that font, large enough to judge it. A font
// without Latin letters (symbols, other scripts) shows its name in the
// dialog's font, followed by a sample of its own glyphs.
class FontSampleDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    static QFont sampleFont(const QString& family)
    {
        QFont f(family);
        f.setPixelSize(20);
        return f;
    }

    // Decides between the two ways of drawing a row. paint and sizeHint both ask it, so the
    // measured width matches what is drawn. A font that claims Latin and Symbol together counts as
    // not readable.
    static bool readable(const QString& family)
    {
        const QList<QFontDatabase::WritingSystem> systems = QFontDatabase::writingSystems(family);
        return systems.contains(QFontDatabase::Latin) && !systems.contains(QFontDatabase::Symbol);
    }

    static QString sampleText(const QString& family)
    {
        // A font that names no writing system, or is a symbol font, has no sample of its own in
        // Qt, so fixed letters are drawn and come out as that font's glyphs.
        const QList<QFontDatabase::WritingSystem> systems = QFontDatabase::writingSystems(family);
        return systems.isEmpty() || systems.contains(QFontDatabase::Symbol)
                   ? QStringLiteral("ABC abc")
                   : QFontDatabase::writingSystemSample(systems.first());
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        const QString family = opt.text;
        // With the text removed, the style paints just the background and the selection; the name
        // is then drawn by hand on top in the fonts chosen below.
        opt.text.clear();
        QStyle* style = opt.widget ? opt.widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, opt.widget);
        painter->save();
        painter->setPen(opt.palette.color(QPalette::Normal, (opt.state & QStyle::State_Selected)
                                                                ? QPalette::HighlightedText
                                                                : QPalette::Text));
        QRect r = opt.rect.adjusted(4, 0, -4, 0);
        if (readable(family)) {
            painter->setFont(sampleFont(family));
            painter->drawText(r, Qt::AlignVCenter | Qt::AlignLeft, family);
        } else {
            QFont name = opt.font;
            name.setPixelSize(14);
            painter->setFont(name);
            painter->drawText(r, Qt::AlignVCenter | Qt::AlignLeft, family);
            // The sample starts 10 pixels after the end of the name, measured in the same 14-pixel
            // font that drew it. sizeHint counts the same gap.
            r.setLeft(r.left() + QFontMetrics(name).horizontalAdvance(family) + 10);
            painter->setFont(sampleFont(family));
            painter->drawText(r, Qt::AlignVCenter | Qt::AlignLeft, sampleText(family));
        }
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const QString family = index.data().toString();
        const QFontMetrics fm(sampleFont(family));
        // For an unreadable font the name is measured in the view's font and scaled to the 14
        // pixels paint uses: 90 pixels wide at size 12 gives 90 * 14 / 12 = 105. Multiplying first
        // keeps the integer division from losing precision, and std::max keeps the divisor from
        // being 0. The 12 added at the end covers the 4-pixel margins paint leaves on both sides.
        const int width = readable(family) ? fm.horizontalAdvance(family)
                                           : QFontMetrics(option.font).horizontalAdvance(family) * 14 /
                                                     std::max(1, QFontInfo(option.font).pixelSize()) +
                                                 10 + fm.horizontalAdvance(sampleText(family));
        return {width + 12, std::max(fm.height() + 6, 26)};
    }
};

} // namespace

// ---------------------------------------------------------------- TPropEditor

TPropEditor::TPropEditor(TProp& prop, QWidget* parent, int height) : QFrame(parent), Prop(prop)
{
    // Sets up what all rows share: the two panels, the name and a hidden "..." button. No
    // positions are set for the panels here; layoutColumns does that on a resize or when the name
    // width is given. Derived constructors run after this one and can rely on PropPanel and
    // ChangeBtn being there.
    setFrameShape(QFrame::NoFrame);
    setFixedHeight(height);
    setMinimumWidth(MinRowWidth);
    setAutoFillBackground(true);

    NamePanel = new QWidget(this);
    NamePanel->setObjectName(QStringLiteral("NamePanel"));
    NamePanel->setAutoFillBackground(true);
    QPalette namePalette = NamePanel->palette();
    namePalette.setColor(QPalette::Window, sysColor(clInfoBk));
    namePalette.setColor(QPalette::WindowText, sysColor(clInfoText));
    NamePanel->setPalette(namePalette);

    NameLabel = new QLabel(shownCaption(prop.Caption), NamePanel);
    NameLabel->setObjectName(QStringLiteral("NameLabel"));
    NameLabel->setTextFormat(Qt::PlainText);
    NameLabel->move(2, 4);
    NameLabel->adjustSize();

    PropPanel = new QWidget(this);
    PropPanel->setObjectName(QStringLiteral("PropPanel"));
    // Clicks beside the controls land on the panel, not on the row, so the row watches the panel
    // and reports them in eventFilter.
    PropPanel->installEventFilter(this);

    ChangeBtn = new QToolButton(PropPanel);
    ChangeBtn->setObjectName(QStringLiteral("ChangeBtn"));
    ChangeBtn->setText(QStringLiteral("..."));
    ChangeBtn->hide();
    connect(ChangeBtn, &QToolButton::clicked, this, [this] { Edit(); });

    // Disabling the panel disables the controls that derived constructors put into it later as
    // well, while the name column keeps its normal look.
    PropPanel->setEnabled(prop.Enabled);
    if (!prop.Hint.isEmpty())
        setToolTip(prop.Hint);
}

// Sets the geometry and hands the widget back with its own type, so a control can be created,
// placed and stored in its member in one expression. Coordinates are relative to PropPanel, not to
// the row.
template <class W>
W* TPropEditor::place(W* widget, int x, int y, int width, int height)
{
    widget->setGeometry(x, y, width, height);
    return widget;
}

void TPropEditor::SetNameWidth(int width)
{
    m_nameWidth = width;
    layoutColumns();
}

void TPropEditor::UpdateName()
{
    NameLabel->setText(shownCaption(Prop.Caption));
    NameLabel->adjustSize();
}

// Width of the caption text alone, without the label's 2-pixel offset in the name column.
int TPropEditor::CaptionWidth() const
{
    return NameLabel->fontMetrics().horizontalAdvance(NameLabel->text());
}

// Right edge of the controls, measured inside PropPanel. x plus width is used since QRect::right()
// would be one pixel less. ChangeBtn is left out because it sticks to the panel's right edge and
// would make the answer follow the panel's width. Only direct children count, so the inner parts
// of a combo or spin box play no role.
int TPropEditor::ContentRight() const
{
    int right = 0;
    for (const QWidget* w : PropPanel->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (w != ChangeBtn && !w->isHidden())
            right = std::max(right, w->geometry().x() + w->geometry().width());
    return right;
}

// Lists the controls in the order they were created, which is therefore the order in which a
// hotkey row gives key, Ctrl, Alt, Shift and function. With PropPanel disabled its children count
// as disabled too, so the list is empty and FirstFocusable returns null.
QList<QWidget*> TPropEditor::Focusables() const
{
    QList<QWidget*> out;
    for (QWidget* w : PropPanel->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (!w->isHidden() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus))
            out << w;
    return out;
}

QWidget* TPropEditor::FirstFocusable() const
{
    const QList<QWidget*> controls = Focusables();
    return controls.isEmpty() ? nullptr : controls.first();
}

void TPropEditor::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    layoutColumns();
}

// Splits the row between the two panels. The name column never exceeds the row, so the other width
// cannot go negative, and a hidden NamePanel gives its room away. In a row 300 wide with a name
// width of 120, PropPanel starts at 120 with width 180 and ChangeBtn sits at 160 inside it.
void TPropEditor::layoutColumns()
{
    const int h = height();
    const int name = NamePanel->isHidden() ? 0 : std::min(m_nameWidth, width());
    NamePanel->setGeometry(0, 0, name, h);
    PropPanel->setGeometry(name, 0, width() - name, h);
    ChangeBtn->setGeometry(PropPanel->width() - 20, 0, 20, h);
}

bool TPropEditor::eventFilter(QObject* watched, QEvent* event)
{
    // The enabled check is needed because a filter sees the press before QWidget discards it for a
    // disabled widget. Returning true ends the handling of the press here.
    if (watched == PropPanel && event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton && PropPanel->isEnabled()) {
        emit PanelClicked(this);
        return true;
    }
    return QFrame::eventFilter(watched, event);
}

// ---------------------------------------------------------------- colour

TColorButton::TColorButton(QWidget* parent) : QAbstractButton(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
}

void TColorButton::SetColor(TColor color)
{
    m_color = color;
    update();
}

void TColorButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QBrush fill(toQColor(m_color));
    // While the mouse holds the button down the frame is drawn sunken. The colour is passed as the
    // fill, so it covers the inside of the frame.
    qDrawShadePanel(&p, rect(), palette(), isDown(), 1, &fill);
    if (hasFocus()) {
        p.setPen(QPen(palette().color(QPalette::Highlight), 1));
        p.setBrush(Qt::NoBrush);
        // A one-pixel pen draws its right and bottom lines one pixel outside the given rectangle,
        // so the rectangle is shrunk to keep the focus frame within the button.
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

TColorPropEditor::TColorPropEditor(TProp& prop, QWidget* parent) : TPropEditor(prop, parent)
{
    ColorButton = place(new TColorButton(PropPanel), 4, 3, 16, 16);
    ColorButton->setObjectName(QStringLiteral("ColorButton"));
    ColorButton->SetColor(prop.Pending.toUInt());
    connect(ColorButton, &TColorButton::clicked, this, [this] { Edit(); });
    PropPanel->setCursor(Qt::PointingHandCursor);
}

void TColorPropEditor::Edit()
{
    // The chosen colour goes to the button alone; Prop.Pending gets it when Store runs. The button
    // is thus the row's only record of an edit not yet stored.
    ColorButton->SetColor(ChooseColor(ColorButton->Color(), window()));
}

void TColorPropEditor::Store()
{
    Prop.Pending = QVariant::fromValue(uint(ColorButton->Color()));
}

// ---------------------------------------------------------------- font name

TFontNamePropEditor::TFontNamePropEditor(TProp& prop, QWidget* parent) : TPropEditor(prop, parent)
{
    NameCombo = place(new QComboBox(PropPanel), 4, 1, kFontNameWidth, kControlHeight);
    NameCombo->setObjectName(QStringLiteral("NameCombo"));
    NameCombo->setItemDelegate(new FontSampleDelegate(NameCombo));
    NameCombo->setMaxVisibleItems(14);
    NameCombo->view()->setMinimumWidth(280);
    NameCombo->setToolTip(prop.Pending.toStringList().value(0));
    SizeCombo = place(new QComboBox(PropPanel), 4 + kFontNameWidth + 5, 1, 40, kControlHeight);
    SizeCombo->setObjectName(QStringLiteral("SizeCombo"));
    SizeCombo->setEditable(true);
    SizeCombo->setInsertPolicy(QComboBox::NoInsert);
    // Limits what the user types to whole numbers up to 999; the parent SizeCombo owns the
    // validator.
    SizeCombo->setValidator(new QIntValidator(1, 999, SizeCombo));
    SizeCombo->setMaxVisibleItems(20);
    SizeCombo->view()->setMinimumWidth(48);
    // Another font can offer other sizes, so the size list is rebuilt while the size in the box is
    // kept. ShowValues clears and refills NameCombo, which fires this signal too; m_filled is
    // false then, so the half-filled lists cause no rebuild.
    connect(NameCombo, &QComboBox::currentTextChanged, this, [this](const QString& name) {
        NameCombo->setToolTip(name);
        if (m_filled)
            fillSizes(SizeCombo->currentText());
    });
}

// Fills both drop-downs from Prop.Pending, which holds the family first and the size second, both
// as text. This has to run before Store can take anything from the row.
void TFontNamePropEditor::ShowValues()
{
    const QStringList value = Prop.Pending.toStringList();
    const QString name = value.value(0);
    QStringList families = QFontDatabase::families();
    // A font this machine lacks stays the row's value until the user picks another.
    if (!name.isEmpty() && !families.contains(name))
        families.prepend(name);
    m_filled = false;
    NameCombo->clear();
    NameCombo->addItems(families);
    // An empty name is not found and gives -1, which leaves no font selected instead of the first
    // one in the list.
    NameCombo->setCurrentIndex(int(families.indexOf(name)));
    fillSizes(value.value(1));
    m_filled = true;
    // Wide enough for every name and size.
    NameCombo->resize(itemsWidth(*NameCombo, kFontNameWidth, TEditPropEditor::MaxFitWidth), NameCombo->height());
    // right() is the last pixel inside the box, so adding 6 leaves a gap of 5: a name box at 4
    // with width 150 ends at 153 and the size box starts at 159, as in the constructor.
    SizeCombo->setGeometry(NameCombo->geometry().right() + 6, SizeCombo->y(), itemsWidth(*SizeCombo, 40),
                           SizeCombo->height());
}

// Offers the sizes of the current font, or the standard ones when it reports none. Clearing and
// refilling changes the text in the box, so the caller passes the size to keep. A size outside the
// list, say 13, is put back as free text.
void TFontNamePropEditor::fillSizes(const QString& keep)
{
    QList<int> sizes = QFontDatabase::pointSizes(NameCombo->currentText());
    if (sizes.isEmpty())
        sizes = QFontDatabase::standardSizes();
    SizeCombo->clear();
    for (int s : sizes)
        SizeCombo->addItem(QString::number(s));
    const int index = SizeCombo->findText(keep);
    if (index >= 0)
        SizeCombo->setCurrentIndex(index);
    else
        SizeCombo->setEditText(keep);
}

void TFontNamePropEditor::Store()
{
    // Before ShowValues both boxes are empty, and storing them would replace the row's font with
    // blanks.
    if (m_filled)
        Prop.Pending = QStringList{NameCombo->currentText(), SizeCombo->currentText()};
}

// ---------------------------------------------------------------- font style

TFontStylePropEditor::TFontStylePropEditor(TProp& prop, QWidget* parent) : TPropEditor(prop, parent)
{
    // The buttons are named by their English captions; German shows the
    // words of the translation table, French keeps the English ones. A
    // caption longer than the button widens it, and the next one follows
    // one pixel to its right.
    static const char* const kNames[] = {"BOLD", "ITALIC", "UNDER", "STRIKE"};
    static const char* const kGerman[] = {"Fett", "Kursiv", "Unterstrichen", "Durchgestrichen"};
    // Bit 0 is bold, bit 1 italic, bit 2 underline and bit 3 strike-out, in the order of the
    // buttons. A value of 5 therefore presses the first and the third; Store puts the bits
    // together the same way.
    const int bits = prop.Pending.toInt();
    int x = 4;
    for (int i = 0; i < 4; ++i) {
        QFont f = PropPanel->font();
        f.setPixelSize(11);
        f.setBold(i == 0);
        f.setItalic(i == 1);
        f.setUnderline(i == 2);
        f.setStrikeOut(i == 3);
        const QString caption = Lang3(kGerman[i], kNames[i], kNames[i]);
        // Measured in the button's own style, since bold text is wider. A caption of 70 pixels
        // gives a button of 80; when all captions are short, the buttons start at 4, 52, 100 and
        // 148.
        const int width = std::max(47, QFontMetrics(f).horizontalAdvance(caption) + 10);
        QToolButton* b = place(toggleButton(caption, PropPanel), x, 2, width, 20);
        x += width + 1;
        // The object name stays English in every language, so a lookup by name does not depend on
        // the caption.
        b->setObjectName(QLatin1String(kNames[i]));
        b->setFont(f);
        b->setChecked(bits & (1 << i));
        StyleButtons[std::size_t(i)] = b;
    }
}

void TFontStylePropEditor::Store()
{
    int bits = 0;
    for (int i = 0; i < 4; ++i)
        if (StyleButtons[std::size_t(i)]->isChecked())
            bits |= 1 << i;
    Prop.Pending = bits;
}

// ---------------------------------------------------------------- hotkey

THotkeyPropEditor::THotkeyPropEditor(TProp& prop, QWidget* parent) : TPropEditor(prop, parent)
{
    // Pending holds key, Shift, Ctrl, Alt and function in that order, while the buttons stand as
    // Ctrl, Alt, Shift. Entries missing from a shorter list read as off. The key and function
    // lists stay empty until ShowValues.
    const QVariantList v = prop.Pending.toList();
    KeyCombo = place(new QComboBox(PropPanel), 4, 2, 60, 20);
    KeyCombo->setObjectName(QStringLiteral("KeyCombo"));
    KeyCombo->setMaxVisibleItems(20);
    CtrlBtn = place(toggleButton(QStringLiteral("Ctrl"), PropPanel), 65, 2, 25, 20);
    AltBtn = place(toggleButton(QStringLiteral("Alt"), PropPanel), 91, 2, 25, 20);
    ShiftBtn = place(toggleButton(QStringLiteral("Shift"), PropPanel), 117, 2, 25, 20);
    for (QToolButton* b : {CtrlBtn, AltBtn, ShiftBtn}) {
        b->setObjectName(b->text() + QStringLiteral("Btn"));
        QFont f = b->font();
        f.setPixelSize(10);
        b->setFont(f);
    }
    ShiftBtn->setChecked(v.value(1).toBool());
    CtrlBtn->setChecked(v.value(2).toBool());
    AltBtn->setChecked(v.value(3).toBool());
    FunctionCombo = place(new QComboBox(PropPanel), 143, 2, 60, 20);
    FunctionCombo->setObjectName(QStringLiteral("FunctionCombo"));
    FunctionCombo->setVisible(prop.HasFunctions);
    for (QComboBox* c : {KeyCombo, FunctionCombo}) {
        QFont f = c->font();
        f.setPixelSize(10);
        c->setFont(f);
        c->view()->setMinimumWidth(80);
    }
    layoutControls();
}

// Runs in the constructor and again at the end of ShowValues, because the widths depend on items
// that are added there. With all controls at their minimum the positions are 4, 65, 91, 117 and
// 143. A hidden FunctionCombo is placed as well, being last it shifts nothing.
void THotkeyPropEditor::layoutControls()
{
    // Side by side, a pixel apart, each as wide as its items or text need.
    int x = 4;
    const auto next = [&x](QWidget* w, int width) {
        w->setGeometry(x, 2, width, 20);
        x += width + 1;
    };
    next(KeyCombo, itemsWidth(*KeyCombo, 60));
    for (QToolButton* b : {CtrlBtn, AltBtn, ShiftBtn})
        next(b, textWidth(*b, 25));
    next(FunctionCombo, itemsWidth(*FunctionCombo, 60));
}

void THotkeyPropEditor::ShowValues()
{
    const QVariantList v = Prop.Pending.toList();
    KeyCombo->clear();
    KeyCombo->addItems(HotkeyKeyNames());
    // Pending stores a key code, not a position in the list; the code is turned into an index here
    // and back again in Store.
    KeyCombo->setCurrentIndex(HotkeyKeyToIndex(std::uint16_t(v.value(0).toInt())));
    if (Prop.HasFunctions) {
        FunctionCombo->clear();
        FunctionCombo->addItems(Prop.Items);
        const int action = v.value(4).toInt();
        // Adding items to an empty drop-down selects the first one, so an action outside the list
        // has to be set to -1 explicitly or the row would show a function that was never chosen.
        FunctionCombo->setCurrentIndex(action >= 0 && action < Prop.Items.size() ? action : -1);
    }
    m_filled = true;
    layoutControls();
}

void THotkeyPropEditor::Store()
{
    if (!m_filled)
        return;
    // The order must match what the constructor and ShowValues read by position. A row without
    // functions always stores -1 as its last entry.
    Prop.Pending = QVariantList{int(HotkeyIndexToKey(KeyCombo->currentIndex())), ShiftBtn->isChecked(),
                                CtrlBtn->isChecked(), AltBtn->isChecked(),
                                Prop.HasFunctions ? FunctionCombo->currentIndex() : -1};
}

// ---------------------------------------------------------------- combos

TComboPropEditor::TComboPropEditor(TProp& prop, QWidget* parent, int height) : TPropEditor(prop, parent, height)
{
    // The drop-down is two pixels lower than the row, so a taller row, as the image variant asks
    // for, gets a taller drop-down.
    ComboBox = place(new QComboBox(PropPanel), 4, 1, prop.Width, height - 2);
    ComboBox->setObjectName(QStringLiteral("ComboBox"));
    ComboBox->setMaxVisibleItems(20);
    ComboBox->addItems(prop.Items);
    const int index = prop.Pending.toInt();
    // An index outside the items, such as 5 for three items, shows an empty box rather than the
    // first item that addItems selected.
    ComboBox->setCurrentIndex(index >= 0 && index < prop.Items.size() ? index : -1);
    ComboBox->resize(itemsWidth(*ComboBox, prop.Width), ComboBox->height());
}

void TComboPropEditor::Store()
{
    Prop.Pending = ComboBox->currentIndex();
}

// Static because the constructor needs it for the row height before the object exists. Without
// images 16 is used, the same size the constructor takes for its icons.
int TImageComboPropEditor::ImageHeight(const TProp& prop)
{
    return prop.Images.isEmpty() ? 16 : prop.Images.first().height();
}

// The row is 8 pixels taller than the first image: images 24 high give a row of 32 and a drop-down
// of 30. The first image sets the icon size for all items, and items beyond the last image stay
// without a picture.
TImageComboPropEditor::TImageComboPropEditor(TProp& prop, QWidget* parent)
    : TComboPropEditor(prop, parent, ImageHeight(prop) + 8)
{
    const QSize iconSize = prop.Images.isEmpty() ? QSize(16, 16) : prop.Images.first().size();
    ComboBox->setIconSize(iconSize);
    for (int i = 0; i < ComboBox->count() && i < prop.Images.size(); ++i)
        ComboBox->setItemIcon(i, QIcon(QPixmap::fromImage(prop.Images[i])));
    // Measured a second time, as the base constructor set the width before the icons were there.
    ComboBox->resize(itemsWidth(*ComboBox, prop.Width), ComboBox->height());
}

TEditComboPropEditor::TEditComboPropEditor(TProp& prop, QWidget* parent) : TPropEditor(prop, parent)
{
    ComboBox = place(new QComboBox(PropPanel), 4, 1, prop.Width, kControlHeight);
    ComboBox->setObjectName(QStringLiteral("ComboBox"));
    ComboBox->setEditable(true);
    ComboBox->setInsertPolicy(QComboBox::NoInsert);
    ComboBox->setMaxVisibleItems(20);
    ComboBox->addItems(prop.Items);
    ComboBox->setCurrentIndex(int(prop.Items.indexOf(prop.Pending.toString())));
    // Set after the index: a text that is not among the items gives index -1, which empties the
    // edit. The row's value is the text itself, so one outside the list is shown and stored like
    // any other.
    ComboBox->setEditText(prop.Pending.toString());
    ComboBox->resize(itemsWidth(*ComboBox, prop.Width), ComboBox->height());
}

void TEditComboPropEditor::Store()
{
    Prop.Pending = ComboBox->currentText();
}

// ---------------------------------------------------------------- group header

TCaptionPropEditor::TCaptionPropEditor(TProp& prop, QWidget* parent) : TPropEditor(prop, parent, 16)
{
    // Hiding the name column makes layoutColumns give PropPanel the whole row. It happens in the
    // constructor, ahead of the layout of the finished row.
    NamePanel->hide();
    PropPanel->setAutoFillBackground(true);
    QPalette pal = PropPanel->palette();
    pal.setColor(QPalette::Window, sysColor(clBtnShadow));
    pal.setColor(QPalette::WindowText, Qt::white);
    PropPanel->setPalette(pal);
    PropPanel->setCursor(Qt::PointingHandCursor);
    CaptionLabel = new QLabel(PropPanel);
    CaptionLabel->setObjectName(QStringLiteral("CaptionLabel"));
    CaptionLabel->setTextFormat(Qt::PlainText);
    CaptionLabel->setAlignment(Qt::AlignCenter);
    QFont bold = CaptionLabel->font();
    bold.setBold(true);
    CaptionLabel->setFont(bold);
    // The label covers the whole panel and would otherwise be the target of clicks. Letting them
    // through brings them to PropPanel, whose filter turns them into PanelClicked.
    CaptionLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    UpdateCaption();
}

void TCaptionPropEditor::UpdateCaption()
{
    CaptionLabel->setText(shownCaption(Prop.Caption));
    CaptionLabel->setGeometry(0, 0, PropPanel->width(), height());
}

void TCaptionPropEditor::resizeEvent(QResizeEvent* event)
{
    // The base has to go first, as it gives PropPanel its new width, which the label then takes
    // over.
    TPropEditor::resizeEvent(event);
    CaptionLabel->setGeometry(0, 0, PropPanel->width(), height());
}

// The label is as wide as the panel, so its geometry says nothing about the content; the width of
// the text is returned instead.
int TCaptionPropEditor::ContentRight() const
{
    return CaptionLabel->fontMetrics().horizontalAdvance(CaptionLabel->text());
}

// ---------------------------------------------------------------- texts

namespace {

QLineEdit* lineEdit(QWidget* parent, const QString& text, int maxLength)
{
    auto* e = new QLineEdit(parent);
    // 0 means no limit; QLineEdit's own default would cut at 32767.
    e->setMaxLength(maxLength > 0 ? maxLength : std::numeric_limits<int>::max());
    // Set after the limit, because QLineEdit cuts the text to the limit in force at that moment.
    // The cursor then goes to the start so that a long text shows its beginning.
    e->setText(text);
    e->setCursorPosition(0);
    return e;
}

} // namespace

TEditPropEditor::TEditPropEditor(TProp& prop, QWidget* parent) : TPropEditor(prop, parent)
{
    LineEdit = lineEdit(PropPanel, prop.Pending.toString(), prop.MaxLength);
    LineEdit->setObjectName(QStringLiteral("LineEdit"));
    if (prop.Masked) {
        // Neither the text nor its length shows.
        LineEdit->setEchoMode(QLineEdit::Password);
        place(LineEdit, 4, 1, prop.Width, kControlHeight);
        return;
    }
    // Prop.Width is the least width; a longer text widens the edit up to MaxFitWidth. This is
    // decided once from the starting text and does not follow later typing.
    place(LineEdit, 4, 1, std::max(prop.Width, TextFitWidth(*LineEdit)), kControlHeight);
}

int TEditPropEditor::TextFitWidth(const QLineEdit& edit)
{
    // The edit's frame and margins: its size hint less the 17 'x' that Qt
    // sizes its text area for.
    const QFontMetrics fm = edit.fontMetrics();
    // If 17 letters take 102 pixels and the hint is 110, frame and margins make up 8. A text of
    // 200 pixels then asks for 200 + 8 + 2 = 210, unless MaxFitWidth is less.
    const int chrome = edit.sizeHint().width() - 17 * fm.horizontalAdvance(QLatin1Char('x'));
    return std::min(fm.horizontalAdvance(edit.text()) + chrome + 2, MaxFitWidth);
}

void TEditPropEditor::Store()
{
    Prop.Pending = LineEdit->text();
}

TMemoPropEditor::TMemoPropEditor(TProp& prop, QWidget* parent) : TPropEditor(prop, parent, prop.Height + 5)
{
    Memo = place(new QPlainTextEdit(PropPanel), 4, 1, prop.Width, prop.Height);
    Memo->setObjectName(QStringLiteral("Memo"));
    Memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Tab moves on to the next control like in the other rows, so it cannot be typed into the
    // text.
    Memo->setTabChangesFocus(true);
    Memo->setPlainText(prop.Pending.toStringList().join(QLatin1Char('\n')));
}

// Turns the memo's text into the list that Pending holds. An empty text gives no lines at all, and
// one line break at the end does not count as a further line: "a\nb\n" gives a and b, while
// "a\n\n" gives a and an empty line.
QStringList TMemoPropEditor::Lines(const QString& text)
{
    if (text.isEmpty())
        return {};
    QStringList lines = text.split(QLatin1Char('\n'));
    if (lines.size() > 1 && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

void TMemoPropEditor::Store()
{
    Prop.Pending = Lines(Memo->toPlainText());
}

TCheckPropEditor::TCheckPropEditor(TProp& prop, QWidget* parent) : TPropEditor(prop, parent)
{
    CheckBox = new QCheckBox(QStringLiteral(" "), PropPanel);
    CheckBox->setObjectName(QStringLiteral("CheckBox"));
    CheckBox->move(4, 2);
    // Kept as narrow as its hint, so that clicks on the rest of the panel reach PropPanel and are
    // reported as PanelClicked.
    CheckBox->resize(CheckBox->sizeHint().width(), 21);
    CheckBox->setChecked(prop.Pending.toBool());
}

void TCheckPropEditor::Store()
{
    Prop.Pending = CheckBox->isChecked();
}

// ---------------------------------------------------------------- files

TFilePropEditor::TFilePropEditor(TProp& prop, QWidget* parent) : TPropEditor(prop, parent)
{
    LineEdit = lineEdit(PropPanel, prop.Pending.toString(), prop.MaxLength);
    LineEdit->setObjectName(QStringLiteral("LineEdit"));
    // Room for the starting name beside the browse button.
    place(LineEdit, 4, 1, std::max(prop.Width, TEditPropEditor::TextFitWidth(*LineEdit) + kBrowseButtonWidth),
          kControlHeight);
    // Added after the edit was measured, which is why the width above includes kBrowseButtonWidth
    // separately. The action sits inside the edit and is no child widget of PropPanel, so
    // Focusables does not list it.
    BrowseAction = LineEdit->addAction(style()->standardIcon(QStyle::SP_DirOpenIcon), QLineEdit::TrailingPosition);
    BrowseAction->setObjectName(QStringLiteral("BrowseAction"));
    BrowseAction->setToolTip(QStringLiteral("..."));
    connect(BrowseAction, &QAction::triggered, this, &TFilePropEditor::Browse);
}

// Converts pairs of description and patterns, separated by "|", to Qt's form. "Text
// (*.txt)|*.txt;*.csv|All|*.*" splits into four parts and becomes "Text (*.txt *.csv);;All (*.*)".
// A last part without a partner is ignored, so an empty filter gives an empty result and Browse
// sets none.
QString TFilePropEditor::QtFilter(const QString& filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList out;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString description = parts[i].trimmed();
        const QString patterns = parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts).join(QLatin1Char(' '));
        // Qt reads the patterns from the last parentheses: keep only ours.
        if (description.endsWith(QLatin1Char(')')) && description.contains(QLatin1Char('(')))
            description = description.left(description.lastIndexOf(QLatin1Char('('))).trimmed();
        out << description + QStringLiteral(" (") + patterns + QLatin1Char(')');
    }
    return out.join(QStringLiteral(";;"));
}

void TFilePropEditor::Browse()
{
    const bool save = Prop.Kind == PropKind::SaveFile;
    QFileDialog dialog(window());
    // Comes before the other settings, as Qt expects this option to be settled before the dialog
    // is configured.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);  // the row only names the file
    const QString filter = QtFilter(Prop.Filter);
    if (!filter.isEmpty())
        dialog.setNameFilter(filter);
    QString ext = Prop.DefaultExt;
    if (ext.startsWith(QLatin1Char('.')))
        ext.remove(0, 1);
    dialog.setDefaultSuffix(ext);
    const QString current = LineEdit->text().trimmed();
    if (!current.isEmpty()) {
        // The name is resolved against ProjectFolder just to open the dialog in the right place;
        // the edit keeps what was typed. If that folder does not exist, the dialog stays in its
        // default one and still offers the file name.
        const QFileInfo info(resolveFileName(current, ProjectFolder));
        if (info.dir().exists())
            dialog.setDirectory(info.dir());
        // After setDirectory, since a bare file name is taken relative to the dialog's current
        // folder.
        dialog.selectFile(info.fileName());
    } else if (!ProjectFolder.isEmpty()) {
        dialog.setDirectory(ProjectFolder);
    }
    // A cancelled dialog leaves the edit as it was. A chosen file arrives as a full path, even if
    // the edit held a relative name before, and reaches Pending with Store.
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        LineEdit->setText(QDir::toNativeSeparators(dialog.selectedFiles().constFirst()));
}

void TFilePropEditor::Store()
{
    Prop.Pending = LineEdit->text();
}

// ---------------------------------------------------------------- numbers

TSpinPropEditor::TSpinPropEditor(TProp& prop, QWidget* parent) : TPropEditor(prop, parent)
{
    SpinBox = place(new QSpinBox(PropPanel), 4, 1, prop.Width, kControlHeight);
    SpinBox->setObjectName(QStringLiteral("SpinBox"));
    // A maximum below the minimum is raised to it, which leaves the box a single value instead of
    // a reversed range.
    SpinBox->setRange(prop.Min, std::max(prop.Min, prop.Max));
    SpinBox->setValue(prop.Pending.toInt());
    // Read back from the box because setValue limits the number to the range: a stored 250 in a
    // range of 1 to 100 makes this 100, and that is what Store compares with.
    m_shown = SpinBox->value();
}

// A stored value beyond the box's range shows as its nearest end; until the
// user sets another value the row gives the stored one back.
void TSpinPropEditor::Store()
{
    // Takes over text that is still being typed, so that value() below matches what the box shows.
    SpinBox->interpretText();
    if (SpinBox->value() != m_shown)
        Prop.Pending = SpinBox->value();
}

TRangePropEditor::TRangePropEditor(TProp& prop, QWidget* parent) : TPropEditor(prop, parent)
{
    const QStringList v = prop.Pending.toStringList();
    // Both bounds are plain text without a length limit and are stored as typed, low first; the
    // row neither checks their order nor turns them into numbers.
    LowEdit = place(lineEdit(PropPanel, v.value(0), 0), 4, 1, kNoWidthArgument, kControlHeight);
    LowEdit->setObjectName(QStringLiteral("LowEdit"));
    HighEdit = place(lineEdit(PropPanel, v.value(1), 0), 80, 1, kNoWidthArgument, kControlHeight);
    HighEdit->setObjectName(QStringLiteral("HighEdit"));
}

void TRangePropEditor::Store()
{
    Prop.Pending = QStringList{LowEdit->text(), HighEdit->text()};
}

TDayTimePropEditor::TDayTimePropEditor(TProp& prop, QWidget* parent) : TPropEditor(prop, parent)
{
    const QVariantList v = prop.Pending.toList();
    // Builds one of the three boxes; the hint serves as tooltip and as start of the object name,
    // as in "HSpin". A part missing from Pending reads as 0, and one beyond the range shows as the
    // nearest end.
    auto spin = [&](int x, int max, const char* hint, int value) {
        auto* s = place(new QSpinBox(PropPanel), x, 1, 40, kControlHeight);
        s->setObjectName(QLatin1String(hint) + QStringLiteral("Spin"));
        s->setRange(0, max);
        s->setValue(value);
        s->setToolTip(QLatin1String(hint));
        s->setAlignment(Qt::AlignRight);
        return s;
    };
    HourSpin = spin(4, 23, "H", v.value(0).toInt());
    MinuteSpin = spin(44, 59, "M", v.value(1).toInt());
    SecondSpin = spin(84, 59, "S", v.value(2).toInt());
}

void TDayTimePropEditor::Store()
{
    for (QSpinBox* s : {HourSpin, MinuteSpin, SecondSpin})
        s->interpretText();
    Prop.Pending = QVariantList{HourSpin->value(), MinuteSpin->value(), SecondSpin->value()};
}

// ---------------------------------------------------------------- format

TFormatPropEditor::TFormatPropEditor(TProp& prop, QWidget* parent) : TPropEditor(prop, parent)
{
    // FormatVar is dereferenced here and in Edit, so a row of this kind needs it set before it is
    // created.
    KindLabel = new QLabel(FormatKindName(prop.FormatVar->Flags), PropPanel);
    KindLabel->setObjectName(QStringLiteral("KindLabel"));
    KindLabel->move(4, 4);
    KindLabel->adjustSize();
    ChangeBtn->show();
    PropPanel->setCursor(Qt::PointingHandCursor);
}

int TFormatPropEditor::ContentRight() const
{
    // The base leaves ChangeBtn out, so its width and a gap of 4 are added: a label ending at 60
    // and a button of 20 give 84.
    return TPropEditor::ContentRight() + 4 + ChangeBtn->width();
}

// Passes the format variable itself to the dialog, so a change is there at once and does not wait
// for Store. When EditFormat reports one, the label is renamed and resized, and ContentChanged
// tells the outside that the row's content may need another width.
void TFormatPropEditor::Edit()
{
    if (EditFormat(*Prop.FormatVar, Prop.Caption, window())) {
        KindLabel->setText(FormatKindName(Prop.FormatVar->Flags));
        KindLabel->adjustSize();
        emit ContentChanged();
    }
}

// ---------------------------------------------------------------- factory

TPropEditor* CreatePropEditor(TProp& prop, QWidget* parent)
{
    // A kind without a case falls through to the plain row below, which shows its name and has no
    // control for the value. File and SaveFile rows share Browse, which looks at Prop.Kind to tell
    // opening from saving. The parent passed in owns the new row.
    switch (prop.Kind) {
    case PropKind::Color: return new TColorPropEditor(prop, parent);
    case PropKind::FontName: return new TFontNamePropEditor(prop, parent);
    case PropKind::FontStyle: return new TFontStylePropEditor(prop, parent);
    case PropKind::Hotkey: return new THotkeyPropEditor(prop, parent);
    case PropKind::Combo: return new TComboPropEditor(prop, parent);
    case PropKind::ImageCombo: return new TImageComboPropEditor(prop, parent);
    case PropKind::EditCombo: return new TEditComboPropEditor(prop, parent);
    case PropKind::Caption: return new TCaptionPropEditor(prop, parent);
    case PropKind::Edit: return new TEditPropEditor(prop, parent);
    case PropKind::Memo: return new TMemoPropEditor(prop, parent);
    case PropKind::Check: return new TCheckPropEditor(prop, parent);
    case PropKind::File: return new TFilePropEditor(prop, parent);
    case PropKind::SaveFile: return new TSaveFilePropEditor(prop, parent);
    case PropKind::Spin: return new TSpinPropEditor(prop, parent);
    case PropKind::Range: return new TRangePropEditor(prop, parent);
    case PropKind::DayTime: return new TDayTimePropEditor(prop, parent);
    case PropKind::Format: return new TFormatPropEditor(prop, parent);
    }
    return new TPropEditor(prop, parent);
}
