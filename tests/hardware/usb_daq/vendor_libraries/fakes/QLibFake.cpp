// A fake "QLIB32.dll". Opening a card answers the scripted handle
// ("QAPIExtOpenCard"), 7 when none is scripted (0 would be no card).

#include "FakeVendorLibrary.h"

QX_FAKE_EXPORT std::uint32_t QAPIExtOpenCard(std::uint32_t cardId, std::uint32_t cardNumber)
{
    fakeCall("QAPIExtOpenCard", {cardId, cardNumber});
    return std::uint32_t(fakeAnswerOr("QAPIExtOpenCard", 7));
}

QX_FAKE_EXPORT void QAPIExtCloseCard(std::uint32_t handle)
{
    fakeCall("QAPIExtCloseCard", {handle});
}

QX_FAKE_EXPORT void QAPIExtWriteDO8(std::uint32_t handle, std::uint32_t channel, std::uint32_t value,
                                    std::uint32_t mode)
{
    fakeCall("QAPIExtWriteDO8", {handle, channel, value, mode});
}
