// The MIDI OUT, IN and THRU interfaces on the fake MIDI layer: devices
// opened at the start of a run and released at its end, the forwarding
// connection of THRU, the settings dialog's rows, the record and the
// connection settings.

#include "hardware/framework/links/MidiInterface.h"

#include "core/IniFile.h"
#include "core/PropertyDlg.h"
#include "core/Stream.h"
#include "tests/components/common/KitTestSupport.h"
#include "tests/hardware/links/MidiFakeBackend.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// The names come in the order of Pins, so a comparison with an expected list checks the pins'
// order as well as their names.
QStringList pinNames(const TIOInterface& iface)
{
    QStringList names;
    for (const auto& p : iface.Pins)
        names << p->ShortName;
    return names;
}

// Opens the interface's settings as the hardware component does; the
// presenter edits the rows and answers.
int editSettings(TIOInterface& iface, bool running = false)
{
    // Running is set before the dialog is created and filled, because the rows on offer depend on
    // it; it is cleared again at the end so that the interface is left as if stopped.
    iface.Running = running;
    iface.RunTimeMode = false;
    std::unique_ptr<TDefault_Dlg> dialog = iface.CreateDialog();
    // The interface only borrows the dialog through this pointer; the unique_ptr here owns it.
    // getKonfigData and Configure come after it, so that the rows hold the current settings when
    // the presenter's script sees them.
    iface.Dialog = dialog.get();
    iface.getKonfigData();
    const int result = iface.Configure();
    // Only mrOk takes the rows over into the interface. Any other answer goes through
    // RestoreConfig, which has to undo what was already changed while the dialog was open, such as
    // a port of another type.
    if (result == mrOk)
        iface.setKonfigData();
    else
        iface.RestoreConfig();
    // Cleared before the unique_ptr destroys the dialog on return, or the interface would keep a
    // dangling pointer.
    iface.Dialog = nullptr;
    iface.Running = false;
    return result;
}

// Throws for a caption that is not shown, so a missing row fails the test with its name instead of
// dereferencing null. The reference belongs to the dialog and must not be kept after editSettings
// returns.
TProp& row(TDefault_Dlg& d, const QString& caption)
{
    TProp* r = d.PropScrollbox.FindRow(caption);
    if (!r)
        throw std::runtime_error("no row " + caption.toStdString());
    return *r;
}

// The raw bytes of the stored interface, so that two records can be compared as a whole.
QByteArray record(TIOInterface& iface)
{
    ByteStream s;
    StreamWriter w(s);
    iface.writeToStream(w);
    return s.data();
}

void readRecord(TIOInterface& iface, const QByteArray& data)
{
    ByteStream s(data, false);
    StreamReader r(s);
    iface.readFromStream(r);
}

} // namespace

// ------------------------------------------------------------------ dialog

TEST(MidiInterfaceDialog, AnotherTypeRebuildsThePortAtOnceAndCancelRestoresIt)
{
    // Declared before the interface, so it is destroyed after it: the fake layer and its
    // administrator are still installed while the interface goes.
    ScopedFakeMidi midi;
    TMIDIReceiveInterface in;
    in.SetMessageType(2);
    // A text that a newly made port of the same type would not have. Finding it after the cancel
    // shows that the port's own state came back, not just its type.
    in.MidiPort->Pin(0).Description = QStringLiteral("my channel");
    const QStringList before = pinNames(in);
    ScriptedPresenter presenter;
    presenter.result = mrCancel;
    QString during;
    QStringList pinsDuring;
    // Runs while the dialog is open. The class and pins are captured here because the cancel that
    // follows puts the earlier port back before editSettings returns.
    presenter.edit = [&](TDefault_Dlg& d) {
        row(d, QStringLiteral("MSG")).Change(5);
        during = in.MidiPort->ClassName();
        pinsDuring = pinNames(in);
    };
    editSettings(in);
    EXPECT_EQ(during, QStringLiteral("TMidiReceivePitchwheelPort"));
    EXPECT_EQ(pinsDuring, (QStringList{QStringLiteral("CHN"), QStringLiteral("PTCH"), QStringLiteral("|CLK")}));
    EXPECT_EQ(in.MessageType, 2);
    EXPECT_EQ(in.MidiPort->ClassName(), QStringLiteral("TMidiReceiveControlChangePort"));
    EXPECT_EQ(pinNames(in), before);
    EXPECT_EQ(in.MidiPort->Pin(0).Description, QStringLiteral("my channel"));
}

