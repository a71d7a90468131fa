#pragma once
// The bindings of the Meilhaus card libraries (VendorLibrary.h).
//
// Card bindings: one per library file, each with its own loaded flag. The
// flag alone tells whether a card's library is present: the entry points
// are looked up by name and never checked (an unset one calls nothing).
// All use the C calling convention; every integer argument is 32 bits wide;
// return codes are never examined. "ME1000.dll" stays loaded until the
// process ends; the others are freed at exit.
//
// Counter bindings of the 8254 chips (TME8254): kept apart from the card
// bindings, one per card type with a handle, a flag and entry points of its
// own, so one type can be present while another is missing, and either
// binding works without the other even where both load the same file.
// They are never freed.

#include "hardware/usb_daq/vendor_libraries/VendorLibrary.h"

#include <cstdint>

// ---- "ME1400.dll": the ME-1400 digital ports.
class TME1400Library final : public TVendorBinding {
public:
    TME1400Library() : TVendorBinding(VendorFile::ME1400) {}

    TEntry<std::int32_t(std::int32_t card, std::int32_t port, std::int32_t output)> me1400DIOSetPortDirection{
        *this, "me1400DIOSetPortDirection"};
    TEntry<std::int32_t(std::int32_t card, std::int32_t port, std::int32_t* value)> me1400DIGetByte{
        *this, "me1400DIGetByte"};
    TEntry<std::int32_t(std::int32_t card, std::int32_t port, std::int32_t value)> me1400DOSetByte{
        *this, "me1400DOSetByte"};
};
TME1400Library& ME1400Library();

// ---- "ME1000.dll": the ME-1000 digital ports (never freed).
class TME1000Library final : public TVendorBinding {
public:
    TME1000Library() : TVendorBinding(VendorFile::ME1000) {}

    TEntry<std::int32_t(std::int32_t card, std::int32_t port, std::int32_t output)> me1000DIOSetPortDirection{
        *this, "me1000DIOSetPortDirection"};
    TEntry<std::int32_t(std::int32_t card, std::int32_t port, std::int32_t* value)> me1000DIGetLong{
        *this, "me1000DIGetLong"};
    TEntry<std::int32_t(std::int32_t card, std::int32_t port, std::int32_t value)> me1000DOSetLong{
        *this, "me1000DOSetLong"};
};
TME1000Library& ME1000Library();

// ---- "ME8100.dll": the ME-8100 digital ports.
class TME8100Library final : public TVendorBinding {
public:
    TME8100Library() : TVendorBinding(VendorFile::ME8100) {}

    TEntry<std::int32_t(std::int32_t card, std::int32_t port, std::int32_t* value)> me8100DIGetWord{
        *this, "me8100DIGetWord"};
    TEntry<std::int32_t(std::int32_t card, std::int32_t port, std::int32_t value)> me8100DOSetWord{
        *this, "me8100DOSetWord"};
    TEntry<std::int32_t(std::int32_t card, std::int32_t port, std::int32_t source)> me8100SetSinkSourceMode{
        *this, "me8100SetSinkSourceMode"};
    TEntry<std::int32_t(std::int32_t card, std::int32_t port)> me8100DIOSetTristateON{*this,
                                                                                      "me8100DIOSetTristateON"};
    TEntry<std::int32_t(std::int32_t card, std::int32_t port)> me8100DIOSetTristateOFF{*this,
                                                                                       "me8100DIOSetTristateOFF"};
};
TME8100Library& ME8100Library();

// ---- "ME9x_32.dll": the opto cards ME-94, ME-95 and ME-96.
class TME9xLibrary final : public TVendorBinding {
public:
    TME9xLibrary() : TVendorBinding(VendorFile::ME9x) {}

    TEntry<std::int32_t(std::int32_t card, std::int32_t port, std::int32_t* value)> me94DIGetByte{*this,
                                                                                                  "me94DIGetByte"};
    TEntry<std::int32_t(std::int32_t card, std::int32_t port, std::int32_t* value)> me96DIGetByte{*this,
                                                                                                  "me96DIGetByte"};
    TEntry<std::int32_t(std::int32_t card, std::int32_t port, std::int32_t value)> me95DOSetByte{*this,
                                                                                                 "me95DOSetByte"};
    TEntry<std::int32_t(std::int32_t card, std::int32_t port, std::int32_t value)> me96DOSetByte{*this,
                                                                                                 "me96DOSetByte"};
    TEntry<std::int32_t(std::int32_t card)> me94DisableInt{*this, "me94DisableInt"};
    TEntry<std::int32_t(std::int32_t card)> me96DisableInt{*this, "me96DisableInt"};
};
TME9xLibrary& ME9xLibrary();

// ---- "ME630.dll": the ME-630 relay card.
class TME630Library final : public TVendorBinding {
public:
    TME630Library() : TVendorBinding(VendorFile::ME630) {}

    TEntry<std::int32_t(std::int32_t card, std::int32_t* value)> DIGetTTLByte{*this, "_me630DIGetTTLByte"};
    TEntry<std::int32_t(std::int32_t card, std::int32_t* value)> DIGetOptoByte{*this, "_me630DIGetOptoByte"};
    TEntry<std::int32_t(std::int32_t card, std::int32_t* value)> DIGetRelayWord{*this, "_me630DIGetRelayWord"};
    TEntry<std::int32_t(std::int32_t card, std::int32_t value)> DOSetRelayWord{*this, "_me630DOSetRelayWord"};
};
TME630Library& ME630Library();

// ---- The 8254 counters: write (card, counter, mode value, start value),
// read (card, counter, address of the count).
class TME8254Library : public TVendorBinding {
public:
    TEntry<std::int32_t(std::int32_t card, std::int32_t counter, std::int32_t mode, std::int32_t value)> CntWrite;
    TEntry<std::int32_t(std::int32_t card, std::int32_t counter, std::int32_t* value)> CntRead;

protected:
    TME8254Library(VendorFile file, const char* write, const char* read)
        : TVendorBinding(file), CntWrite(*this, write), CntRead(*this, read)
    {
    }
};

// Card type 0: the counters of "ME1400.dll", with their clock source.
class TME1400CounterLibrary final : public TME8254Library {
public:
    TME1400CounterLibrary() : TME8254Library(VendorFile::ME1400, "me1400CntWrite", "me1400CntRead") {}

    TEntry<std::int32_t(std::int32_t card, std::int32_t counter, std::int32_t source)> CntInitSrc{
        *this, "me1400CntInitSrc"};
};
TME1400CounterLibrary& ME1400CounterLibrary();

// Card type 1: the counters of "ME4000.dll" (the ME-4600).
class TME4000CounterLibrary final : public TME8254Library {
public:
    TME4000CounterLibrary() : TME8254Library(VendorFile::ME4000, "me4000CntWrite", "me4000CntRead") {}
};
TME4000CounterLibrary& ME4000CounterLibrary();

// Card type 2: the counters of "ME8100.dll".
class TME8100CounterLibrary final : public TME8254Library {
public:
    TME8100CounterLibrary() : TME8254Library(VendorFile::ME8100, "me8100CntWrite", "me8100CntRead") {}
};
TME8100CounterLibrary& ME8100CounterLibrary();
