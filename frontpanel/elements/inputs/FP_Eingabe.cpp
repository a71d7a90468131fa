/*
 * Panel entry elements for a number and for a line of text, each made of a one-line editor and an
 * enter button. Typing turns the editor black on white; Enter, the button or a focus that moves on
 * calls Take, which reads the editor's text into the element's value, reports it and brings the
 * element's own colours back. Hotkeys, reset and loading a saved state put their value into the
 * editor first and then go through the same Take. The shared base does the layout, the colours and
 * the stored fields, while the two elements add their preset through callbacks.
 */
#include "frontpanel/elements/inputs/FP_Eingabe.h"

#include "core/Cp1252.h"
#include "core/Globals.h"
#include "core/IniFile.h"
#include "core/Stream.h"
#include "core/Translation.h"
#include "frontpanel/elements/adjustors/FP_Poti.h"

#include <QFocusEvent>
#include <QIcon>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>

#include <cmath>

// The resources of a static library are registered by hand, once.
static void InitInputGlyphs()
{
    // Q_INIT_RESOURCE has to be expanded outside any namespace, which is why this function does
    // not stand in the unnamed one below.
    Q_INIT_RESOURCE(inputs);
}

namespace {

constexpr int kButtonWidth = 17;

// The numbers in the field: a blank, then the number.
QString Shown(double value)
{
    return QLatin1Char(' ') + TPanelElement::FloatToText(value);
}

// The width and height the entry fields store after their own fields.
void WriteSize(StreamWriter& w, const QWidget& element)
{
    w.writeInteger(element.width());
    w.writeInteger(element.height());
}

// Reads width before height, the order in which WriteSize stores them, each with the limits 0 to
// kMaxSide.
QSize ReadSize(StreamReader& r)
{
    const int w = adjustor::ReadIntIn(r, 0, adjustor::kMaxSide, Lang3("Breite", "width", "largeur"));
    const int h = adjustor::ReadIntIn(r, 0, adjustor::kMaxSide, Lang3("Höhe", "height", "hauteur"));
    return {w, h};
}

const QString kValue = QStringLiteral("Value");

} // namespace

// The one-line field: Enter takes over, other keys are announced first, a
// focus that moves on takes over, a double-click opens the dialog where the
// element allows it.
class TEntryLine final : public QLineEdit {
public:
    explicit TEntryLine(TEntryField& owner) : QLineEdit(&owner), m_owner(owner) {}

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        // Enter is handled here alone and does not reach QLineEdit, so neither BeforeKey nor the
        // editor sees it.
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            m_owner.Take();
            return;
        }
        m_owner.BeforeKey(*event);
        QLineEdit::keyPressEvent(event);
    }
    void focusInEvent(QFocusEvent* event) override
    {
        QLineEdit::focusInEvent(event);
        // QLineEdit selects its whole text when Tab brings the focus; dropping the selection keeps
        // the first key from overwriting it. Whether a key replaces the content is decided in
        // BeforeKey.
        deselect();
    }
    void focusOutEvent(QFocusEvent* event) override
    {
        QLineEdit::focusOutEvent(event);
        // Leaving for another control takes over; the window losing the
        // focus (another window, a menu) does not.
        const Qt::FocusReason r = event->reason();
        // Take runs even if nothing was typed, so a value already taken with Enter is reported
        // again when the focus moves on.
        if (r != Qt::ActiveWindowFocusReason && r != Qt::PopupFocusReason && r != Qt::MenuBarFocusReason)
            m_owner.Take();
    }
    void mouseDoubleClickEvent(QMouseEvent* event) override
    {
        if (m_owner.userEdit || m_owner.LaufzeitEinstellbar) {
            m_owner.EditProperties();
            m_owner.update();
            return;
        }
        QLineEdit::mouseDoubleClickEvent(event);
    }

private:
    TEntryField& m_owner;
};

// ------------------------------------------------------------ TEntryField

