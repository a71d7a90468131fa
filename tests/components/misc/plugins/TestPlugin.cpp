// Test plug-ins for the plug-in component, one export set per build:
// QX_PLUGIN_PLAIN, QX_PLUGIN_C or QX_PLUGIN_BOTH (which QX_ONLY_PLAIN or
// QX_ONLY_C cut down to one family). Plain exports take packed
// arrays of 101 10-byte extended reals, "C" exports arrays of 101 doubles.

#include <cstdint>
#include <cstdio>
#include <cstring>

#define EXPORT extern "C" __attribute__((visibility("default")))

namespace {

long double get(const std::uint8_t* a, int k)
{
    long double v = 0;
    std::memcpy(&v, a + 10 * k, 10);
    return v;
}

void put(std::uint8_t* a, int k, long double v)
{
    std::memcpy(a + 10 * k, &v, 10);
}

} // namespace

#if defined(QX_PLUGIN_PLAIN)

EXPORT int NumInputs() { return 2; }
EXPORT int NumOutputs() { return 3; }
// Length-prefixed names; GetInputName's win.
EXPORT void InputName(std::int32_t channel, std::uint8_t* buffer)
{
    const int n = std::snprintf(reinterpret_cast<char*>(buffer + 1), 254, "pin%d", channel);
    buffer[0] = static_cast<std::uint8_t>(n);
}
EXPORT void GetInputName(std::int32_t channel, char* buffer) { std::snprintf(buffer, 256, "In%d", channel); }
EXPORT void OutputName(std::int32_t channel, std::uint8_t* buffer)
{
    const int n = std::snprintf(reinterpret_cast<char*>(buffer + 1), 254, "Output_long%d", channel);
    buffer[0] = static_cast<std::uint8_t>(n);
}
// Only with the leading underscore.
EXPORT void _Calculate(std::uint8_t* in, std::uint8_t* out, std::uint8_t* user)
{
    for (int c = 0; c < 3; ++c)
        put(out, c, c + 1);
    put(user, 1, get(user, 100));
    put(user, 2, get(in, 0) + get(in, 1));
}
EXPORT void SimStart(std::uint8_t*, std::uint8_t*, std::uint8_t* user)
{
    put(user, 5, get(user, 100));
    put(user, 7, get(user, 7) + 1);  // calls counted
}
EXPORT void SimStop(std::uint8_t*, std::uint8_t*, std::uint8_t* user) { put(user, 8, get(user, 8) + 1); }
EXPORT void Configure(std::uint8_t* user)
{
    put(user, 0, get(user, 0) + 1);
    put(user, 6, get(user, 100));
}

#elif defined(QX_PLUGIN_C)

EXPORT int NumInputs() { return 120; }
EXPORT int NumOutputs() { return 0x101; }  // the count is the low byte: 1
EXPORT void GetOutputName(std::int32_t, char* buffer)
{
    // No terminator: the reader ends the text at the buffer's last byte.
    std::memset(buffer, 'x', 256);
}
EXPORT void CCalculate(double* in, double* out, double* user)
{
    out[0] = in[0] + user[100];
    user[3] = user[100];
}
EXPORT void CConfigure(double* user) { user[4] = 42; }

#elif defined(QX_PLUGIN_BOTH)

EXPORT int NumInputs() { return 8; }
EXPORT int NumOutputs() { return 8; }
#if !defined(QX_ONLY_C)
EXPORT void Calculate(std::uint8_t* in, std::uint8_t* out, std::uint8_t*)
{
    for (int c = 0; c < 8; ++c)
        put(out, c, get(in, c) * 2);
}
#endif
#if !defined(QX_ONLY_PLAIN)
EXPORT void CCalculate(double* in, double* out, double*)
{
    for (int c = 0; c < 8; ++c)
        out[c] = in[c] * 3;
}
#endif

#endif
