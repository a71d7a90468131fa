// A fake "Wasco.dll". Every call is logged with its arguments. Boards 1 to
// "boards" (scripted; 2 when none) exist: their information record starts
// with "WASCO board <n>". wasco_openBoard writes the handle scripted as
// "wasco_openBoard.handle" (0x77 when none) and logs it; the reads answer
// "wasco_inportB", "wasco_inportW", "wasco_inportD" (0 when none).

#include "FakeVendorLibrary.h"

#include <cstdio>
#include <cstring>

QX_FAKE_EXPORT std::int32_t wasco_getBoardInfo(std::uint16_t board, void* info)
{
    fakeCall("wasco_getBoardInfo", {board});
    if (board < 1 || board > fakeAnswerOr("boards", 2))
        return 1;
    std::snprintf(static_cast<char*>(info), 336, "WASCO board %d", int(board));
    return 0;
}

QX_FAKE_EXPORT std::int32_t wasco_openBoard(std::uint16_t* handle, void* info)
{
    const auto value = std::uint16_t(fakeAnswerOr("wasco_openBoard.handle", 0x77));
    // The board named by the record, then the handle.
    int board = 0;
    std::sscanf(static_cast<const char*>(info), "WASCO board %d", &board);
    fakeCall("wasco_openBoard", {board, value});
    *handle = value;
    return 0;
}

QX_FAKE_EXPORT std::uint32_t wasco_inportB(std::uint16_t handle, std::uint32_t offset)
{
    fakeCall("wasco_inportB", {handle, offset});
    return std::uint32_t(fakeAnswerOr("wasco_inportB", 0));
}

QX_FAKE_EXPORT std::uint32_t wasco_inportW(std::uint16_t handle, std::uint32_t offset)
{
    fakeCall("wasco_inportW", {handle, offset});
    return std::uint32_t(fakeAnswerOr("wasco_inportW", 0));
}

QX_FAKE_EXPORT std::uint32_t wasco_inportD(std::uint16_t handle, std::uint32_t offset)
{
    fakeCall("wasco_inportD", {handle, offset});
    return std::uint32_t(fakeAnswerOr("wasco_inportD", 0));
}

QX_FAKE_EXPORT void wasco_outportB(std::uint16_t handle, std::uint32_t offset, std::uint32_t value)
{
    fakeCall("wasco_outportB", {handle, offset, value});
}

QX_FAKE_EXPORT void wasco_outportW(std::uint16_t handle, std::uint32_t offset, std::uint32_t value)
{
    fakeCall("wasco_outportW", {handle, offset, value});
}

QX_FAKE_EXPORT void wasco_outportD(std::uint16_t handle, std::uint32_t offset, std::uint32_t value)
{
    fakeCall("wasco_outportD", {handle, offset, value});
}

// Looked up by the binding, never called.
QX_FAKE_EXPORT void wasco_readAnalogInp() {}
QX_FAKE_EXPORT void wasco_setChannelProperties() {}
QX_FAKE_EXPORT void wasco_writeAnalogOut() {}
QX_FAKE_EXPORT void wasco_writeAnalogOutEx() {}