TEntryField::TEntryField(QWidget* parent) : TPanelElement(parent)
{
    BevelOuter = bvLowered;
    BevelWidth = 2;
    HintergrundFarbe = clBlack;
    m_feld = new TEntryLine(*this);
    m_feld->setFrame(false);
    m_feld->setTextMargins(0, 0, 0, 0);
    QFont f(QStringLiteral("Arial"));
    m_feld->setFont(f);
    // textChanged also fires for setText, so code that fills the field itself has to call
    // ShowColours afterwards, or the field would keep the editing colours.
    connect(m_feld, &QLineEdit::textChanged, this, [this] { MarkEditing(); });
    m_enter = new QToolButton(this);
    m_enter->setIcon(ReturnGlyph());
    m_enter->setIconSize(QSize(16, 16));
    // Without focus of its own the button leaves the focus in the field when clicked, so a click
    // takes the value once and not a second time through focusOutEvent.
    m_enter->setFocusPolicy(Qt::NoFocus);
    connect(m_enter, &QToolButton::clicked, this, [this] { Take(); });
    setFocusProxy(m_feld);
    ShowColours();
}

TEntryField::~TEntryField()
{
    // Its focus leaves while this part still stands.
    delete m_feld;
}

QIcon TEntryField::ReturnGlyph()
{
    // The static's initialiser runs at the first call only, before the icon is looked up in the
    // registered resources.
    static const bool registered = (InitInputGlyphs(), true);
    (void)registered;
    return QIcon(QStringLiteral(":/inputs/RETURN.svg"));
}

void TEntryField::ShowText(const QString& text)
{
    m_feld->setText(text);
    // Must follow setText, whose textChanged has just switched to the editing colours.
    ShowColours();
}

void TEntryField::MarkEditing()
{
    QPalette pal = m_feld->palette();
    pal.setColor(QPalette::Base, Qt::white);
    pal.setColor(QPalette::Text, Qt::black);
    m_feld->setPalette(pal);
}

void TEntryField::ShowColours()
{
    QPalette pal = m_feld->palette();
    pal.setColor(QPalette::Base, toQColor(HintergrundFarbe));
    pal.setColor(QPalette::Text, toQColor(SchriftFarbe));
    m_feld->setPalette(pal);
}

void TEntryField::SetHintergrundFarbe(TColor color)
{
    // Every paint hands the colour on: only a change reaches the field.
    if (color == HintergrundFarbe)
        return;
    QPalette pal = m_feld->palette();
    pal.setColor(QPalette::Base, toQColor(color));
    m_feld->setPalette(pal);
    TPanelElement::SetHintergrundFarbe(color);
}

void TEntryField::Report()
{
    // The callback is optional; with none set a new value is taken silently.
    if (m_onSetWert)
        m_onSetWert();
}

void TEntryField::Layout()
{
    const int e = BevelExtent();
    const int fieldHeight = std::max(height() - 6, 1);
    // The field is 6 pixels lower than the element and centred: at a height of 21 it is 15 high
    // and starts at y = 3. The lower limit of 1 keeps the sizes positive in a tiny element.
    m_feld->setGeometry(e, (height() - fieldHeight) / 2, std::max(width() - 21, 1), fieldHeight);
    // Font height is the cell: the characters take about seven eighths.
    QFont f = m_feld->font();
    // For a field 15 high this gives (15 - 1) * 7 / 8 = 12 pixels in integer arithmetic.
    f.setPixelSize(std::max((fieldHeight - 1) * 7 / 8, 1));
    m_feld->setFont(f);
    m_enter->setGeometry(width() - e - kButtonWidth, e, kButtonWidth, std::max(height() - 2 * e, 1));
}

// The order is the stored format: base fields, width, height, preset, background, text colour.
// ReadEntry reads the same order, so the two must be changed together.
void TEntryField::WriteEntry(StreamWriter& w, const std::function<void()>& writePreset)
{
    TPanelElement::WriteToStream(w);
    WriteSize(w, *this);
    writePreset();
    w.writeRawInt32(std::int32_t(HintergrundFarbe));
    w.writeRawInt32(std::int32_t(SchriftFarbe));
}

