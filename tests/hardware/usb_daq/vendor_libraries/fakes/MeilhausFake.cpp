// A fake Meilhaus card library: "ME1400.dll" (QX_FAKE_ME1400), "ME1000.dll"
// (QX_FAKE_ME1000), "ME8100.dll" (QX_FAKE_ME8100), "ME9x_32.dll"
// (QX_FAKE_ME9X), "ME630.dll" (QX_FAKE_ME630) or the counters of
// "ME4000.dll" (QX_FAKE_ME4000). A value returned through an address is
// scripted as "<entry>.<argument index>"; unscripted, the fake leaves it.

#include "FakeVendorLibrary.h"

namespace {

// A reader: logs card and port, fills the result when scripted.
std::int32_t fakeRead(const char* entry, const char* out, std::int32_t card, std::int32_t port, std::int32_t* value)
{
    // The call is logged before the script is asked, so a read with no scripted value still shows
    // in the log.
    fakeCall(entry, {card, port});
    fakeOut(out, value);
    return 0;
}

} // namespace

// Defines an exported entry with three integer arguments. Stringizing the name makes the logged
// name match the exported one: me1400DOSetByte(0, 1, 255) is logged under that name with 0, 1, 255
// and answers 0.
#define QX_FAKE_WRITE3(entry)                                                        \
    QX_FAKE_EXPORT std::int32_t entry(std::int32_t a, std::int32_t b, std::int32_t c) \
    {                                                                                \
        fakeCall(#entry, {a, b, c});                                                 \
        return 0;                                                                    \
    }
// The result address is the third argument, index 2 counting from 0. The adjacent literals join at
// compile time, so me1400DIGetByte takes its value from "me1400DIGetByte.2".
#define QX_FAKE_READ3(entry)                                                           \
    QX_FAKE_EXPORT std::int32_t entry(std::int32_t a, std::int32_t b, std::int32_t* v) \
    {                                                                                  \
        return fakeRead(#entry, #entry ".2", a, b, v);                                 \
    }
// Defines the write and read entries of a card's counters. The prefix is pasted before
// QX_FAKE_READ3 expands, so me1400 gives the function me1400CntRead and the script entry
// "me1400CntRead.2".
#define QX_FAKE_COUNTER(prefix)                                                                          \
    QX_FAKE_EXPORT std::int32_t prefix##CntWrite(std::int32_t card, std::int32_t counter, std::int32_t mode, \
                                                 std::int32_t value)                                     \
    {                                                                                                    \
        fakeCall(#prefix "CntWrite", {card, counter, mode, value});                                      \
        return 0;                                                                                        \
    }                                                                                                    \
    QX_FAKE_READ3(prefix##CntRead)

#ifdef QX_FAKE_ME1400
// The uses take no semicolon, as each expands to whole function definitions. An entry is exported
// only when the macro around its block is defined.
QX_FAKE_WRITE3(me1400DIOSetPortDirection)
QX_FAKE_READ3(me1400DIGetByte)
QX_FAKE_WRITE3(me1400DOSetByte)
QX_FAKE_COUNTER(me1400)
QX_FAKE_WRITE3(me1400CntInitSrc)
#endif

#ifdef QX_FAKE_ME1000
QX_FAKE_WRITE3(me1000DIOSetPortDirection)
QX_FAKE_READ3(me1000DIGetLong)
QX_FAKE_WRITE3(me1000DOSetLong)
#endif

#ifdef QX_FAKE_ME8100
QX_FAKE_READ3(me8100DIGetWord)
QX_FAKE_WRITE3(me8100DOSetWord)
QX_FAKE_WRITE3(me8100SetSinkSourceMode)
QX_FAKE_EXPORT std::int32_t me8100DIOSetTristateON(std::int32_t card, std::int32_t port)
{
    fakeCall("me8100DIOSetTristateON", {card, port});
    return 0;
}
QX_FAKE_EXPORT std::int32_t me8100DIOSetTristateOFF(std::int32_t card, std::int32_t port)
{
    fakeCall("me8100DIOSetTristateOFF", {card, port});
    return 0;
}
QX_FAKE_COUNTER(me8100)
#endif

#ifdef QX_FAKE_ME9X
QX_FAKE_READ3(me94DIGetByte)
QX_FAKE_READ3(me96DIGetByte)
QX_FAKE_WRITE3(me95DOSetByte)
QX_FAKE_WRITE3(me96DOSetByte)
QX_FAKE_EXPORT std::int32_t me94DisableInt(std::int32_t card)
{
    fakeCall("me94DisableInt", {card});
    return 0;
}
QX_FAKE_EXPORT std::int32_t me96DisableInt(std::int32_t card)
{
    fakeCall("me96DisableInt", {card});
    return 0;
}
#endif

#ifdef QX_FAKE_ME630
// These entries take no port, so fakeRead, which logs card and port, does not fit. The address is
// argument 1 here, hence the ".1".
#define QX_FAKE_READ2(entry)                                         \
    QX_FAKE_EXPORT std::int32_t entry(std::int32_t card, std::int32_t* v) \
    {                                                                \
        fakeCall(#entry, {card});                                    \
        fakeOut(#entry ".1", v);                                     \
        return 0;                                                    \
    }
// The leading underscore is part of the exported name, the log and the script entry, as in
// "_me630DIGetTTLByte.1".
QX_FAKE_READ2(_me630DIGetTTLByte)
QX_FAKE_READ2(_me630DIGetOptoByte)
QX_FAKE_READ2(_me630DIGetRelayWord)
QX_FAKE_EXPORT std::int32_t _me630DOSetRelayWord(std::int32_t card, std::int32_t value)
{
    fakeCall("_me630DOSetRelayWord", {card, value});
    return 0;
}
#endif

#ifdef QX_FAKE_ME4000
// Gives me4000CntWrite and me4000CntRead. The other me4000 entries are defined in
// ME4000CardFake.cpp, so the names must stay distinct if both are linked into one library.
QX_FAKE_COUNTER(me4000)
#endif
