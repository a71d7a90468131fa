/*
 * Wraps a combo box as a panel element and supplies the colouring and hotkey arithmetic that list
 * elements share. The index lives twice: in the box and in m_selected, which SelectedIndex
 * reports. A pick by the operator reaches m_selected through the activated signal; hotkeys, reset,
 * stream and saved state go through Choose, which sets the box and then copies its index. The box
 * also dictates the height of the element, which Layout enforces after each resize.
 */
#include "frontpanel/elements/lists/FP_Auswahlliste.h"

#include "core/Globals.h"
#include "core/IniFile.h"
#include "core/Stream.h"
#include "core/Translation.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QEvent>
#include <QPainter>

// ------------------------------------------------------------------------
// What the list elements share

QStringList listen::HotkeyActionNames()
{
    // The texts stand in the order of the enum Action, so a text's position is its action number;
    // keep both in step.
    return {QStringLiteral(" ---"), QStringLiteral("= MIN"), QStringLiteral("= MAX"),
            QStringLiteral("= RST"), QStringLiteral("= INC"), QStringLiteral("= DEC")};
}

void listen::ApplyColours(QWidget& list, TColor text, TColor back)
{
    QPalette palette = list.palette();
    for (QPalette::ColorRole role : {QPalette::Text, QPalette::ButtonText, QPalette::WindowText})
        palette.setColor(role, toQColor(text));
    for (QPalette::ColorRole role : {QPalette::Base, QPalette::Button, QPalette::Window})
        palette.setColor(role, toQColor(back));
    list.setPalette(palette);
    QFont font = list.font();
    font.setFamily(QStringLiteral("Arial"));
    list.setFont(font);
}

bool listen::OffersBackground(const TPanelElement& element)
{
    return !element.BackgroundFollowsPanel && !element.GetBisteTransparent();
}

int listen::ActionIndex(int action, int index, int count, int defaultIndex, bool wrapInc)
{
    // Turns a missing entry into -1, so Min on an empty list and Reset with a default beyond the
    // end select none. Max needs no check, as count - 1 is already -1 for an empty list.
    const auto valid = [count](int i) { return i >= 0 && i < count ? i : -1; };
    switch (action) {
    case Min:
        return valid(0);
    case Max:
        return count - 1;
    case Reset:
        return valid(defaultIndex);
    case Inc:
        // With three entries and wrapInc, INC at 2 gives -1 and the next INC gives 0; without
        // wrapInc it stays at 2. Dec has no such wrap: it stops at 0, and -1 stays -1.
        if (index + 1 < count)
            return index + 1;
        return wrapInc ? -1 : index;
    case Dec:
        return index > 0 ? index - 1 : index;
    default:
        return index;
    }
}

// ------------------------------------------------------------------------
// TAuswahlliste

namespace {

// No list holds more entries than this; a larger count is damage.
constexpr int kMaxEntries = 1 << 20;
constexpr int kDroppedRows = 16;

} // namespace

TAuswahlliste::TAuswahlliste(QWidget* parent) : TPanelElement(parent)
{
    HintergrundFarbe = clBlack;
    ComboBox = new QComboBox(this);
    ComboBox->setEditable(false);
    ComboBox->setMaxVisibleItems(kDroppedRows);
    ComboBox->installEventFilter(this);
    // QComboBox emits activated only for a choice by the user, not for setCurrentIndex, so code
    // that sets the index has to call TakeIndex itself.
    connect(ComboBox, &QComboBox::activated, this, [this] { TakeIndex(); });
    resize(96, 21);
    Recolour();
    SetHint(Lang3("Auswahlliste", "Selection", "Sélection"));
    for (int i = 0; i < listen::kHotkeys; ++i)
        AddHotkey();
    HotkeyActions = listen::HotkeyActionNames();
    Layout();
}

TAuswahlliste::~TAuswahlliste() = default;

void TAuswahlliste::Recolour()
{
    listen::ApplyColours(*ComboBox, m_zeichenFarbe, HintergrundFarbe);
    // The drop-down list is a widget of its own and is coloured along with the box.
    listen::ApplyColours(*ComboBox->view(), m_zeichenFarbe, HintergrundFarbe);
}

void TAuswahlliste::SetZeichenFarbe(TColor colour)
{
    m_zeichenFarbe = colour;
    Recolour();
    update();
}

void TAuswahlliste::SetHintergrundFarbe(TColor colour)
{
    if (colour != HintergrundFarbe) {
        HintergrundFarbe = colour;
        Recolour();
    }
    TPanelElement::SetHintergrundFarbe(colour);
}

QStringList TAuswahlliste::Entries() const
{
    QStringList entries;
    for (int i = 0; i < ComboBox->count(); ++i)
        entries << ComboBox->itemText(i);
    return entries;
}

