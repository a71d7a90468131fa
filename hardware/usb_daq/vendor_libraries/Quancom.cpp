/*
 * Drives the eight relays of a USB card from the output pins of one port. SimStart opens the card
 * and hands its handle to the port, whose MachEsJetzt sends all relays as one word whenever that
 * word changes; SimStop releases the relays, closes the card and clears both handles. A handle of
 * 0 means no open card and turns the port's work into nothing. The card number lives in
 * BaseAddress and the model in CardType, and the two share one 16-bit value only while a project
 * is written or read.
 */
#include "hardware/usb_daq/vendor_libraries/Quancom.h"

#include "hardware/usb_daq/vendor_libraries/VendorBindings.h"

#include "core/Globals.h"
#include "core/Messages.h"
#include "core/PropertyDlg.h"
#include "core/Translation.h"

namespace {

// Loads the library; true when it has every entry point the card calls.
bool LoadForCard()
{
    TQLibLibrary& lib = QLibLibrary();
    return LoadWith(lib, lib.QAPIExtOpenCard, lib.QAPIExtCloseCard, lib.QAPIExtWriteDO8);
}

}  // namespace

void QuancomLibraryMessage()
{
    const QString text = Lang3("Für dieses Gerät ist die \"Quancom Library\" des Herstellers erforderlich.\r"
                               "Installieren Sie die Software von der CD des Geräteherstellers.",
                               "This device requires the manufacturers \"Quancom Library\".\r"
                               "Install the software from the CD-ROM delivered with the device.",
                               "Ce module nécessite le fichier \"Quancom Library\".\r"
                               "Installez le logiciel depuis le CD livré avec le module.");
    showMessage(text, Msg::Icon::Warning, Msg::OkOnly, QStringLiteral("Quancom USBREL8"));
}

// ------------------------------------------------------------ port

TQuancom_USBREL8_DOutPort::TQuancom_USBREL8_DOutPort()
{
    Name = Lang3("Relais", "Relays", "Relais");
    ClearPins();
    const QString description = Lang3("Relais", "Relay", "Relais");
    // Relay names count from 1 to 8, R1 being the first pin added.
    for (int n = 1; n <= 8; ++n)
        AddPin(description + QString::number(n), QStringLiteral("R%1").arg(n), 0.0L, 5.0L, false);
    SetIsInput(false);
}

void TQuancom_USBREL8_DOutPort::MachEsJetzt()
{
    const TQLibLibrary& lib = QLibLibrary();
    if (DeviceHandle == 0 || !lib.IsLoaded())
        return;
    const std::uint16_t w = GetBits16();
    // An unchanged word costs neither a library call nor the wait below. If only one relay
    // switches, the whole word is sent again.
    if (w == LastWritten)
        return;
    LastWritten = w;
    lib.QAPIExtWriteDO8(DeviceHandle, 0, w, 0);
    Wait(10);
}

void TQuancom_USBREL8_DOutPort::ResetPins()
{
    // Without an open card the pins keep their levels too, as the inherited reset is skipped along
    // with the write.
    if (DeviceHandle == 0)
        return;
    TDOutPort::ResetPins();
    // The inherited reset changes only the pins; this call carries the result to the relays.
    MachEsJetzt();
}

// ------------------------------------------------------------ interface

TQuancom_USBREL8::TQuancom_USBREL8()
{
    // The result is ignored here, so creating the interface shows no message; CheckLibrary warns
    // when the settings are opened or a run starts.
    LoadForCard();
    Name = QStringLiteral("Quancom USBREL8");
    CardType = 0;
    Relays = &AddSubPort(std::make_unique<TQuancom_USBREL8_DOutPort>());
    BaseAddress = 0;
    UpdateSubPorts();
    BuildPinList();
    HelpContext = 37000;
}

bool TQuancom_USBREL8::CheckLibrary()
{
    if (LoadForCard())
        return true;
    QuancomLibraryMessage();
    return false;
}

