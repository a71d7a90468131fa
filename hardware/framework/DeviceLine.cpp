/*
 * Gives drivers line-based text exchange, number parsing and pin updates on top of a shared serial
 * port. Received bytes collect in a buffer the caller owns: Receive appends to it, Bound trims it
 * from the front and TakeLine cuts finished lines off, so nothing is remembered here between
 * calls. A sub-port without a Comm reads as empty and refuses to send.
 */
#include "hardware/framework/DeviceLine.h"

#include "core/FloatGuard.h"
#include "hardware/framework/PinEdit.h"

#include <QLocale>

#include <cmath>

namespace line {

bool HasLine(const TSerialPort& port)
{
    return port.Comm && port.Comm->Port() != NoPort;
}

bool Send(TSerialPort& port, const QByteArray& bytes)
{
    return port.Comm && WriteAll(*port.Comm, bytes);
}

int Waiting(TSerialPort& port)
{
    return port.Comm ? ::Waiting(*port.Comm) : 0;
}

int Receive(TSerialPort& port, QByteArray& text, int max)
{
    const int n = std::min(Waiting(port), max);
    if (n <= 0)
        return 0;
    const qsizetype old = text.size();
    // The buffer grows first so that Read can write straight behind the old bytes; the second
    // resize drops the part that was not filled, and a negative result counts as 0.
    text.resize(old + n);
    const int got = std::max(0, port.Comm->Read(text.data() + old, n));
    text.resize(old + got);
    return got;
}

void Bound(QByteArray& text, int bound)
{
    if (text.size() > bound)
        text.remove(0, text.size() - bound);
}

std::optional<QByteArray> TakeLine(QByteArray& text, int maxLength, int after)
{
    const qsizetype cr = text.indexOf('\r');
    if (cr < 0)
        return std::nullopt;
    // With "12.5\r\nA", maxLength 3 and after 1, cr is 4: the result is "12." and 6 bytes go,
    // leaving "A".
    QByteArray result = text.left(std::min<qsizetype>(cr, maxLength));
    text.remove(0, std::min(text.size(), cr + 1 + after));
    return result;
}

std::optional<Extended> Number(const QByteArray& text)
{
    // Reading a number sets no fault flag that stays: an overflowing text
    // is simply no number.
    FloatGuard guard;
    bool ok = false;
    const double value = QLocale::c().toDouble(QString::fromLatin1(text).trimmed(), &ok);
    const bool faulted = guard.faulted();
    guard.reset();
    if (!ok || faulted || !std::isfinite(value))
        return std::nullopt;
    return Extended(value);
}

void SetOutputs(TSerialPort& port, bool rts, bool dtr)
{
    if (!port.Comm)
        return;
    try {
        CommSetRTS(port.Comm.get(), rts);
        CommSetDTR(port.Comm.get(), dtr);
    } catch (const ECommError&) {
    }
}

void SetPin(TIOPort& port, int i, Extended value)
{
    if (i >= 0 && i < int(port.Pins.size()))
        port.Pins[size_t(i)]->SetValue(value);
}

void SetFlag(TIOPort& port, int i, bool high)
{
    SetPin(port, i, high ? kHigh : kLow);
}

void RefreshPinPorts(TIOInterface& iface)
{
    const std::vector<TIOPort*>& shown = ThePinEdit().Portliste();
    // The address of the first sub-port tells whose list the editor shows; front() needs both
    // lists to be non-empty, so those tests come first.
    if (!shown.empty() && !iface.SubPorts.empty() && shown.front() == iface.SubPorts.front().get())
        ThePinEdit().SetPortliste(iface.SubPorts);
}

}  // namespace line
