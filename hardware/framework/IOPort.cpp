/*
 * Moves values between raw device numbers and the circuit's scaled pins, and saves and loads the
 * pins with their port. A port owns its pins; values enter through SetValue or the bit-word
 * setters, which stamp them from the innermost open transfer, so a driver opens a TTransferStamp
 * before it fills its pins. Wait holds up a transfer and may run the circuit meanwhile, so a port
 * can be called again while Busy is set. Writing and reading must keep the same field order,
 * because apart from the version behind the first string nothing in a record marks its fields.
 */
#include "hardware/framework/IOPort.h"

#include "core/Clock.h"
#include "core/ForeignFloat.h"
#include "core/Globals.h"
#include "core/Messages.h"
#include "core/ReadContext.h"
#include "core/Stream.h"


#include <cmath>
#include <cstring>
#include <stdexcept>

namespace {

// The first string of a record: the text before the first "^" and the
// decimal version after it; no "^" gives the whole text and version 0. A
// version that is no decimal number fails the load.
std::pair<QString, std::int32_t> splitVersioned(StreamReader& r)
{
    // Taken before the read, so that the error points at the start of the string.
    const qint64 at = r.stream().position();
    const QString text = r.readString();
    const qsizetype caret = text.indexOf(QLatin1Char('^'));
    if (caret < 0)
        return {text, 0};
    // "Bit 3^1" gives "Bit 3" and 1. A text ending in "^" leaves no digits, which toInt refuses,
    // so it fails the load too instead of passing as version 0.
    bool ok = false;
    const QString digits = text.mid(caret + 1);
    const std::int32_t version = digits.toInt(&ok, 10);
    if (!ok)
        throw StreamError(
            StreamError::Kind::BadValue, at,
            Lang3("Satzversion \"%1\"", "record version \"%1\"", "version d´enregistrement \"%1\"")
                .arg(QuotedFileText(digits)));
    return {text.left(caret), version};
}

// The text with its first "^" made a blank (it would end the text when read).
QString withoutCaret(QString text)
{
    const qsizetype caret = text.indexOf(QLatin1Char('^'));
    if (caret >= 0)
        text[caret] = QLatin1Char(' ');
    return text;
}

// Checks the full 32-bit number before the caller narrows it: without this a stored 65536 cast to
// 16 bits would quietly become 0.
std::int32_t readInRange(StreamReader& r, std::int32_t lo, std::int32_t hi, const QString& what)
{
    const qint64 at = r.stream().position();
    const std::int32_t v = r.readInteger();
    if (v < lo || v > hi)
        throw StreamError(StreamError::Kind::BadValue, at, QStringLiteral("%1 %2").arg(what).arg(v));
    return v;
}

// A reader that has no context counts as not reading a library.
bool libraryBeingRead(const StreamReader& r)
{
    const TReadContext* context = r.context();
    return context && context->LibraryMode;
}

// The 80 bits of two extended values are the same (their padding aside):
// compared as integers, which needs no floating-point compare.
bool sameBits(const Extended& a, const Extended& b)
{
    // Eight bytes of significand, then two of sign and exponent. 0.0 and -0.0 count as different
    // here, which costs RawStep only one more division.
    std::uint64_t significandA = 0, significandB = 0;
    std::uint16_t exponentA = 0, exponentB = 0;
    std::memcpy(&significandA, &a, sizeof significandA);
    std::memcpy(&significandB, &b, sizeof significandB);
    std::memcpy(&exponentA, reinterpret_cast<const unsigned char*>(&a) + sizeof significandA, sizeof exponentA);
    std::memcpy(&exponentB, reinterpret_cast<const unsigned char*>(&b) + sizeof significandB, sizeof exponentB);
    return significandA == significandB && exponentA == exponentB;
}

// A pin record takes at least this many bytes (two one-character strings,
// three floats and six small integers).
constexpr qint64 kSmallestPinRecord = 2 + 2 + 3 * 11 + 1 + 4 * 2;

} // namespace

QString HexWord(std::uint16_t value)
{
    return QStringLiteral("%1").arg(value, 4, 16, QLatin1Char('0')).toUpper();
}

// -------------------------------------------------------- TTransferStamp