std::uint32_t TQuancom_USBREL8::CardTypeId(int type)
{
    // The type is the index in the dialog's list: 1, the USBREL8LC, gives 0x43, and any other
    // value is opened as 0x40.
    return type == 1 ? 0x43 : 0x40;
}

void TQuancom_USBREL8::getKonfigData()
{
    TDeviceNumberInterface::getKonfigData();
    // The lists are members and are filled only once; without this test, each opening of the
    // dialog would append the entries again. The position of a card in its list is its number, 0
    // to 3.
    if (m_cards.isEmpty()) {
        for (int n = 0; n <= 3; ++n)
            m_cards << Translate(QStringLiteral("Karte")) + QStringLiteral(" #%1").arg(n);
        m_types << QStringLiteral("USBREL8") << QStringLiteral("USBREL8LC");
    }
    // The dialog edits this copy, and CardType changes only in setKonfigData.
    m_typeEdit = CardType;
    if (Dialog) {
        Dialog->PropScrollbox.AddComboRow(Translate(QStringLiteral("Karte")), BaseAddressEdit, m_cards, 120);
        Dialog->PropScrollbox.AddComboRow(Translate(QStringLiteral("Typ")), m_typeEdit, m_types, 120);
    }
}

int TQuancom_USBREL8::Configure()
{
    if (!CheckLibrary())
        return mrCancel;
    return TDeviceNumberInterface::Configure();
}

void TQuancom_USBREL8::setKonfigData()
{
    TDeviceNumberInterface::setKonfigData();
    BaseAddress = std::uint16_t(BaseAddressEdit);
    CardType = std::uint8_t(m_typeEdit);
}

void TQuancom_USBREL8::writeToStream(StreamWriter& writer)
{
    const std::uint16_t card = BaseAddress;
    // The type goes into the high byte and the card number into the low one: type 1 with card 2 is
    // written as 258. BaseAddress gets its plain card number back right after the write, since
    // SimStart passes it to the library.
    BaseAddress = std::uint16_t(CardType * 256 + (card & 0xFF));
    TDeviceNumberInterface::writeToStream(writer);
    BaseAddress = card;
}

void TQuancom_USBREL8::readFromStream(StreamReader& reader)
{
    TDeviceNumberInterface::readFromStream(reader);
    // The type must be taken out before the next line clears the high byte: 258 gives type 1, then
    // card 2.
    CardType = std::uint8_t(BaseAddress >> 8);
    BaseAddress = BaseAddress & 0xFF;
}

void TQuancom_USBREL8::SimStart()
{
    // The handle stays 0 when the library is missing. The inherited start still runs, so the run
    // goes on without the card.
    DeviceHandle = 0;
    if (CheckLibrary())
        DeviceHandle = QLibLibrary().QAPIExtOpenCard(CardTypeId(CardType), BaseAddress);
    Relays->DeviceHandle = DeviceHandle;
    TDeviceNumberInterface::SimStart();
}

void TQuancom_USBREL8::SimStop()
{
    // The relays are released while the card is still open.
    ResetPins();
    TDeviceNumberInterface::SimStop();
    // A run that opened no card has nothing to close.
    if (QLibLibrary().IsLoaded() && DeviceHandle != 0)
        QLibLibrary().QAPIExtCloseCard(DeviceHandle);
    DeviceHandle = 0;
    // The port has its own copy of the handle, which must be cleared too, or a later ResetPins
    // would write to a closed card.
    Relays->DeviceHandle = 0;
}

QString TQuancom_USBREL8::Praefix() const
{
    return QStringLiteral("QREL");
}

QString TQuancom_USBREL8::BiboName() const
{
    return QStringLiteral("Quancom\rUSBREL8(LC)");
}

QString TQuancom_USBREL8::Beschriftung() const
{
    return QStringLiteral("Quancom USBREL8");
}
