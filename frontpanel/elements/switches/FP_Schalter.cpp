/*
 * Runs one panel switch or push button. Mouse, keys, wheel and hotkeys end in SetEingeschaltet,
 * which stores the state, brings the face and lamp children in line and asks for a repaint. The
 * look takes its own path: colour, type, rotation and representation choose the source bitmaps,
 * updatePictures makes pixmaps of them, and paintEvent draws the one for the current state. Stock
 * pixmaps come from a shared cache, a user's own are built per element. Reading a panel depends on
 * order, because setting colour or type replaces OnBitmap and OffBitmap with stock pictures.
 */
#include "frontpanel/elements/switches/FP_Schalter.h"

#include "core/Globals.h"
#include "core/IniFile.h"
#include "core/Stream.h"
#include "frontpanel/elements/lights/FP_Lampe.h"

#include <QBitmap>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

namespace {

constexpr int kHotkeys = 10;

// A stock picture turned by quarter turns clockwise, and as drawn; made
// once and shared by every switch.
struct StockLook {
    // The turned picture without a mask, from which SetFarbe fills OnBitmap and OffBitmap.
    TBitmap Picture;
    // The same picture ready to draw, masked if its type has a key colour.
    QPixmap Pixmap;
};
// The reference points into the hash, and a later insert may move the entries, so callers copy
// what they need before asking for another look.
const StockLook& stockLook(int id, int rotation)
{
    static QHash<int, StockLook> looks;
    // Four slots per picture number, one for each quarter turn: picture 12108 turned once has the
    // key 48433, and the next number starts at 48436.
    const int key = id * 4 + (rotation & 3);
    auto it = looks.find(key);
    if (it == looks.end()) {
        StockLook look;
        look.Picture = StockPicture(id);
        RotateQuarters(look.Picture, rotation);
        // Undoes the numbering of StockPictureId to get the type: 12308 leaves 308, then 8, then
        // type 4, which is keyed. The off and on numbers of a pair halve to the same type.
        const int rest = id - 12100;
        const bool transparent = rest >= 0 && SwitchPictureIsTransparent(TSchalterTyp((rest % 100) / 2));
        // Keyed after the turn, so the key colour is read from whichever corner now lies top left.
        // This works because the keyed drawings leave their corners free.
        look.Pixmap = KeyedPixmap(look.Picture.Image, transparent);
        it = looks.insert(key, look);
    }
    return *it;
}

} // namespace

// The key is compared exactly, so a pixel that differs even slightly from the corner stays opaque.
QPixmap KeyedPixmap(const QImage& image, bool transparent)
{
    // A null image has no pixel (0, 0) to take the key from, so it gives a null pixmap, which
    // paintEvent skips.
    if (image.isNull())
        return {};
    QPixmap pixmap = QPixmap::fromImage(image);
    if (transparent)
        pixmap.setMask(pixmap.createMaskFromColor(QColor::fromRgb(image.pixel(0, 0)), Qt::MaskInColor));
    return pixmap;
}

// Both children exist from the start and belong to this widget, which deletes them. They are
// created before the body runs because SetTaster and SetFarbe at its end rely on the members being
// ready.
TSchalter::TSchalter(QWidget* parent)
    : TPanelElement(parent), m_face(new TGradBtn(this)), m_lamp(new TLampFace(this))
{
    BorderWidth = 3;
    BackgroundFollowsPanel = true;
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    SetHint(Lang3("Schalter", "Switch", "Interrupteur"));
    for (int i = 0; i < kHotkeys; ++i)
        AddHotkey();

    m_face->hide();
    m_face->SetBeginColor(clSilver);
    m_face->SetEndColor(clGray);
    m_face->SetGradientStyle(gsHorizontal);
    m_face->SwapColors = false;
    m_face->ShowFocus = false;
    m_face->BisteKnopf = true;
    m_face->SetCaption(QStringLiteral("Click"));
    // The element itself must keep the keyboard focus, since its own key handlers work the switch.
    m_face->setFocusPolicy(Qt::NoFocus);
    m_face->setCursor(Qt::PointingHandCursor);
    // A click on the face goes to that child and not to mousePressEvent here, so the face's
    // signals are led into the same press and release.
    connect(m_face, &TGradBtn::pressed, this, [this](QMouseEvent* e) {
        if (e->button() == Qt::LeftButton)
            press(Qt::LeftButton);
    });
    connect(m_face, &TGradBtn::released, this, [this](QMouseEvent* e) {
        if (e->button() == Qt::LeftButton)
            release(Qt::LeftButton);
    });
    connect(m_face, &TGradBtn::doubleClicked, this, [this] {
        if (userEdit || LaufzeitEinstellbar) {
            EditProperties();
            update();
        }
    });

    m_lamp->hide();
    // The lamp only shows the state: mouse events pass through it to this widget, which handles
    // them as on a picture.
    m_lamp->setEnabled(false);
    m_lamp->setAttribute(Qt::WA_TransparentForMouseEvents);

    SetTaster(false);
    // Loads the first pictures and sets the first size, that of the Kippschalter2 picture plus the
    // bevel.
    SetFarbe(schwarz);
}