void TAuswahlliste::SetEntries(const QStringList& entries)
{
    const int keep = ComboBox->currentIndex();
    ComboBox->clear();
    ComboBox->addItems(entries);
    // Filling an empty combo box makes Qt select its first entry, so the old index is set again
    // even when it was -1. It is kept by position, not by text: index 2 survives a change to five
    // entries, while a change to two leaves none selected.
    SetBoxIndex(keep);
    TakeIndex();
}

int TAuswahlliste::EntryCount() const
{
    return ComboBox->count();
}

QString TAuswahlliste::SelectedText() const
{
    return ComboBox->currentText();
}

void TAuswahlliste::ShowAllEntries()
{
    ComboBox->setMaxVisibleItems(std::max(1, ComboBox->count()));
}

int TAuswahlliste::VisibleEntries() const
{
    return ComboBox->maxVisibleItems();
}

void TAuswahlliste::SetBoxIndex(int index)
{
    // Any index may come in here, from a file or as the default; one outside the list means no
    // selection. m_selected is untouched until TakeIndex.
    ComboBox->setCurrentIndex(index >= 0 && index < ComboBox->count() ? index : -1);
}

void TAuswahlliste::TakeIndex()
{
    m_selected = ComboBox->currentIndex();
}

void TAuswahlliste::Choose(int index)
{
    SetBoxIndex(index);
    TakeIndex();
}

void TAuswahlliste::ResetToDefault()
{
    Choose(DefaultIndex);
}

void TAuswahlliste::HotkeyPressed(THotkey& hotkey)
{
    Choose(listen::ActionIndex(hotkey.Action, ComboBox->currentIndex(), ComboBox->count(), DefaultIndex, true));
}

// ---- look

void TAuswahlliste::Layout()
{
    const int e = BevelExtent();
    const int boxHeight = ComboBox->sizeHint().height();
    ComboBox->setGeometry(e, e, std::max(0, width() - 2 * e), boxHeight);
    // The resize leads back here through resizeEvent; the test ends that loop once the height fits
    // the box.
    if (height() != boxHeight + 2 * e)
        resize(width(), boxHeight + 2 * e);
}

void TAuswahlliste::resizeEvent(QResizeEvent* event)
{
    TPanelElement::resizeEvent(event);
    Layout();
}

void TAuswahlliste::changeEvent(QEvent* event)
{
    // Back in edit mode the drop-down list shows at most 16 rows again.
    if (event->type() == QEvent::EnabledChange && !isEnabled())
        ComboBox->setMaxVisibleItems(kDroppedRows);
    TPanelElement::changeEvent(event);
}

bool TAuswahlliste::eventFilter(QObject* watched, QEvent* event)
{
    // The box covers the element's inside and gets the double click first, hence the filter.
    // Returning true keeps the click from opening the drop-down list as well.
    if (watched == ComboBox && event->type() == QEvent::MouseButtonDblClick && (userEdit || LaufzeitEinstellbar)) {
        EditProperties();
        update();
        return true;
    }
    return TPanelElement::eventFilter(watched, event);
}

// ---- stream and state

void TAuswahlliste::WriteToStream(StreamWriter& w)
{
    TPanelElement::WriteToStream(w);
    const QStringList entries = Entries();
    w.writeInteger(int(entries.size()));
    for (const QString& entry : entries)
        w.writeString(entry);
    w.writeRawInt32(std::int32_t(m_zeichenFarbe));
    w.writeRawInt32(std::int32_t(HintergrundFarbe));
    w.writeInteger(DefaultIndex);
}

void TAuswahlliste::ReadFromStream(StreamReader& r, int fileVersion)
{
    TPanelElement::ReadFromStream(r, fileVersion);
    // The count is checked before the loop, so a damaged one raises an error instead of driving up
    // to billions of reads.
    const int n = adjustor::ReadIntIn(r, 0, kMaxEntries, Lang3("Einträge", "entries", "entrées"));
    QStringList entries;
    for (int i = 0; i < n; ++i)
        entries << r.readString();
    const TColor text = TColor(r.readRawInt32());
    const TColor back = TColor(r.readRawInt32());
    const int preset = r.readInteger();
    // Everything read: now the list takes it.
    ComboBox->clear();
    ComboBox->addItems(entries);
    // Set directly, because SetZeichenFarbe recolours right after with both colours.
    HintergrundFarbe = back;
    SetZeichenFarbe(text);
    DefaultIndex = preset;
    Choose(DefaultIndex);
    update();
}

void TAuswahlliste::SaveState(IniFile& ini, const QString& section)
{
    ini.writeInteger(section + QLatin1Char('.') + ElementName(), QStringLiteral("Value"), ComboBox->currentIndex());
}

bool TAuswahlliste::LoadState(IniFile& ini, const QString& section, bool checkOnly)
{
    const QString s = section + QLatin1Char('.') + ElementName();
    if (checkOnly)
        return ini.valueExists(s, QStringLiteral("Value"));
    // A missing value falls back to DefaultIndex. SaveState writes -1 when nothing is selected,
    // and Choose restores that as no selection.
    Choose(ini.readInteger(s, QStringLiteral("Value"), DefaultIndex));
    return true;
}