// readPreset only parses into a variable of the caller, and takePreset applies it. An exception
// while reading therefore leaves size, colours and preset as they were.
void TEntryField::ReadEntry(StreamReader& r, int fileVersion, const std::function<void()>& readPreset,
                            const std::function<void()>& takePreset)
{
    TPanelElement::ReadFromStream(r, fileVersion);
    const QSize size = ReadSize(r);
    readPreset();
    const TColor background = TColor(r.readRawInt32());
    const TColor text = TColor(r.readRawInt32());
    // Everything read: now the element takes it.
    resize(size);
    SchriftFarbe = text;
    // Assigned directly, not through SetHintergrundFarbe, so the palette is still the old one
    // here; the ShowText in takePreset brings both colours into the field.
    HintergrundFarbe = background;
    Layout();
    takePreset();
    update();
}

void TEntryField::resizeEvent(QResizeEvent* event)
{
    Layout();
    TPanelElement::resizeEvent(event);
}

// ------------------------------------------------------------ TNumEingabe

TNumEingabe::TNumEingabe(QWidget* parent) : TEntryField(parent)
{
    SetHint(Lang3("Numerische Eingabe", "Numeric input", "Entr\u00e9e num\u00e9rique"));
    for (int i = 0; i < kHotkeys; ++i)
        AddHotkey();
    HotkeyActions = {QStringLiteral(" ---"), QStringLiteral("= NUL"), QStringLiteral("= RST")};
    resize(96, 21);
    // Qt holds back the resize event of a widget that is not yet visible, so the children are
    // placed explicitly.
    Layout();
    ShowText(Shown(0));
}

QString TNumEingabe::FieldText() const
{
    return Feld()->text();
}

void TNumEingabe::Take()
{
    m_wert = TextToFloat(Feld()->text());
    // Rewrites the entry in the display's own number form. This comes before ShowColours because a
    // changed text sets the editing colours, and before m_showsValue is set, which marks the text
    // as a finished value.
    Feld()->setText(Shown(m_wert));
    Report();
    ShowColours();
    m_showsValue = true;
    update();
}

void TNumEingabe::BeforeKey(const QKeyEvent& event)
{
    // Keys that change the text replace a value shown; moving the cursor,
    // modifiers and Tab leave it.
    const bool edits = !event.text().isEmpty() && event.text().at(0).isPrint();
    const bool erases = event.key() == Qt::Key_Backspace || event.key() == Qt::Key_Delete;
    if (!edits && !erases)
        return;
    // With a taken 5 in the field, typing 7 leaves just 7, and a further 2 makes 72, since the
    // flag is then off. Backspace on a taken value empties the whole field.
    if (m_showsValue)
        Feld()->clear();
    m_showsValue = false;
}

// Take parses the text just written, so the value kept and reported is the one the shown text
// stands for, not necessarily every digit of the argument.
void TNumEingabe::SetAndTake(double value)
{
    m_wert = value;
    Feld()->setText(Shown(m_wert));
    Take();
}

void TNumEingabe::HotkeyPressed(THotkey& hotkey)
{
    switch (hotkey.Action) {
    case Nul:
        SetAndTake(0);
        break;
    case Reset:
        SetAndTake(Vorgabe);
        break;
    default:
        // Any other action takes the current value again: a half-typed entry is dropped and the
        // value is reported once more.
        SetAndTake(m_wert);
        break;
    }
}

void TNumEingabe::ResetToDefault()
{
    SetAndTake(Vorgabe);
}

void TNumEingabe::WriteToStream(StreamWriter& w)
{
    WriteEntry(w, [&] { w.writeRaw(&Vorgabe, sizeof Vorgabe); });
}

