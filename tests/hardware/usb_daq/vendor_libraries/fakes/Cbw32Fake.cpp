// A fake Universal Library "cbw32.dll". Every call is logged with its
// arguments (those passed by address left out). A value read comes from the
// script: "cbAIn.<channel>" (else "cbAIn.raw"), "cbDIn.<port>",
// "cbDBitIn.<bit>", "cbCIn32.count", "cbTIn.<channel>" in thousandths
// (-1000000000000 is a value that is not a number, -2000000000000 an
// infinite one); an entry without a script writes nothing. A scripted
// "<entry>.throw" makes that entry raise an exception after logging.
// Every call answers 0.

#include "FakeVendorLibrary.h"

#include <cstdio>
#include <limits>
#include <stdexcept>

namespace {

// Stands in for the data acquisition library by keeping no device state of its own: an input
// returns what the test scripted, and an output leaves nothing behind but its log line. Entry
// points pass their plain arguments through one logging helper, which may raise the scripted
// exception. Those that read then look up a value and write it through the caller's pointer.
// Because logging comes first, a call that throws is still in the log and its target is untouched.
constexpr long long kNotANumber = -1000000000000LL;
constexpr long long kInfinite = -2000000000000LL;

// Each entry point goes through here, including those that drop the result, so the throw script
// works for reads too. A scripted 0 counts as no exception.
std::int32_t logged(const char* entry, std::initializer_list<long long> arguments)
{
    fakeCall(entry, arguments);
    char name[64];
    std::snprintf(name, sizeof name, "%s.throw", entry);
    long long raise = 0;
    // The exception keeps its own copy of the text, so the local buffer may go out of scope.
    if (fakeAnswer(name, raise) && raise != 0)
        throw std::runtime_error(name);
    return 0;
}

// Builds the script name from entry and index, so bit 3 of cbDBitIn reads "cbDBitIn.3". A null
// target is skipped by fakeOut.
template <class T>
void out(const char* entry, long long index, T* target)
{
    char name[64];
    std::snprintf(name, sizeof name, "%s.%lld", entry, index);
    fakeOut(name, target);
}

} // namespace

QX_FAKE_EXPORT std::int32_t cbSetConfig(std::int32_t infoType, std::int32_t board, std::int32_t device,
                                        std::int32_t item, std::int32_t value)
{
    return logged("cbSetConfig", {infoType, board, device, item, value});
}

QX_FAKE_EXPORT std::int32_t cbAIn(std::int32_t board, std::int32_t channel, std::int32_t range, std::uint16_t* raw)
{
    logged("cbAIn", {board, channel, range});
    char name[64];
    std::snprintf(name, sizeof name, "cbAIn.%d", int(channel));
    long long value = 0;
    // The channel's own entry wins, and the shared one is asked only when that is missing. The
    // value is cut to 16 bits: 65535 arrives whole, 65536 as 0.
    if (raw && (fakeAnswer(name, value) || fakeAnswer("cbAIn.raw", value)))
        *raw = std::uint16_t(value);
    return 0;
}

QX_FAKE_EXPORT std::int32_t cbAOut(std::int32_t board, std::int32_t channel, std::int32_t range, std::int32_t raw)
{
    return logged("cbAOut", {board, channel, range, raw});
}

QX_FAKE_EXPORT std::int32_t cbDBitIn(std::int32_t board, std::int32_t portType, std::int32_t bit,
                                     std::uint16_t* value)
{
    logged("cbDBitIn", {board, portType, bit});
    // Only the bit number is in the name, so the same bit on another board or port type reads the
    // same script entry.
    out("cbDBitIn", bit, value);
    return 0;
}

QX_FAKE_EXPORT std::int32_t cbDBitOut(std::int32_t board, std::int32_t portType, std::int32_t bit, std::int32_t value)
{
    return logged("cbDBitOut", {board, portType, bit, value});
}

QX_FAKE_EXPORT std::int32_t cbDConfigBit(std::int32_t board, std::int32_t portType, std::int32_t bit,
                                         std::int32_t direction)
{
    return logged("cbDConfigBit", {board, portType, bit, direction});
}

QX_FAKE_EXPORT std::int32_t cbDConfigPort(std::int32_t board, std::int32_t port, std::int32_t direction)
{
    return logged("cbDConfigPort", {board, port, direction});
}

QX_FAKE_EXPORT std::int32_t cbDIn(std::int32_t board, std::int32_t port, std::uint16_t* value)
{
    logged("cbDIn", {board, port});
    out("cbDIn", port, value);
    return 0;
}

QX_FAKE_EXPORT std::int32_t cbDOut(std::int32_t board, std::int32_t port, std::int32_t value)
{
    return logged("cbDOut", {board, port, value});
}

QX_FAKE_EXPORT std::int32_t cbCLoad32(std::int32_t board, std::int32_t counter, std::int32_t value)
{
    return logged("cbCLoad32", {board, counter, value});
}

QX_FAKE_EXPORT std::int32_t cbCIn32(std::int32_t board, std::int32_t counter, std::uint32_t* count)
{
    logged("cbCIn32", {board, counter});
    // The counter number is logged but not part of the name, so all counters share this entry.
    fakeOut("cbCIn32.count", count);
    return 0;
}

QX_FAKE_EXPORT std::int32_t cbTIn(std::int32_t board, std::int32_t channel, std::int32_t scale, float* temperature,
                                  std::int32_t options)
{
    logged("cbTIn", {board, channel, scale, options});
    char name[64];
    std::snprintf(name, sizeof name, "cbTIn.%d", int(channel));
    long long value = 0;
    if (temperature && fakeAnswer(name, value)) {
        // The two markers must be compared before the division, or they would come out as ordinary
        // large negative temperatures. Otherwise 23500 gives 23.5, whatever scale was asked for.
        if (value == kNotANumber)
            *temperature = std::numeric_limits<float>::quiet_NaN();
        else if (value == kInfinite)
            *temperature = -std::numeric_limits<float>::infinity();
        else
            *temperature = float(double(value) / 1000.0);
    }
    return 0;
}

// Looked up by the binding; no box calls them.
QX_FAKE_EXPORT std::int32_t cbStopBackground(std::int32_t board, std::int32_t function)
{
    return logged("cbStopBackground", {board, function});
}

QX_FAKE_EXPORT void* cbWinBufAlloc(std::int32_t points)
{
    logged("cbWinBufAlloc", {points});
    // A null buffer is returned on each call, so no memory is handed out and cbWinBufFree has
    // nothing to release.
    return nullptr;
}

QX_FAKE_EXPORT std::int32_t cbWinBufFree(void*)
{
    return logged("cbWinBufFree", {});
}
