// The OPC DA clients against the in-process server: pins and their order,
// reading number and text, writing under EN, the update rate on the
// simulated clock, the life of the server connection, the stored record,
// and a run that cannot start without a server.

#include "tests/hardware/links/OPCFakeServer.h"

#include "hardware/framework/BT_Hardware.h"
#include "hardware/framework/links/OPC_DA2_Client.h"
#include "hardware/framework/links/OPCclientEdit.h"

#include "core/Clock.h"
#include "core/Globals.h"
#include "core/NumberConventions.h"
#include "core/PropertyDlg.h"
#include "core/Schaltung.h"
#include "core/Stream.h"
#include "tests/support/TestSupport.h"
#include "workbench/RunController.h"
#include "workbench/Services.h"

#include <QLocale>
#include <QScopeGuard>

#include <gtest/gtest.h>

namespace {

const QString kServer = QStringLiteral("Fake.OPC.1");
const QStringList kItems{QStringLiteral("Tank.Level"), QStringLiteral("Tank.Temp"), QStringLiteral("Pump.State")};

// Answers the client dialog as a user would: the values the test wants,
// then OK.
struct DialogAnswer {
    QString Host;
    QString Server;
    int UpdateRate = 500;
    QStringList Items;
};

// The caption and help context the dialog showed last.
QString g_caption;
int g_helpContext = -1;

// The dialog function is called from within EditProperties, so capturing the local answer by
// reference is enough. It keeps caption and help context for later checks, then fills in the
// fields and returns OK.
int answerDialog(TBTHardware& component, const DialogAnswer& answer)
{
    SetOPCclientDialog([&](TOPCclientEdit& edit) {
        g_caption = edit.Caption;
        g_helpContext = edit.HelpContext;
        edit.Host = answer.Host;
        edit.Server = answer.Server;
        edit.UpdateRate = answer.UpdateRate;
        edit.UsedItems = answer.Items;
        return int(mrOk);
    });
    const int result = component.EditProperties();
    // The function must not stay installed: it refers to a local answer, and a later edit without
    // a dialog is expected to return Cancel.
    SetOPCclientDialog({});
    return result;
}

std::unique_ptr<TOPC_DA2_Client> makeClient(bool writes)
{
    if (writes)
        return std::make_unique<TOPC_DA2_WriteClient>();
    return std::make_unique<TOPC_DA2_ReadClient>();
}

QStringList outputNames(const TBTHardware& c)
{
    QStringList names;
    for (int k = 0; k < c.OutputCount(); ++k)
        names << c.Output(k).Name();
    return names;
}

QStringList inputNames(const TBTHardware& c)
{
    QStringList names;
    for (int i = 0; i < c.InputCount(); ++i)
        names << c.Input(i).Name();
    return names;
}

class OpcClientTest : public ::testing::Test {
protected:
    OpcClientTest() { server.AddServer(QString(), kServer, kItems); }

    // The board owns the component and the component owns the client, so the returned reference is
    // good as long as the board keeps it. The settings go in through the dialog, as they would
    // from a user.
    TBTHardware& place(std::unique_ptr<TOPC_DA2_Client> client, int updateRate = 500)
    {
        auto& c = board.Insert(std::make_unique<TBTHardware>(std::move(client)));
        EXPECT_EQ(answerDialog(c, {QString(), kServer, updateRate, kItems}), mrOk);
        return c;
    }
    static TOPC_DA2_Client& client(TBTHardware& c) { return static_cast<TOPC_DA2_Client&>(*c.Interface()); }

    // Steps the board `steps` times, one millisecond apart.
    void run(int steps)
    {
        // The clock moves before the step, so step n sees a time n milliseconds after the start of
        // the run.
        for (int s = 0; s < steps; ++s) {
            clock.advanceMilliseconds(1);
            board.SimulationStep();
        }
    }

