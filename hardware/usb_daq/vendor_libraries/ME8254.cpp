/*
 * Operates one hardware counter on one of three card types through two registers: one loads a
 * start value on a falling edge, the other reads the count at each step. The interface holds the
 * settings and copies card type, counter and mode into the registers, which pick the library by
 * card type at each call. Settings from the dialog are forced into range, while stored ones out of
 * range are refused. The registers only ask whether the library is loaded; loading it is the task
 * of SimStart, through CheckLibrary.
 */
#include "hardware/usb_daq/vendor_libraries/ME8254.h"

#include "hardware/usb_daq/vendor_libraries/MeilhausBindings.h"

#include "core/Globals.h"
#include "core/PropertyDlg.h"
#include "core/Stream.h"
#include "core/Translation.h"

#include <cmath>

namespace {

constexpr int kCounterCards = 32;
constexpr int kCounters = 30;
constexpr int kModes = 6;
constexpr int kSources = 4;
constexpr int kCounterRowWidth = 135;

TME8254Library& counterLibrary(ME8254Card card)
{
    // ME1400 leaves the switch for the return below, which also serves as the result for a value
    // outside the enumeration.
    switch (card) {
    case ME8254Card::ME4600: return ME4000CounterLibrary();
    case ME8254Card::ME8100: return ME8100CounterLibrary();
    case ME8254Card::ME1400: break;
    }
    return ME1400CounterLibrary();
}

QStringList numberedItems(const QString& text, int first, int count)
{
    QStringList items;
    // The count is a number of items, not the last number: first 0 and count 30 give 0 to 29.
    for (int n = first; n < first + count; ++n)
        items << text + QString::number(n);
    return items;
}

// An index of a dialog row within 0..count-1.
int within(int index, int count)
{
    return index < 0 ? 0 : index >= count ? count - 1 : index;
}

// A stored setting, refused outside 0..count-1.
std::int32_t readSetting(StreamReader& r, int count, const QString& what)
{
    // Remembered before the read, so the error names the place of the refused value.
    const qint64 at = r.stream().position();
    const std::int32_t value = r.readInteger();
    if (value < 0 || value >= count)
        throw StreamError(StreamError::Kind::BadValue, at, QStringLiteral("%1 %2").arg(what).arg(value));
    return value;
}

} // namespace

std::int32_t ME8254StartValue(Extended value)
{
    // Ordered comparisons with a NaN raise the invalid flag: test it first.
    if (std::isnan(value) || value < 0.0L)
        return 0;
    if (value > 65535.0L)
        return 65535;
    // nearbyint raises no inexact flag and by default rounds halves to even, so 2.5 gives 2 and
    // 3.5 gives 4. The limits above keep the conversion to an integer in range.
    return std::int32_t(std::nearbyint(value));
}

std::int32_t ME8254ModeValue(ME8254Card card, std::uint8_t mode)
{
    // Mode 3 goes to an ME-4600 as 0x50104 and to the other cards as plain 3.
    return card == ME8254Card::ME4600 ? 0x50101 + mode : mode;
}

// ------------------------------------------------------------ registers

bool TME8254Register::Loaded() const
{
    return counterLibrary(CardType).IsLoaded();
}

TME8254LadeRegister::TME8254LadeRegister()
{
    Name = Lang3("Laderegister", "Load register", "Load register");
    // The order of the pins counts: MachEsJetzt takes pin 0 as the start value and pin 1 as the
    // load level.
    AddPin(Lang3("Startwert", "Initial value", "Initial value"), QStringLiteral("I"), 0.0L, 0.0L, false);
    AddPin(Lang3("Laden", "Load", "Load"), QStringLiteral("|LD"), 0.0L, 5.0L, false);
    SetIsInput(false);
}

void TME8254LadeRegister::MachEsJetzt()
{
    if (!Loaded())
        return;
    const bool level = Pin(1).IsHigh();
    // An unchanged level is no edge. For the levels low, high, low from a fresh register, the
    // first step does nothing, the second notes the high level and the third loads once.
    if (level == LoadLevel)
        return;
    if (!level)
        counterLibrary(CardType).CntWrite(BaseAddress, CounterNo, ME8254ModeValue(CardType, Mode),
                                          ME8254StartValue(Pin(0).Value));
    // Rising edges are noted too, though they load nothing; otherwise the next fall would not be
    // seen as a change.
    LoadLevel = level;
}

TME8254CounterRegister::TME8254CounterRegister()
{
    Name = Lang3("Zähler", "Counter", "Compteur");
    AddPin(Lang3("Zählerstand", "Count", "Count"), QStringLiteral("Z"), 0.0L, 0.0L, false);
    SetIsInput(true);
}

void TME8254CounterRegister::MachEsJetzt()
{
    if (!Loaded())
        return;
    // The count the pin holds: a read that writes nothing leaves it.
    const Extended present = Pin(0).Value;
    std::int32_t v = 0;
    // Converting a floating-point value outside the integer's range is undefined in C++, so it is
    // tested first. A NaN, an infinity or a value too large starts the read from 0.
    if (std::isfinite(present) && present >= -2147483648.0L && present <= 2147483647.0L)
        v = std::int32_t(present);
    counterLibrary(CardType).CntRead(BaseAddress, CounterNo, &v);
    Pin(0).SetValue(Extended(v));
    Wait(10.0);
}

// ------------------------------------------------------------ interface