TSchalter::~TSchalter() = default;

// ---------------------------------------------------------------- state

void TSchalter::SetEingeschaltet(bool on)
{
    // An unchanged state returns before the face and lamp are touched. Code that has altered them
    // and needs them aligned must change the state and change it back, as ReadFromStream does.
    if (on == m_on)
        return;
    m_on = on;
    m_face->SetPressed(on);
    m_lamp->SetLedOn(on);
    m_lamp->SetOuterBorderStyle(on ? iablsDown : iablsUp);
    update();
}

void TSchalter::ResetToDefault()
{
    SetEingeschaltet(DefaultState);
}

// Switching to push-button mode also replaces the type, and with it the pictures. Switching back
// changes only the hotkey list; type and hint stay as they are.
void TSchalter::SetTaster(bool taster)
{
    m_taster = taster;
    if (taster) {
        SetHint(Lang3("Taster", "Push button", "Bouton-poussoir"));
        SetTyp(Druckschalter);
        HotkeyActions = {QStringLiteral(" --- "), QStringLiteral("= PSH")};
    } else {
        // The order matches the case numbers in HotkeyPressed: 1 toggles, 2 switches on, 3 off, 4
        // resets.
        HotkeyActions = {QStringLiteral(" ---"), QStringLiteral("= TOG"), QStringLiteral("= ON"),
                         QStringLiteral("= OFF"), QStringLiteral("= RST")};
    }
}

// ---------------------------------------------------------------- look

void TSchalter::SetFarbe(TFarbe farbe)
{
    m_farbe = farbe;
    // Overwrites both bitmaps in every representation, so a user's own pictures have to be set
    // after this call.
    OffBitmap = stockLook(StockPictureId(farbe, m_typ, false), Rotation).Picture;
    OnBitmap = stockLook(StockPictureId(farbe, m_typ, true), Rotation).Picture;
    updatePictures();
    // A picture that cannot stretch dictates the size of the element: 27 x 40 with a bevel of 2
    // gives 31 x 44. Stretchable looks keep the size they have.
    if (!(GetBisteHSkalierbar() && GetBisteVSkalierbar())) {
        const int e = BevelExtent();
        resize(OnBitmap.Width() + 2 * e, OnBitmap.Height() + 2 * e);
    }
    update();
}

void TSchalter::SetTyp(TSchalterTyp typ)
{
    m_typ = typ;
    SetFarbe(m_farbe);
}

// Leaves OnBitmap, OffBitmap and the element's size alone, so it can follow the loading of a
// user's pictures. The new value is stored first because updatePictures depends on it.
void TSchalter::SetDarstellung(int representation)
{
    m_darstellung = std::int16_t(representation);
    m_face->setVisible(representation == dsFace);
    m_lamp->setVisible(representation == dsLamp);
    layoutChildren();
    updatePictures();
    update();
}

void TSchalter::updatePictures()
{
    // A user's pictures follow the element's transparency setting; the stock ones are keyed by
    // their type and come ready from the cache.
    if (m_darstellung == dsUser) {
        m_onPicture = KeyedPixmap(OnBitmap.Image, GetBisteTransparent());
        m_offPicture = KeyedPixmap(OffBitmap.Image, GetBisteTransparent());
    } else {
        m_onPicture = stockLook(StockPictureId(m_farbe, m_typ, true), Rotation).Pixmap;
        m_offPicture = stockLook(StockPictureId(m_farbe, m_typ, false), Rotation).Pixmap;
    }
}

QPixmap TSchalter::ShownPicture() const
{
    return m_on ? m_onPicture : m_offPicture;
}

