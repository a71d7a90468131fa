// What every device class of the library shares: its names, its stored
// record, its line settings, and the older class names that load it.

#include "hardware/serial_port_meters/serial/DaqBoxes.h"
#include "hardware/serial_port_meters/serial/DigitalBoxes.h"
#include "hardware/serial_port_meters/serial/RelayCards.h"
#include "hardware/serial_port_meters/serial/ClimateSensors.h"
#include "hardware/serial_port_meters/serial/Instruments.h"
#include "hardware/serial_port_meters/serial/PowerSupplies.h"
#include "hardware/serial_port_meters/serial/RoboticsInterface.h"
#include "hardware/serial_port_meters/serial/WeatherReceiver.h"

#include "core/HardwareSeam.h"
#include "core/Iobt.h"
#include "hardware/framework/BT_Hardware.h"
#include "hardware/framework/Comm.h"
#include "tests/hardware/serial_port_meters/serial/SerialDeviceTestSupport.h"
#include "tests/support/hardware/TestInterface.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// One row of expectations for a device class. The rows are filled by position, so a class that
// sets multimeter must spell out dataBits first, as TVoltcraft_MXG9810A does with its 8; TLCR4080
// overrides only dataBits, with 7, and the other rows keep both defaults.
struct DeviceClass {
    const char* className;
    std::function<std::unique_ptr<TSerialInterface>()> make;
    const char* praefix;
    const char* biboName;
    const char* caption;
    int baud;
    int parity;  // as SerialLineState: 0 none, 1 odd, 2 even
    int stopBits;
    int dataBits = 8;
    bool multimeter = false;
};

// Wraps make_unique so that classes of different type fit in one table: the unique_ptr<T> becomes
// a unique_ptr<TSerialInterface> when the std::function returns it. Each call gives a new object
// in its default state, which lets a test build a device and a second one to load its record into.
template <class T>
std::function<std::unique_ptr<TSerialInterface>()> maker()
{
    return [] { return std::make_unique<T>(); };
}

// The table behind the tests below; a class added here is run through the name, record and line
// checks and the refused COM number, and is registered for the older names. It is built on the
// first call and lives until the program ends, so references to its rows stay valid.
const std::vector<DeviceClass>& deviceClasses()
{
    static const std::vector<DeviceClass> classes = {
        {"TK8056", maker<TK8056>(), "VREL", "Velleman K8056\rRelaiskarte", "Velleman K8056", 2400, 0, 1},
        {"TSerRelais", maker<TSerRelais>(), "SREL", "Relaiskarte\rseriell (CONRAD)", "Relaiskarte an COM", 19200, 0, 1},
        {"TCSI7002", maker<TCSI7002>(), "CSI", "ELV-CSI-7002", "ELV-CSI-7002", 38400, 1, 2},
        {"TRavar_USB_IO24", maker<TRavar_USB_IO24>(), "USB-IO", "Ravar/Elexol\rUSB I/O 24 II", "USB I/O 24 II", 9600, 0, 1},
        {"TIO88", maker<TIO88>(), "IO88-", "ELV - IO88", "ELV - IO88", 9600, 2, 1},
        {"TELVInterface", maker<TELVInterface>(), "PC-IO-", "ELV PC-IO 16", "ELV PC-IO 16", 38400, 1, 2},
        {"TM232", maker<TM232>(), "M232-", "ELV - M232", "ELV - M232", 2400, 0, 1},
        {"THTronic_USB_Modul", maker<THTronic_USB_Modul>(), "HTR", "H-TRONIC", "H-TRONIC", 115200, 0, 1},
        {"TSios", maker<TSios>(), "SIOS", "SIOS", "SIOS", 19200, 0, 2},
        {"TCompuLab", maker<TCompuLab>(), "CLAB", "CompuLAB\r(RS232)", "CompuLAB (RS232)", 19200, 0, 2},
        // Power supplies, robotics interface, instruments, climate sensors,
        // weather receiver.
        {"TMotech_LPS305", maker<TMotech_LPS305>(), "LPS", "MOTECH LPS\r300 Serie", "MOTECH LPS-300 Serie", 2400, 0, 1},
        {"TVoltcraft_Digi35CPU", maker<TVoltcraft_Digi35CPU>(), "PS", "Voltcraft\rDIGI 35 CPU", "DIGI 35", 9600, 0, 1},
        {"TFT_Intelligent", maker<TFT_Intelligent>(), "FTI", "fischertechnik\rInterface 30402", "fischertechnik 30402",
         9600, 0, 1},
        {"TFT_IntelligentExtension", maker<TFT_IntelligentExtension>(), "FTIE", "fischertechnik\r30402 + 16554",
         "fischertechnik 30402 + 16554", 9600, 0, 1},
        {"TVoltcraft_MXG9810A", maker<TVoltcraft_MXG9810A>(), "MXG", "Voltcraft\rMXG-9810A", "MXG-9810A", 9600, 0, 1, 8,
         true},
        {"TP500", maker<TP500>(), "TMP-", "Dostmann\rThermometer", "TMP", 2400, 0, 2},
        {"TAN80", maker<TAN80>(), "AN80-", "Voltcraft AN-80\rAnemometer", "Voltcraft AN-80", 9600, 0, 1},
        {"TLCR4080", maker<TLCR4080>(), "LCR4080-", "Voltcraft\rLCR 4080", "Voltcraft LCR 4080", 1200, 2, 1, 7},
        {"THT_Wetter", maker<THT_Wetter>(), "HSW", "HYGROSENS\rWetter", "HYGROSENS Wetter", 4800, 0, 1},
        {"THT_Temp16", maker<THT_Temp16>(), "Tmp", "HYGROSENS\rTemperatursystem", "HYGROSENS Temp.", 4800, 0, 1},
        {"THT_Feuchte", maker<THT_Feuchte>(), "HTF", "HYGROSENS Feuchte-\rTemperatursensor", "HTF", 4800, 0, 1},
        {"TWettersensor", maker<TWettersensor>(), "W-", "ELV\rWettersensor", "W", 19200, 1, 2},
    };
    return classes;
}

}  // namespace