void TNumEingabe::ReadFromStream(StreamReader& r, int fileVersion)
{
    double preset = 0;
    ReadEntry(
        r, fileVersion,
        [&] {
            // Noted before the read so that the error names the start of the preset, not the
            // position after it.
            const qint64 at = r.stream().position();
            r.readRaw(&preset, sizeof preset);
            // The raw bytes may form an infinity or a NaN, which would otherwise become the preset
            // and be shown.
            if (!std::isfinite(preset))
                throw StreamError(StreamError::Kind::BadValue, at, Lang3("Vorgabe", "preset", "valeur par défaut"));
        },
        [&] {
            Vorgabe = preset;
            // Only shows the preset; m_wert is not touched and nothing is reported until a Take.
            ShowText(Shown(Vorgabe));
        });
}

void TNumEingabe::SaveState(IniFile& ini, const QString& section)
{
    // Stores the value taken last; an entry still being typed is not saved.
    ini.writeFloat(ElementSection(section, *this), kValue, m_wert);
}

bool TNumEingabe::LoadState(IniFile& ini, const QString& section, bool checkOnly)
{
    // A check only tells whether a value is stored and leaves the element unchanged.
    if (checkOnly)
        return ini.valueExists(ElementSection(section, *this), kValue);
    // Without a stored value (the first run of a new project) the field
    // takes its preset, as the other inputs do.
    const double stored = double(ini.readFloat(ElementSection(section, *this), kValue, Vorgabe));
    // A stored infinity or NaN becomes 0. The value goes through Take, so loading a state also
    // reports it.
    SetAndTake(std::isfinite(stored) ? stored : 0);
    return true;
}

// ------------------------------------------------------------ TFP_Str_Edit

TFP_Str_Edit::TFP_Str_Edit(QWidget* parent) : TEntryField(parent)
{
    SetHint(Lang3("Texteingabe", "Text input", "Entr\u00e9e texte"));
    for (int i = 0; i < kHotkeys; ++i)
        AddHotkey();
    HotkeyActions = {QStringLiteral(" ---"), QStringLiteral("= CLR"), QStringLiteral("= RST")};
    resize(160, 21);
    Layout();
    ShowText(QString());
}

QString TFP_Str_Edit::FieldText() const
{
    return Feld()->text();
}

void TFP_Str_Edit::Take()
{
    // The round trip through code page 1252 reduces the value to what that encoding can carry; the
    // field itself is not rewritten.
    m_text = fromCp1252(toCp1252(Feld()->text()));
    Report();
    ShowColours();
    update();
}

void TFP_Str_Edit::SetAndTake(const QString& text)
{
    m_text = text;
    Feld()->setText(text);
    Take();
}

void TFP_Str_Edit::HotkeyPressed(THotkey& hotkey)
{
    switch (hotkey.Action) {
    case Clear:
        SetAndTake(QString());
        break;
    case Reset:
        SetAndTake(Vorgabe);
        break;
    default:
        // Puts the text taken last back into the field and reports it again, dropping an
        // unfinished entry.
        SetAndTake(m_text);
        break;
    }
}

void TFP_Str_Edit::ResetToDefault()
{
    SetAndTake(Vorgabe);
}

void TFP_Str_Edit::WriteToStream(StreamWriter& w)
{
    WriteEntry(w, [&] { w.writeString(Vorgabe); });
}

void TFP_Str_Edit::ReadFromStream(StreamReader& r, int fileVersion)
{
    QString preset;
    ReadEntry(
        r, fileVersion, [&] { preset = r.readString(); },
        [&] {
            Vorgabe = preset;
            ShowText(Vorgabe);
        });
}

void TFP_Str_Edit::SaveState(IniFile& ini, const QString& section)
{
    ini.writeString(ElementSection(section, *this), kValue, m_text);
}

bool TFP_Str_Edit::LoadState(IniFile& ini, const QString& section, bool checkOnly)
{
    if (checkOnly)
        return ini.valueExists(ElementSection(section, *this), kValue);
    // With nothing stored the preset is taken, and the result is true in that case too.
    SetAndTake(ini.readString(ElementSection(section, *this), kValue, Vorgabe));
    return true;
}