namespace {

// The innermost open transfer of this thread.
thread_local TTransferStamp* t_openTransfer = nullptr;

} // namespace

// Open transfers form a chain through m_outer. The destructor puts the outer one back without a
// check, so the objects must end in the reverse order of their creation, as local variables do.
TTransferStamp::TTransferStamp() : m_outer(t_openTransfer)
{
    t_openTransfer = this;
}

TTransferStamp::~TTransferStamp()
{
    t_openTransfer = m_outer;
}

std::int64_t TTransferStamp::Now()
{
    TTransferStamp* const open = t_openTransfer;
    if (!open)
        return Clock::instance().performanceCounter();
    // The clock is read at the first value and not at construction, so time spent waiting for the
    // device before that is not charged to the stamp.
    if (!open->m_taken) {
        open->m_stamp = Clock::instance().performanceCounter();
        open->m_taken = true;
    }
    return open->m_stamp;
}

void TTransferStamp::Renew()
{
    // Outer transfers keep the reading they have; only the innermost one reads the clock again at
    // its next value.
    if (TTransferStamp* const open = t_openTransfer)
        open->m_taken = false;
}

// ------------------------------------------------------------------ TPin

void TPin::SetValue(Extended value)
{
    Stamp = TTransferStamp::Now();
    Value = value;
}

// Keeps the last quotient. The stored raw limits both start at 0, a pair that cannot get past the
// empty-range test, so the first call with a real range divides. Min, Max and the raw limits may
// therefore be changed directly, with no call to drop the old step.
Extended TPin::RawStep() const
{
    // An empty raw range divides by zero every time, as it always did.
    if (RawMax == RawMin)
        return (Max - Min) / (Extended(RawMax) - Extended(RawMin));
    // The same operands, bit for bit, give the same quotient.
    if (!sameBits(Min, m_stepMin) || !sameBits(Max, m_stepMax) || RawMin != m_stepRawMin ||
        RawMax != m_stepRawMax) {
        m_stepMin = Min;
        m_stepMax = Max;
        m_stepRawMin = RawMin;
        m_stepRawMax = RawMax;
        m_step = (Max - Min) / (Extended(RawMax) - Extended(RawMin));
    }
    return m_step;
}

std::uint16_t TPin::ValueToRaw() const
{
    // (Value - Min) / RawStep + RawMin, with the step's quotient unfolded:
    // a value that lies exactly between two raw values gives an exact half,
    // which rounds to even (2.5 over 0..5 is 127.5 of 0..255, so 128),
    // where the rounded step would tip it to either side.
    if (RawMax == RawMin || Max == Min || std::isnan(Value))
        return RawMin;
    const Extended d = (Value - Min) * (Extended(RawMax) - Extended(RawMin)) / (Max - Min) + Extended(RawMin);
    // Limiting comes before the conversion so that the result fits 16 bits: 7.0 on a pin of 0..5
    // and 0..255 gives 357 and returns 255.
    if (d > Extended(RawMax))
        return RawMax;
    if (d < Extended(RawMin))
        return RawMin;
    // Infinite limits can still make d not a number. Both comparisons above are false for it, and
    // llrint has no defined result for it.
    if (std::isnan(d))
        return RawMin;
    return std::uint16_t(std::llrint(d));  // to nearest, halves to even
}

void TPin::RawToValue(std::uint16_t raw)
{
    if (RawMax == RawMin) {
        SetValue(Min);
        return;
    }
    // The raw number is not limited to the raw range: with 0..5 over 0..255, raw 51 gives 1.0 and
    // raw 510 gives 10.0. The subtraction is done in Extended, so a raw number below RawMin goes
    // negative instead of wrapping.
    SetValue(RawStep() * (Extended(raw) - Extended(RawMin)) + Min);
}

// The step kept by RawStep is not copied and need not be: the next call sees the changed limits
// and divides again.
void TPin::Assign(const TPin& o)
{
    Description = o.Description;
    ShortName = o.ShortName;
    Min = o.Min;
    Max = o.Max;
    Scalable = o.Scalable;
    RawMin = o.RawMin;
    RawMax = o.RawMax;
    Gain = o.Gain;
    Offset = o.Offset;
    IsOutput = o.IsOutput;
    Spare1 = o.Spare1;
    Spare2 = o.Spare2;
    Spare3 = o.Spare3;
    Config = o.Config;
}

