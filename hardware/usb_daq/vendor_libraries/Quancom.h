#pragma once
// The Quancom USB relay card (USBREL8 or USBREL8LC, eight relays) through
// the maker's library (QLIB32).
//
// BaseAddress is the card number 0..3, CardType 0 (USBREL8) or 1
// (USBREL8LC). The card is opened at the start of a run and closed at its
// stop; the relay port writes the relays only when they changed and then
// waits 10 ms. At the stop every relay is released before the card closes.
// The stored record keeps the type in the high byte of the base address
// field; the connection settings keep the card number alone.
//
// Without the library the driver shows its own warning when its settings
// are opened (the dialog then stays closed) and at every run start, and
// the port writes nothing for the run.

#include "hardware/usb_daq/vendor_libraries/DeviceNumberInterface.h"

#include <QStringList>

#include <cstdint>

class TQuancom_USBREL8_DOutPort : public TDOutPort {
    QX_CLASS(TQuancom_USBREL8_DOutPort)
public:
    // "Relais" / "Relays", pins R1..R8 described "Relais1".. / "Relay1"...
    TQuancom_USBREL8_DOutPort();
    // Nothing while the handle is 0; writes the relays when they changed.
    void MachEsJetzt() override;
    // Only while the card is open: every relay off, written at once.
    void ResetPins() override;

    std::uint32_t DeviceHandle = 0;
    std::uint16_t LastWritten = 0;
};

class TQuancom_USBREL8 : public TDeviceNumberInterface {
    QX_CLASS(TQuancom_USBREL8)
public:
    TQuancom_USBREL8();

    void getKonfigData() override;
    void setKonfigData() override;
    void writeToStream(StreamWriter& writer) override;
    void readFromStream(StreamReader& reader) override;
    void SimStart() override;
    void SimStop() override;
    // Without the library: no dialog, Cancel.
    int Configure() override;
    QString Praefix() const override;
    QString BiboName() const override;
    QString Beschriftung() const override;

    // Loads the library; without it (or an entry point the driver calls)
    // shows the card's own warning and answers false.
    bool CheckLibrary();
    // The library's card id of a type: 0x40 USBREL8, 0x43 USBREL8LC.
    static std::uint32_t CardTypeId(int type);

    std::uint8_t CardType = 0;
    std::uint32_t DeviceHandle = 0;
    TQuancom_USBREL8_DOutPort* Relays = nullptr;

private:
    QStringList m_cards, m_types;
    int m_typeEdit = 0;
};

// The card's warning box about the missing maker's library.
void QuancomLibraryMessage();