bool TSchalter::GetBisteHSkalierbar() const
{
    // Of the stock pictures only types 5 to 8 stretch. The test is a range, so these four must
    // stay together in the enum.
    if (m_darstellung == dsStock)
        return m_typ >= Wippe1 && m_typ <= Wippe4;
    return true;
}

void TSchalter::SetBisteTransparent(bool transparent)
{
    // The base class goes first, because updatePictures reads the setting back through
    // GetBisteTransparent.
    TPanelElement::SetBisteTransparent(transparent);
    if (m_darstellung == dsUser)
        updatePictures();
}

void TSchalter::EditFrame()
{
    TPanelElement::EditFrame();
    // The bevel may have a new width now. SetFarbe fits a stock element of fixed size around its
    // picture again, and the children are then placed inside the new bevel.
    if (m_darstellung == dsStock)
        SetFarbe(m_farbe);
    layoutChildren();
}

void TSchalter::layoutChildren()
{
    const int e = BevelExtent();
    // The children fill what the bevel leaves: 60 x 40 with an extent of 3 gives 54 x 34 at (3,
    // 3).
    const QRect inner = rect().adjusted(e, e, -e, -e);
    m_face->setGeometry(inner);
    m_lamp->setGeometry(inner);
}

void TSchalter::resizeEvent(QResizeEvent* event)
{
    layoutChildren();
    TPanelElement::resizeEvent(event);
}

// Draws the frame, then the picture, then the focus mark on top. The button face is a child and
// paints itself, so it has no branch here.
void TSchalter::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    PaintFrame(p);
    const int e = BevelExtent();
    const QRect inner = rect().adjusted(e, e, -e, -e);
    const QPixmap& picture = m_on ? m_onPicture : m_offPicture;
    if (m_darstellung == dsStock && !picture.isNull()) {
        if (GetBisteHSkalierbar() || GetBisteVSkalierbar())
            p.drawPixmap(inner, picture);
        else
            p.drawPixmap(e, e, picture);
    } else if (m_darstellung == dsUser && !picture.isNull()) {
        p.drawPixmap(inner, picture);
    } else if (m_darstellung == dsLamp) {
        // The lamp covers the panel behind it, so it is handed a snapshot of that area at each
        // paint; a null pixmap means no transparency.
        m_lamp->SetBackground(GetBisteTransparent() ? TransparentSnapshot() : QPixmap(), inner);
    }
    if (hasFocus())
        DrawFocusMark(p);
}

// ---------------------------------------------------------------- input

void TSchalter::focusInEvent(QFocusEvent* event)
{
    TPanelElement::focusInEvent(event);
    m_face->update();
}

void TSchalter::focusOutEvent(QFocusEvent* event)
{
    TPanelElement::focusOutEvent(event);
    m_face->update();
}

void TSchalter::pushOn()
{
    m_holding = true;
    SetEingeschaltet(true);
}

void TSchalter::pushOff()
{
    m_holding = false;
    SetEingeschaltet(false);
}

// Any mouse button takes the focus, but only the left one changes the state. A switch acts here on
// the press, a push button goes on until release.
void TSchalter::press(Qt::MouseButton button)
{
    if (isEnabled() && isVisible())
        setFocus(Qt::MouseFocusReason);
    if (button != Qt::LeftButton)
        return;
    if (m_taster)
        pushOn();  // the widget pressed keeps the mouse until the release
    else
        SetEingeschaltet(!m_on);
}

void TSchalter::release(Qt::MouseButton button)
{
    // The release counts wherever the pointer then is.
    if (button == Qt::LeftButton && m_taster)
        pushOff();
}

void TSchalter::mousePressEvent(QMouseEvent* event)
{
    // While the panel is being edited a press belongs to the base class and must not operate the
    // switch.
    if (userEdit) {
        TPanelElement::mousePressEvent(event);
        return;
    }
    press(event->button());
}

void TSchalter::mouseReleaseEvent(QMouseEvent* event)
{
    if (!userEdit)
        release(event->button());
    QWidget::mouseReleaseEvent(event);
}

void TSchalter::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    const bool ours = key == Qt::Key_Space || key == Qt::Key_PageUp || key == Qt::Key_PageDown ||
                      key == Qt::Key_End || key == Qt::Key_Home;
    if (ours && !userEdit) {
        // Each of the five keys works a push button. For a switch, Space toggles, Page Up and End
        // switch on, Page Down and Home switch off.
        if (m_taster) {
            pushOn();
        } else if (key == Qt::Key_Space) {
            SetEingeschaltet(!m_on);
        } else {
            SetEingeschaltet(key == Qt::Key_PageUp || key == Qt::Key_End);
        }
    }
    TPanelElement::keyPressEvent(event);
}