// Writes the pin's own Version, which ReadFromStream never changes, so a pin loaded from a record
// without a version is written back in the full form.
void TPin::WriteToStream(StreamWriter& w)
{
    Description = withoutCaret(Description);
    w.writeString(Description + QLatin1Char('^') + QString::number(Version));
    // Needs no cleaning of "^", since it is read back whole.
    w.writeString(ShortName);
    w.writeInteger(PortIndex);
    w.writeInteger(PinIndex);
    w.writeFloat(Min);
    w.writeFloat(Max);
    w.writeBoolean(Scalable);
    w.writeFloat(Value);
    w.writeInteger(RawMin);
    w.writeInteger(RawMax);
    w.writeFloat(Gain);
    w.writeFloat(Offset);
    w.writeInteger(IsOutput ? 1 : 0);
    w.writeInteger(Spare1);
    w.writeInteger(Spare2);
    w.writeInteger(Spare3);
    // No count is written before these words, so changing kPinConfigWords would shift everything
    // read after them.
    for (std::int32_t c : Config)
        w.writeInteger(c);
}

void TPin::ReadFromStream(StreamReader& r, bool readNames)
{
    const auto [description, version] = splitVersioned(r);
    if (readNames)
        Description = description;
    // Read even when it is dropped, to bring the reader to the port index.
    const QString shortName = r.readString();
    if (readNames)
        ShortName = shortName;
    PortIndex = readInRange(r, 0, kMaxPortPins - 1, Lang3("Portindex", "port index", "indice de port"));
    PinIndex = readInRange(r, 0, kMaxPortPins - 1, Lang3("Pinindex", "pin index", "indice de broche"));
    Min = r.readFloat();
    Max = r.readFloat();
    Scalable = r.readBoolean();
    // Stamped with the time of loading, as the record holds no stamp.
    SetValue(r.readFloat());
    RawMin = std::uint16_t(readInRange(r, 0, 0xFFFF, Lang3("Rohwert-Minimum", "raw minimum", "minimum brut")));
    RawMax = std::uint16_t(readInRange(r, 0, 0xFFFF, Lang3("Rohwert-Maximum", "raw maximum", "maximum brut")));
    if (version >= 1) {
        Gain = r.readFloat();
        Offset = r.readFloat();
        IsOutput = r.readInteger() != 0;
        const QString spare = Lang3("Reservebyte", "spare byte", "octet de réserve");
        Spare1 = std::uint8_t(readInRange(r, 0, 0xFF, spare));
        Spare2 = std::uint8_t(readInRange(r, 0, 0xFF, spare));
        Spare3 = std::uint8_t(readInRange(r, 0, 0xFF, spare));
        for (std::int32_t& c : Config)
            c = r.readInteger();
    } else {
        // Set explicitly because a library load reuses existing pins, which would otherwise keep
        // their former settings.
        Gain = 1.0L;
        Offset = 0.0L;
        IsOutput = false;
        Spare1 = Spare2 = Spare3 = 0;
        Config.fill(0);
    }
}

// --------------------------------------------------------------- TIOPort

TIOPort::TIOPort() = default;

TIOPort::~TIOPort() = default;

int TIOPort::PinCount() const
{
    return int(Pins.size());
}

void TIOPort::MachEsJetzt() {}

void TIOPort::SetPinValue(int i, Extended value)
{
    // A negative index turns into a huge size_t, which the bounds check in Pin refuses as well.
    Pin(i).SetValue(value);
}

void TIOPort::SetPinString(int i, const QString& text)
{
    Pin(i).StringValue = text;
}

Extended TIOPort::GetPinValue(int i) const
{
    return Pin(i).Value;
}

Extended TIOPort::GetInputValue(int i) const
{
    // The bound comes from the virtual PinCount, but Pins is indexed unchecked. A class whose
    // PinCount can exceed its own Pins must override the three GetInput operations too.
    return i >= 0 && i < PinCount() ? Pins[size_t(i)]->Value : 0.0L;
}

QString TIOPort::GetInputString(int i) const
{
    return i >= 0 && i < PinCount() ? Pins[size_t(i)]->StringValue : QString();
}