// Takes each class through three stages on one object: its names, its record written and read back
// into a second object, then a started run whose port settings are compared with the row.
TEST(SerialDeviceClasses, NamesRecordsAndLineSettings)
{
    for (const DeviceClass& c : deviceClasses()) {
        SCOPED_TRACE(c.className);
        // A new line for each class, declared before the devices so that it outlives them; the
        // port and the bytes heard from one class can't affect the next.
        DeviceLine line;
        std::unique_ptr<TSerialInterface> device = c.make();
        EXPECT_EQ(device->ClassName(), QString::fromLatin1(c.className));
        EXPECT_EQ(device->Praefix(), QString::fromLatin1(c.praefix));
        EXPECT_EQ(device->BiboName(), QString::fromUtf8(c.biboName));
        EXPECT_EQ(device->Beschriftung(), QString::fromUtf8(c.caption));

        // The record comes back byte for byte, COM number included.
        device->SetCom(DeviceLine::kCom);
        const QByteArray record = RecordOf(*device);
        std::unique_ptr<TSerialInterface> copy = c.make();
        // The copy starts from the defaults, so a COM number of kCom in it can only come from the
        // record.
        ReadRecord(*copy, record);
        EXPECT_EQ(copy->COM, DeviceLine::kCom);
        EXPECT_EQ(copy->PinCount(), device->PinCount());
        EXPECT_EQ(copy->OutputCount, device->OutputCount);
        // Writing the copy again compares the stored values as a whole: one that is written but
        // not restored changes the bytes, unless it equals the default.
        EXPECT_EQ(RecordOf(*copy), record);

        // The line the run opens.
        line.Start(*device);
        ASSERT_TRUE(device->GetComm()->IsOpen());
        // Only the baud rate is read through the peer. A Linux pty keeps 8 data bits and no parity
        // whatever is requested, so the 7 bits of TLCR4080 or the even parity of TIO88 would not
        // show there; these settings are asked of the port object instead.
        const SerialLineState state = line.Peer.LineState();
        EXPECT_EQ(state.BaudRate, c.baud);
        // The cast needs TParity to number its values as the table does: 0 none, 1 odd, 2 even.
        EXPECT_EQ(device->GetComm()->Parity(), TParity(c.parity));
        EXPECT_EQ(device->GetComm()->Stopbits(), c.stopBits == 2 ? TStopBits::Two : TStopBits::One);
        EXPECT_EQ(DataBitsCount(device->GetComm()->Databits()), c.dataBits);
        EXPECT_EQ(device->GetComm()->Multimeter(), c.multimeter);
        line.Stop(*device);
    }
}