// Picks each type in an open dialog and compares the rows below MSG. Types 0 to 3 add a third
// filter row for their data, 4 and 5 stop at the channel, and 7 and 14 have no filter rows at all.
TEST(MidiInterfaceDialog, EachTypeShowsTheFilterRowsItHas)
{
    struct Case {
        int Type;
        QStringList Filters;
    };
    const QString channel = QStringLiteral("Channel");
    const Case cases[] = {
        {0, {QStringLiteral("Filter"), channel, QStringLiteral("Note")}},
        {1, {QStringLiteral("Filter"), channel, QStringLiteral("Note")}},
        {2, {QStringLiteral("Filter"), channel, QStringLiteral("Control")}},
        {3, {QStringLiteral("Filter"), channel, QStringLiteral("Program")}},
        {4, {QStringLiteral("Filter"), channel}},
        {5, {QStringLiteral("Filter"), channel}},
        {7, {}},
        {14, {}},
    };
    ScopedFakeMidi midi;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Type);
        TMIDIReceiveInterface in;
        ScriptedPresenter presenter;
        presenter.result = mrCancel;
        presenter.edit = [&](TDefault_Dlg& d) { row(d, QStringLiteral("MSG")).Change(c.Type); };
        editSettings(in);
        // Guards back(), which is undefined on an empty list. The last entry is the one that shows
        // the rows after the change of type.
        ASSERT_FALSE(presenter.autoSized.empty());
        const QStringList shown = presenter.autoSized.back();
        // Cuts away everything up to and including MSG. For type 4 this leaves Filter and Channel.
        // Without an MSG row indexOf gives -1, so the whole list would be compared.
        EXPECT_EQ(shown.mid(shown.indexOf(QStringLiteral("MSG")) + 1), c.Filters);
    }
}

TEST(MidiInterfaceDialog, DuringARunOnlyNameAndDeviceAreEdited)
{
    ScopedFakeMidi midi;
    struct Case {
        std::function<std::unique_ptr<TMIDIInterface>()> Make;
        QString Device;
        QStringList Items;
    };
    // Item 0 means no device, so the fake layer's devices follow from 1: choosing item 2 is Drum
    // pad or Sampler, which the backend itself numbers 1.
    const QStringList inputs{QStringLiteral("Kein"), QStringLiteral("Keyboard"), QStringLiteral("Drum pad")};
    const QStringList outputs{QStringLiteral("Kein"), QStringLiteral("Synth"), QStringLiteral("Sampler")};
    const Case cases[] = {
        {[] { return std::make_unique<TMIDIReceiveInterface>(); }, QStringLiteral("Eingang"), inputs},
        {[] { return std::make_unique<TMIDIInterface>(); }, QStringLiteral("Ausgang"), outputs},
    };
    for (const Case& c : cases) {
        std::unique_ptr<TMIDIInterface> iface = c.Make();
        SCOPED_TRACE(iface->ClassName().toStdString());
        ScriptedPresenter presenter;
        QStringList items;
        presenter.edit = [&](TDefault_Dlg& d) {
            items = row(d, c.Device).Items;
            row(d, c.Device).Change(2);
        };
        editSettings(*iface, true);
        // The exact list also proves that MSG and the filter rows are missing, so the port cannot
        // be exchanged or its filters altered during a run.
        EXPECT_EQ(presenter.rows, (QStringList{QStringLiteral("Name"), QStringLiteral("MIDI"), c.Device}));
        EXPECT_EQ(items, c.Items);
        EXPECT_EQ(iface->DeviceIndex(), 2);
    }
}

TEST(MidiInterfaceDialog, ThruShowsAndStoresBothDevices)
{
    ScopedFakeMidi midi;
    TMIDIThruInterface thru;
    // The two devices start with different numbers and are swapped by the script, so rows tied to
    // the wrong setting would show in both the values read and the values stored.
    thru.BaseAddress = 2;
    thru.ThruOutput = 1;
    ScriptedPresenter presenter;
    QVariant input, output;
    bool pinButton = true;
    presenter.edit = [&](TDefault_Dlg& d) {
        pinButton = d.PinButtonVisible;
        input = row(d, QStringLiteral("Eingang")).Pending;
        output = row(d, QStringLiteral("Thru to")).Pending;
        row(d, QStringLiteral("Eingang")).Change(1);
        row(d, QStringLiteral("Thru to")).Change(2);
    };
    editSettings(thru);
    EXPECT_EQ(presenter.rows, (QStringList{QStringLiteral("MIDI"), QStringLiteral("Eingang"), QStringLiteral("Thru to")}));
    EXPECT_FALSE(pinButton);
    EXPECT_EQ(input.toInt(), 2);
    EXPECT_EQ(output.toInt(), 1);
    EXPECT_EQ(thru.DeviceIndex(), 1);
    EXPECT_EQ(thru.ThruOutput, 2);
}

// ------------------------------------------------------------------ record