std::int64_t TIOPort::GetInputTime(int i) const
{
    return i >= 0 && i < PinCount() ? Pins[size_t(i)]->Stamp : 0;
}

void TIOPort::ResetPins()
{
    // Goes through the virtual SetPinValue, so a class that forwards values sees each zero.
    for (int i = 0; i < PinCount(); ++i)
        SetPinValue(i, 0.0L);
}

void TIOPort::setKonfigData()
{
    UpdateInfo();
}

void TIOPort::getKonfigData() {}

void TIOPort::writeToStream(StreamWriter& w)
{
    Name = withoutCaret(Name);
    w.writeString(Name + QLatin1Char('^') + QString::number(DataVersion));
    w.writeInteger(BaseAddress);
    w.writeBoolean(IsInput);
    // The length of the port's own list and not PinCount, which a descendant may count
    // differently: the number must match the records that follow.
    w.writeInteger(std::int32_t(Pins.size()));
    for (const auto& p : Pins)
        p->WriteToStream(w);
}

void TIOPort::readFromStream(StreamReader& r)
{
    const auto [name, version] = splitVersioned(r);
    StreamVersion = version;
    if (TakesStoredName())
        Name = name;
    BaseAddress = std::uint16_t(readInRange(r, 0, 0xFFFF, Lang3("Basisadresse", "base address", "adresse de base")));
    // Also turns the pins already present; the records read below then bring their own directions.
    SetIsInput(r.readBoolean());
    const qint64 countAt = r.stream().position();
    const std::int32_t n = r.readInteger();
    // Tested before any pin is freed or created. The smallest record is 46 bytes, so with 100
    // bytes left a count of 3 is refused at once.
    if (n < 0 || n > kMaxPortPins || n > r.stream().bytesLeft() / kSmallestPinRecord)
        throw StreamError(StreamError::Kind::BadLength, countAt,
                          Lang3("Pinanzahl %1", "pin count %1", "nombre de broches %1").arg(n));
    // Reused pins stay the same objects, so references to them remain good. The other branch frees
    // them, and every TPin reference taken earlier is dead. A bad pin record raises midway in
    // either branch and leaves the port partly read.
    if (n == std::int32_t(Pins.size()) && libraryBeingRead(r)) {
        for (const auto& p : Pins)
            p->ReadFromStream(r, false);
    } else {
        ClearPins();
        for (std::int32_t i = 0; i < n; ++i) {
            Pins.push_back(std::make_unique<TPin>());
            Pins.back()->ReadFromStream(r, true);
        }
    }
    // Must follow the pin records, since each of them has just set IsOutput again.
    if (StreamVersion < 1)
        for (const auto& p : Pins)
            p->IsOutput = !IsInput;
}

void TIOPort::ClearPins()
{
    Pins.clear();
}

void TIOPort::SimStart()
{
    Active = true;
}

void TIOPort::SimStop()
{
    Active = false;
}

void TIOPort::PrepareDevice(TRunContext&) {}

void TIOPort::UpdateInfo()
{
    InfoLines.clear();
    InfoLines << (BaseAddress >= 255 ? Name + QStringLiteral(": ") + HexWord(BaseAddress)
                                     : Name + QStringLiteral(": keine"));
}

void TIOPort::Trigger() {}

int TIOPort::RequestPortAccess()
{
    return 0;
}

TPin& TIOPort::AddPin(const QString& description, const QString& shortName, Extended min, Extended max,
                      bool scalable)
{
    auto pin = std::make_unique<TPin>();
    pin->Description = description;
    pin->ShortName = shortName;
    pin->Min = min;
    pin->Max = max;
    pin->Scalable = scalable;
    pin->SetValue(0.0L);
    pin->RawMin = 0;
    pin->RawMax = 255;
    pin->IsOutput = false;
    Pins.push_back(std::move(pin));
    // The list holds pointers, so this reference stays good while further pins are added, until
    // the pin is freed.
    return *Pins.back();
}

void TIOPort::SetIsInput(bool input)
{
    IsInput = input;
    for (const auto& p : Pins)
        p->IsOutput = !input;
}