void TSchalter::keyReleaseEvent(QKeyEvent* event)
{
    // The key list has to match the one in keyPressEvent, otherwise a push button could be pressed
    // by a key whose release is ignored.
    const int key = event->key();
    const bool ours = key == Qt::Key_Space || key == Qt::Key_PageUp || key == Qt::Key_PageDown ||
                      key == Qt::Key_End || key == Qt::Key_Home;
    // Auto-repeat releases come between repeated presses: the key is held.
    if (ours && m_taster && !userEdit && !event->isAutoRepeat())
        pushOff();
    TPanelElement::keyReleaseEvent(event);
}

void TSchalter::wheelEvent(QWheelEvent* event)
{
    // The direction sets the state instead of toggling it, so further notches the same way change
    // nothing. Push buttons are left out because a wheel has no release to end the push.
    if (!m_taster && !userEdit) {
        const int dy = event->angleDelta().y();
        if (dy > 0)
            SetEingeschaltet(true);
        else if (dy < 0)
            SetEingeschaltet(false);
    }
    // Accepted even when nothing changed, so that the turn does not go on to the parent widget.
    event->accept();
}

void TSchalter::HotkeyPressed(THotkey& hotkey)
{
    switch (hotkey.Action) {
    case 1:
        if (m_taster)
            SetEingeschaltet(true);
        else
            SetEingeschaltet(!m_on);
        break;
    case 2: SetEingeschaltet(true); break;
    case 3: SetEingeschaltet(false); break;
    case 4: ResetToDefault(); break;
    default: break;
    }
}

void TSchalter::HotkeyReleased(THotkey& hotkey)
{
    // Only the push action lasts as long as the key; the others were finished on the press.
    if (hotkey.Action == 1 && m_taster)
        SetEingeschaltet(false);
}

// ---------------------------------------------------------------- state files

void TSchalter::SaveState(IniFile& ini, const QString& section)
{
    // A push button has no position worth keeping, so it writes no entry.
    if (!m_taster)
        ini.writeBool(section + QLatin1Char('.') + ElementName(), QStringLiteral("Status"), m_on);
}

bool TSchalter::LoadState(IniFile& ini, const QString& section, bool checkOnly)
{
    // Nothing was saved for a push button, so a missing entry is no failure.
    if (m_taster)
        return true;
    const QString s = section + QLatin1Char('.') + ElementName();
    // A check only reports whether the entry exists and leaves the state untouched.
    if (checkOnly)
        return ini.valueExists(s, QStringLiteral("Status"));
    SetEingeschaltet(ini.readBool(s, QStringLiteral("Status"), DefaultState));
    return true;
}

// ---------------------------------------------------------------- stream

void TSchalter::WriteToStream(StreamWriter& w)
{
    // The order and width of the fields must stay in step with ReadFromStream, which reads them
    // one after another without any tags.
    TPanelElement::WriteToStream(w);
    w.writeRawByte(m_farbe);
    w.writeRawByte(m_typ);
    w.writeBoolean(DefaultState);
    // For a version 2 file this flag is all that tells the representation; from version 3 on the
    // number further down overrides it.
    w.writeBoolean(m_darstellung == dsFace);
    w.writeString(m_face->Caption());
    // The face swaps its colours while pressed: stored in released order.
    w.writeRawInt32(std::int32_t(m_on ? m_face->EndColor() : m_face->BeginColor()));
    w.writeRawInt32(std::int32_t(m_on ? m_face->BeginColor() : m_face->EndColor()));
    w.writeRawByte(m_face->GradientStyle());
    w.writeRawByte(m_face->TextStyle());
    w.writeInteger(width());
    w.writeInteger(height());
    const TFont& font = m_face->Font();
    w.writeShortString(font.Name, 31);
    // Only the height is stored; the reader works out the size from it.
    w.writeRawInt16(std::int16_t(font.Height));
    w.writeRawByte(font.Style);
    w.writeRawInt32(std::int32_t(font.Color));
    w.writeRawInt16(m_darstellung);
    w.writeRawByte(std::uint8_t(Rotation));
    if (m_darstellung == dsUser) {
        WriteBitmapFileImage(w, OnBitmap);
        WriteBitmapFileImage(w, OffBitmap);
    } else if (m_darstellung == dsLamp) {
        w.writeRawInt32(std::int32_t(m_lamp->LedPlasticColor()));
        w.writeRawByte(m_lamp->LedClass());
        w.writeInteger(m_lamp->Angle());
        w.writeInteger(m_lamp->OuterBorderDepth());
    }
}