TEST(MidiInterfaceRecord, AReloadKeepsNameTypeDeviceAndFilters)
{
    ScopedFakeMidi midi;
    TMIDIReceiveInterface in;
    ScriptedPresenter presenter;
    presenter.edit = [&](TDefault_Dlg& d) {
        row(d, QStringLiteral("Name")).Change(QStringLiteral("Pedal"));
        row(d, QStringLiteral("Eingang")).Change(2);
        // The type has to be chosen before the filters, because the Program row exists only for
        // type 3 and row() throws for a row that is not there.
        row(d, QStringLiteral("MSG")).Change(3);
        row(d, QStringLiteral("Channel")).Change(true);
        row(d, QStringLiteral("Program")).Change(true);
    };
    ASSERT_EQ(editSettings(in), mrOk);
    ASSERT_TRUE(in.MidiPort->ChannelFilter && in.MidiPort->DataFilter);
    const QByteArray stored = record(in);

    TMIDIReceiveInterface loaded;
    readRecord(loaded, stored);
    EXPECT_EQ(loaded.Name, QStringLiteral("Pedal"));
    EXPECT_EQ(loaded.MessageType, 3);
    EXPECT_EQ(loaded.DeviceIndex(), 2);
    EXPECT_EQ(loaded.MidiPort->ClassName(), QStringLiteral("TMidiReceivePrgChangePort"));
    EXPECT_TRUE(loaded.MidiPort->ChannelFilter);
    EXPECT_TRUE(loaded.MidiPort->DataFilter);
    // The filtered pins are the circuit's: inputs of the component.
    EXPECT_EQ(loaded.OutputCount, 2);
    // Writing the loaded interface again must give the same bytes, which covers stored fields that
    // have no check of their own above.
    EXPECT_EQ(record(loaded), stored);

    TMIDIThruInterface thru;
    thru.BaseAddress = 1;
    thru.ThruOutput = 2;
    TMIDIThruInterface thruLoaded;
    readRecord(thruLoaded, record(thru));
    EXPECT_EQ(thruLoaded.DeviceIndex(), 1);
    EXPECT_EQ(thruLoaded.ThruOutput, 2);
    // THRU has no port, even after loading, so code shared by the three interfaces must allow for
    // a null MidiPort.
    EXPECT_EQ(thruLoaded.MidiPort, nullptr);
}

TEST(MidiInterfaceRecord, ConnectionSettingsUseTheirKeys)
{
    struct Case {
        std::function<std::unique_ptr<TMIDIInterface>()> Make;
        QStringList Keys;
    };
    // The same two members are set for every kind, but each writes just the keys it uses: MIDIOUT
    // is the own device of OUT, and the second device of THRU. The lists are in sorted order to
    // match the sorted keys below.
    const Case cases[] = {
        {[] { return std::make_unique<TMIDIInterface>(); }, {QStringLiteral("MIDIOUT"), QStringLiteral("Name")}},
        {[] { return std::make_unique<TMIDIReceiveInterface>(); }, {QStringLiteral("MIDIIN"), QStringLiteral("Name")}},
        {[] { return std::make_unique<TMIDIThruInterface>(); },
         {QStringLiteral("MIDIIN"), QStringLiteral("MIDIOUT"), QStringLiteral("Name")}},
    };
    for (const Case& c : cases) {
        std::unique_ptr<TMIDIInterface> iface = c.Make();
        SCOPED_TRACE(iface->ClassName().toStdString());
        iface->BaseAddress = 2;
        iface->ThruOutput = 1;
        IniFile ini;
        iface->SaveToIni(ini, QStringLiteral("1"));
        QStringList keys = ini.readSection(QStringLiteral("1"));
        keys.sort();
        EXPECT_EQ(keys, c.Keys);
        // All keys are overwritten with values other than those saved, so the device index 1 can
        // only come from reading the settings, not from a default.
        ini.writeInteger(QStringLiteral("1"), QStringLiteral("MIDIIN"), 1);
        ini.writeInteger(QStringLiteral("1"), QStringLiteral("MIDIOUT"), 1);
        ini.writeString(QStringLiteral("1"), QStringLiteral("Name"), QStringLiteral("other"));
        std::unique_ptr<TMIDIInterface> back = c.Make();
        back->LoadFromIni(ini, QStringLiteral("1"));
        EXPECT_EQ(back->DeviceIndex(), 1);
        // The name is written to the settings but not taken from them when loading.
        EXPECT_NE(back->Name, QStringLiteral("other"));
    }
}

// -------------------------------------------------------------------- runs