// Patches the COM number in an otherwise valid record, so that the StreamError can be put down to
// that one value. No device is started here, which is why one line serves the whole loop.
TEST(SerialDeviceClasses, ARecordWithACOMBeyondTheTableIsRefused)
{
    DeviceLine line;
    for (const DeviceClass& c : deviceClasses()) {
        SCOPED_TRACE(c.className);
        std::unique_ptr<TSerialInterface> device = c.make();
        QByteArray record = RecordOf(*device);
        // The COM number is the record's last value: one byte, or an
        // Int8 (a tag and a byte).
        record[record.size() - 1] = char(40);
        // The last byte of a TM232 record is one of those Booleans, so the patch above misses the
        // COM number and the class is left out. The QByteArray makes this a comparison of text;
        // two plain char pointers would compare addresses.
        if (QByteArray(c.className) == "TM232")
            continue;  // eight Booleans follow the COM number
        std::unique_ptr<TSerialInterface> copy = c.make();
        EXPECT_THROW(ReadRecord(*copy, record), StreamError);
    }
}

// Creates a component by each older name and checks which interface class sits inside it.
TEST(SerialDeviceClasses, OlderComponentNamesLoadTheirInterfaces)
{
    // Registers a creator under the name of every table row. The lambda holds its own copy of make
    // and converts the result to the TIOInterface pointer the registry deals in.
    for (const DeviceClass& c : deviceClasses())
        HardwareInterfaceClasses().Register(QString::fromLatin1(c.className),
                                            [make = c.make] { return std::unique_ptr<TIOInterface>(make()); });
    InstallHardwareCreators();
    // Older name first, then the class expected for it. Both are spelled out because one does not
    // follow from the other by a fixed rule: TBTP500 gives TP500, but TBTMotech300 gives
    // TMotech_LPS305.
    const std::pair<const char*, const char*> legacy[] = {
        {"TBTRelaisSeriell", "TSerRelais"}, {"TBTCSI7002", "TCSI7002"}, {"TBTELVInterface", "TELVInterface"},
        {"TBTM232", "TM232"},               {"TBTSIOS", "TSios"},       {"TBTCompuLab", "TCompuLab"},
        {"TBTMotech300", "TMotech_LPS305"}, {"TBTVoltcraft_DIGI_35_CPU", "TVoltcraft_Digi35CPU"},
        {"TBTIntelligent", "TFT_Intelligent"}, {"TBTIntelligentExtension", "TFT_IntelligentExtension"},
        {"TBTVoltcraft_MXG9810A", "TVoltcraft_MXG9810A"}, {"TBTP500", "TP500"},
        {"TBTHT_Temp16", "THT_Temp16"}, {"TBTHT_Feuchte", "THT_Feuchte"},
    };
    DeviceLine line;
    for (const auto& [older, interfaceClass] : legacy) {
        SCOPED_TRACE(older);
        std::unique_ptr<TIOBauteil> component = CreateLegacyHardwareComponent(QString::fromLatin1(older));
        ASSERT_NE(component, nullptr);
        // The creator returns the general component type, so the cast is needed to reach
        // Interface(). The ASSERTs before and after it stop the test before a null pointer is
        // used.
        auto* host = dynamic_cast<THardwareHost*>(component.get());
        ASSERT_NE(host, nullptr);
        ASSERT_NE(host->Interface(), nullptr);
        EXPECT_EQ(host->Interface()->ClassName(), QString::fromLatin1(interfaceClass));
    }
}