TME8254::TME8254()
{
    Name = Lang3("Meilhaus 8254-Zähler", "Meilhaus 8254 counter", "Meilhaus 8254 counter");
    AddSubPort(std::make_unique<TME8254LadeRegister>());
    AddSubPort(std::make_unique<TME8254CounterRegister>());
    BuildPinList();
    BaseAddress = 0;
    UpdateSubPorts();
}

bool TME8254::CheckLibrary() const
{
    return ReportMissingLibrary(counterLibrary(CardType).Load(), Name);
}

void TME8254::UpdateSubPorts()
{
    // The inherited part handles what the interfaces have in common; the counter's own settings
    // follow.
    TIOInterface::UpdateSubPorts();
    copySettings();
}

void TME8254::copySettings()
{
    for (const auto& port : SubPorts) {
        // The cast is unchecked and holds because the constructor adds nothing but the two
        // registers. A sub-port of another kind would break it.
        auto& r = static_cast<TME8254Register&>(*port);
        r.CardType = CardType;
        r.CounterNo = CounterNo;
        r.Mode = Mode;
    }
}

void TME8254::getKonfigData()
{
    TIOInterface::getKonfigData();
    TypeEdit = int(CardType);
    CardEdit = BaseAddress;
    CounterEdit = CounterNo;
    ModeEdit = Mode;
    SourceEdit = Source;
    if (!Dialog)
        return;
    TPropScrollbox& rows = Dialog->PropScrollbox;
    // The items must keep the order of ME8254Card, because setKonfigData casts the index to that
    // type: index 1 is ME-4600.
    rows.AddComboRow(Translate(QStringLiteral("Typ")), TypeEdit,
                     {QStringLiteral("ME-1400"), QStringLiteral("ME-4600"), QStringLiteral("ME-8100")}, kCounterRowWidth);
    // The items start at "#1" while the index starts at 0, so "#1" selects base address 0.
    rows.AddComboRow(Translate(QStringLiteral("Karte")), CardEdit,
                     numberedItems(Translate(QStringLiteral("Karte")) + QStringLiteral(" #"), 1, kCounterCards), kCounterRowWidth);
    rows.AddComboRow(Translate(QStringLiteral("Zähler")), CounterEdit,
                     numberedItems(Translate(QStringLiteral("Zähler")) + QLatin1Char(' '), 0, kCounters), kCounterRowWidth);
    rows.AddComboRow(Translate(QStringLiteral("Modus")), ModeEdit,
                     numberedItems(Translate(QStringLiteral("Modus")) + QLatin1Char(' '), 0, kModes), kCounterRowWidth);
    rows.AddComboRow(QStringLiteral("Source"), SourceEdit,
                     {QStringLiteral("SUB D"), QStringLiteral("1 MHZ"), QStringLiteral("10 MHZ"),
                      QStringLiteral("PREVIOUS")},
                     kCounterRowWidth);
}

void TME8254::setKonfigData()
{
    // A card number the row cannot show stays while the row is left alone.
    if (CardEdit >= 0 && CardEdit <= 0xFFFF)
        BaseAddress = std::uint16_t(CardEdit);
    // An index outside the list goes to its nearest end: -1 becomes 0 and 7 becomes 2, so the cast
    // yields one of the three card types.
    CardType = ME8254Card(within(TypeEdit, 3));
    CounterNo = within(CounterEdit, kCounters);
    Mode = std::uint8_t(within(ModeEdit, kModes));
    Source = std::uint8_t(within(SourceEdit, kSources));
    TIOInterface::setKonfigData();
    BuildPinList();
    // Until this call the registers still work with the former card type, counter and mode.
    UpdateSubPorts();
}

void TME8254::writeToStream(StreamWriter& w)
{
    TIOInterface::writeToStream(w);
    // The order of these four integers is the stored format, and readFromStream takes them in the
    // same order.
    w.writeInteger(std::int32_t(CardType));
    w.writeInteger(CounterNo);
    w.writeInteger(Mode);
    w.writeInteger(Source);
}

void TME8254::readFromStream(StreamReader& r)
{
    TIOInterface::readFromStream(r);
    CardType = ME8254Card(readSetting(r, 3, Lang3("Kartentyp", "card type", "type de carte")));
    CounterNo = readSetting(r, kCounters, Lang3("Zähler", "counter", "compteur"));
    Mode = std::uint8_t(readSetting(r, kModes, Lang3("Betriebsart", "mode", "mode")));
    Source = std::uint8_t(readSetting(r, kSources, Lang3("Quelle", "source", "source")));
    // The registers' base addresses stay as stored.
    copySettings();
}

void TME8254::SimStart()
{
    TIOInterface::SimStart();
    UpdateSubPorts();
    // The check stands first so that it loads the library and warns for each card type, not just
    // the ME-1400. Source is used here alone, which is why copySettings does not hand it to the
    // registers.
    if (CheckLibrary() && CardType == ME8254Card::ME1400)
        ME1400CounterLibrary().CntInitSrc(BaseAddress, CounterNo, Source);
}

QString TME8254::Praefix() const
{
    return QStringLiteral("8254-");
}

QString TME8254::BiboName() const
{
    return Lang3("Meilhaus\r8254-Zähler", "Meilhaus\r8254 counter", "Meilhaus\rCompteur 8254");
}

QString TME8254::Beschriftung() const
{
    return QStringLiteral("8254");
}