TEST(MidiInterfaceRun, InShowsWhatItsDeviceSendsAndReleasesItAtTheEnd)
{
    ScopedFakeMidi midi;
    TMIDIReceiveInterface in;
    in.SetMessageType(2);
    // Settings count devices from 1, with 0 for none, while the backend counts from 0. So 2 here
    // opens backend device 1.
    in.BaseAddress = 2;
    in.ResetPins();
    in.SimStart();
    EXPECT_EQ(midi.Backend.InputOpens, std::vector<int>{1});
    // Status 0xB5 is a control change on channel 5, for controller 7 with value 99; channel and
    // value are looked up on pins 0 and 2 below. Feed joins its thread, so delivery is over before
    // the passes start.
    midi.Backend.Feed(1, {MidiShortMsg(0xB5, 7, 99)});
    // Device 0 was not opened, so the fake layer drops this message; were it delivered, 11 could
    // replace 99.
    midi.Backend.Feed(0, {MidiShortMsg(0xB5, 7, 11)});
    for (int i = 0; i < 13; ++i)
        in.MachEsJetzt();
    EXPECT_EQ(in.MidiPort->Pin(2).Value, 99);
    EXPECT_EQ(in.MidiPort->Pin(0).Value, 5);
    in.SimStop();
    EXPECT_EQ(midi.Backend.InputCloses, std::vector<int>{1});
    EXPECT_EQ(in.MidiPort->Handle, kNoMidiHandle);
}

TEST(MidiInterfaceRun, OutSendsOnItsDevice)
{
    ScopedFakeMidi midi;
    TMIDIInterface out;
    out.SetMessageType(3);
    out.BaseAddress = 2;
    out.SimStart();
    out.MidiPort->SetPinValue(1, 42);
    out.MachEsJetzt();
    out.SimStop();
    // Pin 0 is left alone, so the status byte carries channel 0. A program change has a single
    // data byte, here 42, and the last byte stays 0.
    EXPECT_EQ(midi.Backend.Sent, (std::vector<std::pair<int, std::uint32_t>>{{1, MidiShortMsg(0xC0, 42, 0)}}));
    EXPECT_EQ(midi.Backend.OutputCloses, std::vector<int>{1});

    // No device: nothing opened, nothing sent.
    midi.Backend.Sent.clear();
    // Another value than in the first run, set below, rules out that nothing is sent just because
    // the pin did not change.
    out.BaseAddress = 0;
    out.SimStart();
    out.MidiPort->SetPinValue(1, 43);
    out.MachEsJetzt();
    out.SimStop();
    EXPECT_TRUE(midi.Backend.Sent.empty());
    // The list was not cleared, so the single entry is from the first run and shows that the
    // second opened nothing.
    EXPECT_EQ(midi.Backend.OutputOpens, std::vector<int>{1});
}

TEST(MidiInterfaceRun, ThruConnectsOnlyBetweenTwoDevices)
{
    struct Case {
        int Input, Output;
        std::vector<std::pair<int, int>> Connects;
        std::vector<int> InputOpens, OutputOpens;
    };
    // Inputs and outputs are in settings numbers, the expected lists in backend numbers: 2 and 1
    // become the connection from 1 to 0. Without an output the input is still opened, but without
    // an input the output is not.
    const Case cases[] = {
        {2, 1, {{1, 0}}, {1}, {0}},
        {2, 0, {}, {1}, {}},
        {0, 2, {}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Input * 10 + c.Output);
        // A new fake layer for each case, so the recorded lists start empty.
        ScopedFakeMidi midi;
        TMIDIThruInterface thru;
        thru.BaseAddress = std::uint16_t(c.Input);
        thru.ThruOutput = c.Output;
        thru.SimStart();
        EXPECT_EQ(midi.Backend.Connects, c.Connects);
        EXPECT_EQ(midi.Backend.InputOpens, c.InputOpens);
        EXPECT_EQ(midi.Backend.OutputOpens, c.OutputOpens);
        thru.SimStop();
        // Compared with the same list as the connections: each one made is undone with the same
        // pair, and where none was made none is undone.
        EXPECT_EQ(midi.Backend.Disconnects, c.Connects);
        EXPECT_EQ(midi.Backend.InputCloses, c.InputOpens);
        EXPECT_EQ(midi.Backend.OutputCloses, c.OutputOpens);
        // Forwarding is left to the layer's connection; THRU sends no messages itself.
        EXPECT_TRUE(midi.Backend.Sent.empty());
    }
}

// No fake layer is installed here, and the other tests' scopes remove theirs when they end. A
// device is chosen all the same, so the missing administrator is what keeps it closed, and SimStop
// has to cope with a start that opened nothing.
TEST(MidiInterfaceRun, WithoutAnAdministratorNothingOpens)
{
    TMIDIReceiveInterface in;
    in.BaseAddress = 1;
    in.SimStart();
    EXPECT_EQ(in.Handle, kNoMidiHandle);
    in.SimStop();
}
