#pragma once
// TME8254: one counter of the 8254 chips on the Meilhaus ME-1400, ME-4600
// and ME-8100 cards, through the counter entry points of the card's library
// (the counter bindings of MeilhausBindings.h, one per card type, loaded at
// the first run start that needs them and never freed).
//
// A falling edge of "|LD" loads the start value "I" into the counter:
// clamped to 0..65535 (a value that is no number loads 0) and rounded to
// the nearest integer, halves to even; the mode goes with every load (on
// the ME-4600 as 0x50101 + mode). Every step reads the count into "Z" and
// waits 10 ms. A run start gives an ME-1400 counter its clock source.
//
// The dialog opens whether the library is there or not. Without the card
// type's library a run start warns once and the run makes no call; "Z"
// keeps its value. A count the library leaves unwritten keeps "Z" as well:
// the read starts from the pin's present value.

#include "hardware/framework/IOInterface.h"

#include <cstdint>

enum class ME8254Card : std::uint8_t { ME1400, ME4600, ME8100 };

// What both registers copy from their interface (UpdateSubPorts).
class TME8254Register : public TIOPort {
public:
    ME8254Card CardType = ME8254Card::ME1400;
    std::int32_t CounterNo = 0;
    std::uint8_t Mode = 0;

protected:
    // The card type's counter library is loaded.
    bool Loaded() const;
};

// Outputs "I" (start value) and "|LD" (load on a falling edge).
class TME8254LadeRegister final : public TME8254Register {
public:
    TME8254LadeRegister();
    void MachEsJetzt() override;

    // The level of "|LD" seen last; not reset at a run start.
    bool LoadLevel = false;
};

// Input "Z", the count.
class TME8254CounterRegister final : public TME8254Register {
public:
    TME8254CounterRegister();
    void MachEsJetzt() override;
};

class TME8254 final : public TIOInterface {
    QX_CLASS(TME8254)
public:
    TME8254();

    // "Typ", "Karte", "Zähler", "Modus", "Source" (combo rows 135 wide).
    void getKonfigData() override;
    void setKonfigData() override;
    // After the interface record: card type, counter, mode and source as
    // integers. A value outside its list raises StreamError.
    void writeToStream(StreamWriter& writer) override;
    void readFromStream(StreamReader& reader) override;
    // The registers' start, UpdateSubPorts, the library check, then on an
    // ME-1400 the clock source.
    void SimStart() override;
    void UpdateSubPorts() override;
    QString Praefix() const override;
    QString BiboName() const override;
    QString Beschriftung() const override;

    // Loads the card type's counter library; when it is missing the
    // warning captioned Name, and false.
    bool CheckLibrary() const;

    ME8254Card CardType = ME8254Card::ME1400;
    // 0..29.
    std::int32_t CounterNo = 0;
    // 0..5.
    std::uint8_t Mode = 0;
    // 0 "SUB D", 1 "1 MHZ", 2 "10 MHZ", 3 "PREVIOUS".
    std::uint8_t Source = 0;

    // The dialog's copies.
    int TypeEdit = 0, CardEdit = 0, CounterEdit = 0, ModeEdit = 0, SourceEdit = 0;

private:
    // Card type, counter and mode into both registers.
    void copySettings();
};

// The start value a load writes: 0 for a value below 0 or that is no
// number, 65535 above 65535, else rounded to the nearest integer (halves to
// even). Raises no floating-point fault flag.
std::int32_t ME8254StartValue(Extended value);
// The mode value a load passes with it.
std::int32_t ME8254ModeValue(ME8254Card card, std::uint8_t mode);
