#pragma once
// The binding of the Universal Library "cbw32.dll" (cbw32.so on Linux; no
// library of the system offers these entry points), through which the
// PMD and RedLab boxes (PMDBoxes.h) are reached. Every box is addressed by
// the board number the maker's configuration utility gave it.
//
// One binding for all six boxes, freed at exit. Every argument is a 32-bit
// integer; a value read is written through the address given (16-bit raw
// values and port words, a 32-bit count, a 32-bit float temperature). The
// return codes are never examined.

#include "hardware/usb_daq/vendor_libraries/VendorLibrary.h"

#include <cstdint>

class TCbw32Library final : public TVendorBinding {
public:
    TCbw32Library() : TVendorBinding(VendorFile::Cbw32) {}

    // (info type, board, device, item, value): the number of analog channels.
    TEntry<std::int32_t(std::int32_t infoType, std::int32_t board, std::int32_t device, std::int32_t item,
                        std::int32_t value)>
        cbSetConfig{*this, "cbSetConfig"};
    TEntry<std::int32_t(std::int32_t board, std::int32_t channel, std::int32_t range, std::uint16_t* raw)> cbAIn{
        *this, "cbAIn"};
    TEntry<std::int32_t(std::int32_t board, std::int32_t channel, std::int32_t range, std::int32_t raw)> cbAOut{
        *this, "cbAOut"};
    TEntry<std::int32_t(std::int32_t board, std::int32_t portType, std::int32_t bit, std::uint16_t* value)>
        cbDBitIn{*this, "cbDBitIn"};
    TEntry<std::int32_t(std::int32_t board, std::int32_t portType, std::int32_t bit, std::int32_t value)>
        cbDBitOut{*this, "cbDBitOut"};
    TEntry<std::int32_t(std::int32_t board, std::int32_t portType, std::int32_t bit, std::int32_t direction)>
        cbDConfigBit{*this, "cbDConfigBit"};
    TEntry<std::int32_t(std::int32_t board, std::int32_t port, std::int32_t direction)> cbDConfigPort{
        *this, "cbDConfigPort"};
    TEntry<std::int32_t(std::int32_t board, std::int32_t port, std::uint16_t* value)> cbDIn{*this, "cbDIn"};
    TEntry<std::int32_t(std::int32_t board, std::int32_t port, std::int32_t value)> cbDOut{*this, "cbDOut"};
    TEntry<std::int32_t(std::int32_t board, std::int32_t counter, std::int32_t value)> cbCLoad32{*this,
                                                                                                "cbCLoad32"};
    TEntry<std::int32_t(std::int32_t board, std::int32_t counter, std::uint32_t* count)> cbCIn32{*this,
                                                                                                 "cbCIn32"};
    TEntry<std::int32_t(std::int32_t board, std::int32_t channel, std::int32_t scale, float* temperature,
                        std::int32_t options)>
        cbTIn{*this, "cbTIn"};

    // Looked up as well; no box calls them.
    TEntry<std::int32_t(std::int32_t board, std::int32_t low, std::int32_t high, std::int32_t count,
                        std::int32_t* rate, std::int32_t range, void* buffer, std::int32_t options)>
        cbAInScan{*this, "cbAInScan"};
    TEntry<std::int32_t(std::int32_t board, std::int32_t port, std::int32_t count, std::int32_t* rate, void* buffer,
                        std::int32_t options)>
        cbDInScan{*this, "cbDInScan"};
    TEntry<std::int32_t(std::int32_t board, std::int16_t* status, std::int32_t* count, std::int32_t* index,
                        std::int32_t function)>
        cbGetStatus{*this, "cbGetStatus"};
    TEntry<std::int32_t(std::int32_t board, std::int32_t function)> cbStopBackground{*this, "cbStopBackground"};
    TEntry<void*(std::int32_t points)> cbWinBufAlloc{*this, "cbWinBufAlloc"};
    TEntry<std::int32_t(void* buffer)> cbWinBufFree{*this, "cbWinBufFree"};
    TEntry<std::int32_t(void* buffer, std::uint16_t* values, std::int32_t first, std::int32_t count)>
        cbWinBufToArray{*this, "cbWinBufToArray"};
    TEntry<std::int32_t(std::uint16_t* values, void* buffer, std::int32_t first, std::int32_t count)>
        cbWinArrayToBuf{*this, "cbWinArrayToBuf"};
};
TCbw32Library& Cbw32Library();

// The loader: loads the library silently; true when it is loaded with every
// entry point a box calls. A failed load is tried again at the next call.
bool LoadCbw32();
// The flag every transfer, configuration and port routine tests: loaded
// with every entry point a box calls (never loads).
bool Cbw32Loaded();