    // Members are destroyed in reverse order. The board with its clients goes before the server,
    // because a connection counts itself out there, and the clock outlives the ScopedClock that
    // refers to it.
    ManualClock clock;
    ScopedClock scoped{clock};
    TFakeOpcServer server;
    TPlatine board;
};

TEST_F(OpcClientTest, AReadClientPassesNumberAndTextOnItsOutputsFromTheLastItem)
{
    TBTHardware& c = place(std::make_unique<TOPC_DA2_ReadClient>());
    EXPECT_EQ(c.InputCount(), 0);
    // The outputs run against the order of the items: output 0 belongs to item 2 and output 2 to
    // item 0.
    EXPECT_EQ(outputNames(c), (QStringList{"$R2", "$R1", "$R0"}));
    EXPECT_EQ(c.GetTypeName(), QStringLiteral("OPC DA V2 Client\r(READ)"));
    EXPECT_EQ(c.BodyCaption(), QStringLiteral("OPC"));
    EXPECT_EQ(g_caption, QStringLiteral("OPC Data Access 2.0 Client"));
    EXPECT_EQ(g_helpContext, 36006);

    server.ItemOf(kServer, kItems[0]).Value = QStringLiteral("12,5 m");
    server.ItemOf(kServer, kItems[1]).Value = QStringLiteral("T=-3.25");
    server.ItemOf(kServer, kItems[2]).Value = QStringLiteral("RUNNING");
    board.PrepareSimulation();
    // The group of the run: "MyGroup", active, at the update rate, with
    // every item.
    ASSERT_EQ(server.Groups.size(), 1u);
    EXPECT_EQ(server.Groups[0].Request.Name, QStringLiteral("MyGroup"));
    EXPECT_TRUE(server.Groups[0].Request.Active);
    EXPECT_EQ(server.Groups[0].Request.UpdateRate, 500);
    EXPECT_EQ(server.Groups[0].Items, kItems);

    // 500 steps of one millisecond make one update period, after which the values must be there.
    // The number is taken from within the text, with comma or point: "T=-3.25" gives -3.25, and
    // "RUNNING" has none and gives 0.
    run(500);
    EXPECT_EQ(c.Output(2).GetString(), QStringLiteral("12,5 m"));
    EXPECT_DOUBLE_EQ(double(c.Output(2).Value), 12.5);
    EXPECT_EQ(c.Output(1).GetString(), QStringLiteral("T=-3.25"));
    EXPECT_DOUBLE_EQ(double(c.Output(1).Value), -3.25);
    EXPECT_EQ(c.Output(0).GetString(), QStringLiteral("RUNNING"));
    EXPECT_DOUBLE_EQ(double(c.Output(0).Value), 0.0);
    EXPECT_EQ(client(c).ItemQuality(0), 0xC0);

    // A read the server refuses leaves the value as it was.
    server.Groups[0].Removed = true;
    // The group is only marked as removed on the server, and the client keeps its old handle. The
    // next read finds no item behind it, so the new text must not appear after another full
    // period.
    server.ItemOf(kServer, kItems[0]).Value = QStringLiteral("99");
    run(500);
    EXPECT_EQ(c.Output(2).GetString(), QStringLiteral("12,5 m"));
    board.StopAll();
}

TEST_F(OpcClientTest, AWriteClientSendsOnlyWhileEnabledEveryItemAtEachRiseThenChanges)
{
    TBTHardware& c = place(std::make_unique<TOPC_DA2_WriteClient>(), 10);
    EXPECT_EQ(inputNames(c), (QStringList{"W0", "W1", "W2", "EN"}));
    EXPECT_EQ(c.OutputCount(), 0);
    EXPECT_EQ(c.GetTypeName(), QStringLiteral("OPC DA V2 Client\r(WRITE)"));
    TOPC_DA2_Client& w = client(c);
    // Started directly and not through the board, so the test alone sets the pins and decides when
    // a step happens.
    w.SimStart();
    const auto writes = [&](int i) { return server.ItemOf(kServer, kItems[i]).Writes; };
    // What the component hands the interface in a step, then one update
    // period later the transfer.
    const auto step = [&](Extended w0, Extended w1, Extended w2, Extended en) {
        w.SetPinValue(0, w0);
        w.SetPinValue(1, w1);
        w.SetPinValue(2, w2);
        w.SetPinValue(3, en);
        // Ten milliseconds equal the update rate chosen above, so a transfer is due in each step.
        clock.advanceMilliseconds(10);
        w.MachEsJetzt();
    };

    step(1, 2, 3, 0);
    step(4, 5, 6, 2.5);  // 2.5 is low
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(writes(i).isEmpty()) << i;

    // The values are the same as in the step before. They are written because EN rises, not
    // because they changed.
    step(4, 5, 6, 5);
    EXPECT_EQ(writes(0), QStringList{"4"});
    EXPECT_EQ(writes(1), QStringList{"5"});
    EXPECT_EQ(writes(2), QStringList{"6"});

    step(4, 5.5L, 6, 5);
    step(4, 5.5L, 6, 5);
    EXPECT_EQ(writes(0), QStringList{"4"});
    // The number is written with the decimal separator of the desktop. The second of the two equal
    // steps adds nothing, so there is one new entry.
    EXPECT_EQ(writes(1), (QStringList{"5", "5" + DesktopDecimalSeparator() + "5"}));
    EXPECT_EQ(writes(2), QStringList{"6"});

    // Changes while disabled stay back; the next rise sends every item.
    step(7, 5.5L, 6, 0);
    step(7, 5.5L, 6, 5);
    // The 7 was set while EN was low and goes out once, at the rise. The other two are sent again
    // unchanged, which makes three entries for W1: 5, 5.5 and 5.5.
    EXPECT_EQ(writes(0), (QStringList{"4", "7"}));
    EXPECT_EQ(writes(1).size(), 3);
    EXPECT_EQ(writes(2), (QStringList{"6", "6"}));
    w.SimStop();
}

TEST_F(OpcClientTest, ItemsMoveTwiceASecondAtAnUpdateRateOf500Ms)
{
    // 1000 steps per second for two seconds, the items changing every
    // millisecond.
    for (const QString& id : kItems)
        server.ItemOf(kServer, id).Script = [](std::uint32_t tick) { return QString::number(tick); };
    TBTHardware& reader = place(std::make_unique<TOPC_DA2_ReadClient>());
    // The writer on its own, so that the test drives its pins: items that
    // change in every step, EN high.
    TBTHardware writerHost(std::make_unique<TOPC_DA2_WriteClient>());
    ASSERT_EQ(answerDialog(writerHost, {QString(), kServer, 500, kItems}), mrOk);
    TOPC_DA2_Client& writer = client(writerHost);
    board.PrepareSimulation();
    writer.SimStart();
    int changes = 0;
    QString last = reader.Output(0).GetString();
    for (int s = 0; s < 2000; ++s) {
        // This advances the clock and steps the reader on the board; the writer is then stepped by
        // hand at the same time, with new values on its pins.
        run(1);
        for (int i = 0; i < 3; ++i)
            writer.SetPinValue(i, s);
        writer.SetPinValue(3, 5.0L);
        writer.MachEsJetzt();
        if (reader.Output(0).GetString() != last) {
            ++changes;
            last = reader.Output(0).GetString();
        }
    }
    writer.SimStop();
    board.StopAll();
    // 2000 steps of one millisecond hold four periods of 500, although the items change in each
    // step.
    EXPECT_EQ(changes, 4);
    for (const QString& id : kItems) {
        const TFakeOpcServer::Item& item = server.ItemOf(kServer, id);
        // The counts on the server show that the client reads no more often than it updates its
        // outputs. EN is high from the first step, yet there are four writes and not five, so that
        // rise waits for the period too.
        EXPECT_EQ(item.Reads, 4) << id.toStdString();
        EXPECT_EQ(item.Writes.size(), 4) << id.toStdString();
    }
}

TEST_F(OpcClientTest, TheServerConnectionLastsUntilTheServerSettingChanges)
{
    server.AddServer(QStringLiteral("plant-2"), kServer, kItems);
    server.AddServer(QString(), QStringLiteral("Other.OPC.1"), kItems);
    TBTHardware& c = place(std::make_unique<TOPC_DA2_ReadClient>());
    board.PrepareSimulation();
    board.StopAll();
    // The pointer is taken after the run has stopped: the connection outlives the run and is meant
    // to serve the next one.
    OpcServerConnection* first = client(c).Connection();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(server.Created, QStringList{"/" + kServer});

    // Only the host: the connection stays; the next run removes the old
    // group (not forced) and adds its own.
    ASSERT_EQ(answerDialog(c, {QStringLiteral("plant-2"), kServer, 500, kItems}), mrOk);
    // The same pointer and a single entry in Created show that a new host alone does not take
    // effect on the existing connection.
    EXPECT_EQ(client(c).Connection(), first);
    board.PrepareSimulation();
    board.StopAll();
    EXPECT_EQ(server.Created.size(), 1);
    ASSERT_EQ(server.Groups.size(), 2u);
    EXPECT_TRUE(server.Groups[0].Removed);
    EXPECT_FALSE(server.Groups[0].ForcedRemoval);
    EXPECT_FALSE(server.Groups[1].Removed);

    // Another server: the connection goes, the next run makes one on the
    // host.
    ASSERT_EQ(answerDialog(c, {QString(), QStringLiteral("Other.OPC.1"), 500, kItems}), mrOk);
    // Here the connection is already gone when the dialog returns, before a new run starts. The
    // count of 0 confirms that the object was destroyed and not merely let go.
    EXPECT_EQ(client(c).Connection(), nullptr);
    EXPECT_EQ(server.Connections, 0);
    board.PrepareSimulation();
    board.StopAll();
    EXPECT_EQ(server.Created, (QStringList{"/" + kServer, "/Other.OPC.1"}));
    EXPECT_EQ(server.Connections, 1);
}

TEST_F(OpcClientTest, CancelKeepsTheSettingsAndTheRecordRoundTrips)
{
    for (const bool writes : {false, true}) {
        SCOPED_TRACE(writes ? "write client" : "read client");
        TBTHardware& c = place(makeClient(writes), 250);
        ASSERT_EQ(answerDialog(c, {QStringLiteral("10.0.0.7"), kServer, 750, {kItems[2], kItems[0]}}), mrOk);
        TOPC_DA2_Client& original = client(c);
        // Without a dialog window the edit answers Cancel and changes nothing.
        EXPECT_EQ(c.EditProperties(), mrCancel);
        EXPECT_EQ(original.Host, QStringLiteral("10.0.0.7"));
        EXPECT_EQ(original.UpdateRate, 750);
        EXPECT_EQ(original.Items, (QStringList{kItems[2], kItems[0]}));
        // Both kinds have one pin for each of the two items, and the write client has EN in
        // addition.
        EXPECT_EQ(original.PinCount(), writes ? 3 : 2);

        ByteStream first;
        StreamWriter w1(first);
        original.writeToStream(w1);
        const std::unique_ptr<TOPC_DA2_Client> copy = makeClient(writes);
        ByteStream in(first.data(), false);
        StreamReader r(in);
        copy->readFromStream(r);
        EXPECT_EQ(copy->Host, original.Host);
        EXPECT_EQ(copy->Server, kServer);
        EXPECT_EQ(copy->UpdateRate, 750);
        EXPECT_EQ(copy->Items, original.Items);
        EXPECT_EQ(copy->GetInputPinName(0), original.GetInputPinName(0));
        ByteStream second;
        StreamWriter w2(second);
        copy->writeToStream(w2);
        // Comparing the bytes of both records also covers stored fields that are not checked one
        // by one above.
        EXPECT_EQ(second.data(), first.data());
    }
}

TEST(OpcClientRun, WithoutAServerTheRunDoesNotStartAndSaysWhy)
{
    const auto saved = Language;
    // Language is global, so the guard sets it back even when an ASSERT leaves the test early.
    const auto restore = qScopeGuard([saved] { Language = saved; });
    struct Case {
        std::uint8_t language;
        const char* says;
    };
    const Case cases[] = {
        {0, "kann nicht erstellt werden"},
        {1, "cannot be created"},
        {2, "ne peut pas être créé"},
    };
    for (const Case& k : cases) {
        Language = k.language;
        RecordingMessages messages;
        TPlatine board;
        board.RootBoard = &board;
        auto& c = board.Insert(std::make_unique<TBTHardware>(std::make_unique<TOPC_DA2_ReadClient>()));
        auto& client = static_cast<TOPC_DA2_Client&>(*c.Interface());
        // The server is named here directly, without the dialog. No fake server is installed in
        // this test, so creating the connection has to fail when the run starts.
        client.Server = kServer;
        TServiceList services;
        TRunController run{[&] { return &board; }, services};
        EXPECT_FALSE(run.Start(true));
        EXPECT_FALSE(run.Running());
        EXPECT_FALSE(client.Active);
        ASSERT_EQ(messages.entries().size(), 1u);
        const QString text = messages.entries()[0].text;
        EXPECT_TRUE(text.contains(QString::fromUtf8(k.says))) << text.toStdString();
        EXPECT_TRUE(text.contains(kServer)) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("COM/DCOM"))) << text.toStdString();
    }
}