// Fields are applied as they arrive, so an error thrown halfway leaves the element partly changed.
void TSchalter::ReadFromStream(StreamReader& r, int fileVersion)
{
    TPanelElement::ReadFromStream(r, fileVersion);
    const auto farbe = TFarbe(ReadByteCode(r, blau, Lang3("Schalterfarbe", "switch colour", "couleur d´interrupteur")));
    const auto typ =
        TSchalterTyp(ReadByteCode(r, Drucktaster, Lang3("Schaltertyp", "switch type", "type d´interrupteur")));
    // A push button is on only while held: it starts released, whatever
    // the settings it takes (a switch's copied to it, or a stored ON).
    DefaultState = r.readBoolean() && !m_taster;
    // Set directly, so that SetTyp loads the pictures once for the new colour and type together.
    m_farbe = farbe;
    SetTyp(typ);
    // Must precede the face colours, whose order below depends on m_on.
    SetEingeschaltet(DefaultState);
    int representation = m_darstellung;
    if (fileVersion >= 2) {
        if (r.readBoolean())
            representation = dsFace;
        m_face->SetCaption(r.readString());
        const auto first = TColor(std::uint32_t(r.readRawInt32()));
        const auto second = TColor(std::uint32_t(r.readRawInt32()));
        // Undoes the stored released order for a pressed face: silver then grey, read while on,
        // makes grey the begin colour and silver the end colour.
        m_face->SetBeginColor(m_on ? second : first);
        m_face->SetEndColor(m_on ? first : second);
        m_face->SetGradientStyle(
            TGradientStyle(ReadByteCode(r, gsHorizCenter, Lang3("Farbverlauf", "gradient style", "style de dégradé"))));
        m_face->SetTextStyle(TTextStyle(ReadByteCode(r, tsInset, Lang3("Textstil", "text style", "style de texte"))));
        const int w = ReadElementSide(r);
        const int h = ReadElementSide(r);
        resize(w, h);
        m_face->SetTxtHiliteClr(m_face->BeginColor());
        m_face->SetTxtShadowClr(m_face->EndColor());
        TFont font;
        font.Name = r.readShortString(31);
        font.Height = r.readRawInt16();
        font.Size = FontSizeOfHeight(font.Height);
        font.Style = r.readRawByte() & 0x0F;
        font.Color = TColor(std::uint32_t(r.readRawInt32()));
        m_face->SetFont(font);
    }
    if (fileVersion >= 3) {
        // Remembered before reading, so the error names the place where the bad value starts.
        const qint64 at = r.stream().position();
        representation = r.readRawInt16();
        if (representation < dsStock || representation > dsLamp)
            throw StreamError(StreamError::Kind::BadValue, at,
                              Lang3("Darstellung %1", "representation %1", "représentation %1").arg(representation));
        Rotation = ReadByteCode(r, 3, Lang3("Drehung", "rotation", "rotation"));
        // Representation and rotation must be in place before SetFarbe, which uses them to pick
        // the pictures and to decide whether the element takes the picture's size.
        m_darstellung = std::int16_t(representation);
        SetFarbe(m_farbe);
        if (representation == dsUser) {
            // Read after SetFarbe, which would otherwise replace them with stock pictures.
            OnBitmap = ReadBitmapFileImage(r);
            OffBitmap = ReadBitmapFileImage(r);
            // Sets the value it already has, just to have the pixmaps rebuilt from the bitmaps
            // read above.
            SetBisteTransparent(GetBisteTransparent());
        } else if (representation == dsLamp) {
            m_lamp->SetLedPlasticColor(TColor(std::uint32_t(r.readRawInt32())));
            m_lamp->SetLedClass(ReadByteCode(r, ialcTrapezium, Lang3("Lampenform", "lamp shape", "forme de lampe")));
            m_lamp->SetAngle(r.readInteger());
            m_lamp->SetOuterBorderDepth(ReadRimDepth(r));
        }
    }
    SetDarstellung(representation);
    // Twice: the state stays, and face and lamp are brought in line with it.
    SetEingeschaltet(!m_on);
    SetEingeschaltet(!m_on);
    update();
}