void TIOPort::Wait(double ms)
{
    // Set before the first round, because that round may step the circuit, and an interface passes
    // over a busy sub-port instead of starting another transfer on it.
    Busy = true;
    const Clock& clock = Clock::instance();
    // The sign only selects the manner of waiting; the length is the same.
    const double span = std::fabs(ms);
    const auto idle = [this] {
        if (OnIdle)
            OnIdle();
        TurnEventLoopInStep();
    };
    const std::int64_t frequency = clock.performanceFrequency();
    if (frequency != 0) {
        const std::int64_t start = clock.performanceCounter();
        std::int64_t now = start;
        for (;;) {
            // At 10,000,000 counts a second, 25,000 counts are 2.5 ms. The first round always sees
            // 0, so Wait(0) returns without idling.
            const double elapsed = double(now - start) / double(frequency) * 1000.0;
            // Tested before idling: a port that is not active returns at once, and a slow idle
            // round can make the wait longer but not shorter.
            if (elapsed >= span || !Active)
                break;
            if (ms > 0)
                idle();
            now = clock.performanceCounter();
        }
    } else {
        const std::uint32_t start = clock.tickCount();
        for (;;) {
            // Unsigned subtraction survives the tick count's wrap: from 0xFFFFFFF0 to 0x10 gives
            // 32.
            const std::uint32_t elapsed = clock.tickCount() - start;
            if (double(elapsed) >= span || !Active)
                break;
            idle();
        }
    }
    // What arrives after the wait arrived later than what came before it.
    TTransferStamp::Renew();
    Busy = false;
}

void TIOPort::SetBits16(std::uint16_t word)
{
    SetBits32(word);
}

void TIOPort::SetBits32(std::uint32_t word)
{
    // Read once for the whole word, so the pins agree even with no transfer open.
    const std::int64_t stamp = TTransferStamp::Now();
    // The levels are copied as bytes: the x87 store of an extended value
    // takes several times as long as this copy.
    const Extended* const levels[2] = {&kLow, &kHigh};
    // Covers every pin; pin 32 takes bit 0 again. The word 0x05 sets pins 0 and 2 to 5.0 and the
    // others among the first 32 to 0.0.
    for (size_t i = 0; i < Pins.size(); ++i) {
        TPin& p = *Pins[i];
        std::memcpy(&p.Value, levels[(word >> (i % 32)) & 1u], sizeof(Extended));
        p.Stamp = stamp;
    }
}

std::uint16_t TIOPort::GetBits16() const
{
    return std::uint16_t(GetBits32() & 0xFFFFu);
}

std::uint32_t TIOPort::GetBits32() const
{
    std::uint32_t word = 0;
    // Pins from 32 on are left out, as a shift by 32 or more is undefined for a 32-bit word.
    const size_t n = std::min<size_t>(Pins.size(), 32);
    for (size_t i = 0; i < n; ++i)
        if (Pins[i]->IsHigh())
            word |= 1u << i;
    return word;
}

// --------------------------------------------------------- generic ports

namespace {

void addBits(TIOPort& port, const QString& stem)
{
    for (int i = 0; i < 8; ++i)
        port.AddPin(QStringLiteral("Bit %1").arg(i), stem + QString::number(i), 0.0L, 5.0L, false);
}

} // namespace

TDOutPort::TDOutPort()
{
    Name = Lang3("Digitalausgänge", "Digital outputs", "Sorties digitales");
    addBits(*this, QStringLiteral("DO"));
    // Comes after the pins because AddPin makes each with IsOutput false; called earlier it would
    // leave all eight that way.
    SetIsInput(false);
}

TDInPort::TDInPort()
{
    Name = Lang3("Digitaleingänge", "Digital inputs", "Entrées digitales");
    addBits(*this, QStringLiteral("DI"));
    SetIsInput(true);
}

TAOutPort::TAOutPort()
{
    Name = Lang3("Analogausgänge", "Analogue outputs", "Sorties analogiques");
    // The list is still empty, so only the port's own flag is set. Pins a driver adds later start
    // with IsOutput false and become outputs only through another SetIsInput(false) or by setting
    // their flag.
    SetIsInput(false);
}

TAInPort::TAInPort()
{
    Name = Lang3("Analogeingänge", "Analogue inputs", "Entrées analogiques");
    // Pins added later already have the direction of an input, so no second call is needed for
    // them.
    SetIsInput(true);
}