// The server and host names come from the project: the message quotes them
// whole (a NUL does not end it) and no byte of theirs breaks its lines.
TEST(OpcClientRun, TheMessageQuotesTheNamesFromTheProjectWhole)
{
    const auto saved = Language;
    const auto restore = qScopeGuard([saved] { Language = saved; });
    Language = 0;
    RecordingMessages messages;
    TPlatine board;
    board.RootBoard = &board;
    auto& c = board.Insert(std::make_unique<TBTHardware>(std::make_unique<TOPC_DA2_ReadClient>()));
    auto& client = static_cast<TOPC_DA2_Client&>(*c.Interface());
    // The literal is split after \x01 because a hex escape takes in all hex digits that follow,
    // and A is one of them. The name thus holds NUL, 0x01 and a line feed.
    client.Server = QStringLiteral("Srv") + QChar(u'\0') + QStringLiteral("\x01" "A\nB");
    client.Host = QStringLiteral("h\x1b[2Jost");
    TServiceList services;
    TRunController run{[&] { return &board; }, services};
    EXPECT_FALSE(run.Start(true));
    ASSERT_EQ(messages.entries().size(), 1u);
    const QString text = messages.entries()[0].text;
    // Control characters are shown as \x and two hex digits, so the line feed becomes \x0A and the
    // text after the NUL is still there.
    EXPECT_TRUE(text.contains(QStringLiteral("Der OPC-Server \"Srv\\x00\\x01A\\x0AB\" (Host \"h\\x1B[2Jost\")")))
        << text.toStdString();
    EXPECT_TRUE(text.endsWith(QStringLiteral("das es unter Linux nicht gibt."))) << text.toStdString();
    // The message may have line breaks of its own, so the line feed is allowed here; the one from
    // the name is covered by the comparison above.
    for (const QChar ch : text)
        EXPECT_TRUE(ch == QLatin1Char('\n') || ch.unicode() >= 0x20) << text.toStdString();
}

} // namespace
