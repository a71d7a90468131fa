// The OPC client dialog as data: the server list of the host, the items of
// the chosen server, the used-item buttons and their enabled states, the
// texts by language.

#include "tests/hardware/links/OPCFakeServer.h"

#include "hardware/framework/links/OPCclientEdit.h"

#include "core/Globals.h"
#include "core/PropertyDlg.h"

#include <QScopeGuard>

#include <gtest/gtest.h>

namespace {

// Checks the dialog's logic without any window: the edit is driven through its fields and methods,
// and the fake server answers the browsing. Two servers belong to the local computer, which is the
// empty host name, and one to "plant", so a lookup on the wrong host shows up as a missing name.
// Data flows from Host to Servers, from the chosen server to AvailableItems, and from there
// through Add to UsedItems; the two index fields stand for the selections, with -1 for none. Tests
// outside the fixture run without the fake server.
class OpcClientEditTest : public ::testing::Test {
protected:
    OpcClientEditTest()
    {
        server.AddServer(QString(), QStringLiteral("Local.A"), {"a.x", "a.y"});
        server.AddServer(QString(), QStringLiteral("Local.B"), {"b.1", "b.2", "b.3"});
        server.AddServer(QStringLiteral("plant"), QStringLiteral("Remote.C"), {"c"});
    }
    TFakeOpcServer server;
    TOPCclientEdit edit;
};

TEST_F(OpcClientEditTest, ShowingListsTheHostsServersAndTheServersItemsKeepingTheUsedOnes)
{
    edit.Server = QStringLiteral("Local.B");
    edit.UsedItems = {"b.3", "b.3"};
    // Looks up the position of Server in the host's list, here 1 for "Local.B", and unlike
    // ServerChosen leaves the used items alone, duplicates included.
    edit.Shown();
    EXPECT_EQ(edit.Servers, (QStringList{"Local.A", "Local.B"}));
    EXPECT_EQ(edit.ServerIndex, 1);
    EXPECT_EQ(edit.AvailableItems, (QStringList{"b.1", "b.2", "b.3"}));
    EXPECT_EQ(edit.UsedItems, (QStringList{"b.3", "b.3"}));

    // Choosing a server clears the used items and lists its items.
    edit.UsedIndex = 1;
    // An entry was selected just before, so the -1 below is a real reset and not the starting
    // value.
    EXPECT_TRUE(edit.ServerChosen(QStringLiteral("Local.A")));
    EXPECT_EQ(edit.AvailableItems, (QStringList{"a.x", "a.y"}));
    EXPECT_TRUE(edit.UsedItems.isEmpty());
    EXPECT_EQ(edit.UsedIndex, -1);

    // Another computer: its servers; its server is reached there.
    edit.HostChosen(QStringLiteral("plant"));
    EXPECT_EQ(edit.Servers, QStringList{"Remote.C"});
    // The server chosen before does not exist on "plant", so nothing is selected in the new list.
    EXPECT_EQ(edit.ServerIndex, -1);
    EXPECT_TRUE(edit.ServerChosen(QStringLiteral("Remote.C")));
    EXPECT_EQ(edit.AvailableItems, QStringList{"c"});
    // The fake notes each server made as host/name, which proves that the connection went to the
    // chosen host and not to the local computer.
    EXPECT_EQ(server.Created.last(), QStringLiteral("plant/Remote.C"));
    // Browsing leaves no connection behind.
    EXPECT_EQ(server.Connections, 0);

    // A server the host does not have: no items, and why.
    EXPECT_FALSE(edit.ServerChosen(QStringLiteral("Local.A")));
    EXPECT_TRUE(edit.AvailableItems.isEmpty());
    EXPECT_FALSE(edit.BrowseError.isEmpty());
}

TEST(OpcClientEdit, WithoutOpcOnThisSystemNoServerIsListedAndBrowsingSaysWhy)
{
    // There is no fake server in this test, so the edit meets the system as it is.
    TOPCclientEdit edit;
    edit.Server = QStringLiteral("Matrikon.OPC.Simulation.1");
    edit.Shown();
    EXPECT_TRUE(edit.Servers.isEmpty());
    EXPECT_TRUE(edit.AvailableItems.isEmpty());
    EXPECT_TRUE(edit.BrowseError.contains(QStringLiteral("COM/DCOM"))) << edit.BrowseError.toStdString();
    // Without a window the dialog answers Cancel.
    EXPECT_EQ(ShowOPCclientDialog(edit), mrCancel);
}

TEST_F(OpcClientEditTest, TheUsedItemButtonsEditTheListAndFollowTheSelection)
{
    edit.Server = QStringLiteral("Local.B");
    edit.Shown();
    struct State {
        bool add, del, clear, up, down;
    };
    // Reads all five states afresh at each call, because they depend on the two indexes and the
    // used list at that moment.
    const auto state = [&] {
        return State{edit.AddEnabled(), edit.DeleteEnabled(), edit.ClearEnabled(), edit.UpEnabled(),
                     edit.DownEnabled()};
    };
    const auto expect = [&](State s, const QStringList& used, int selected, const char* after) {
        // Names the step in the output of a failed check, since all steps share these lines.
        SCOPED_TRACE(after);
        const State is = state();
        EXPECT_EQ(is.add, s.add);
        EXPECT_EQ(is.del, s.del);
        EXPECT_EQ(is.clear, s.clear);
        EXPECT_EQ(is.up, s.up);
        EXPECT_EQ(is.down, s.down);
        EXPECT_EQ(edit.UsedItems, used);
        EXPECT_EQ(edit.UsedIndex, selected);
    };

    expect({false, false, false, false, false}, {}, -1, "shown");
    edit.AvailableIndex = 0;
    // Appends the available item at AvailableIndex and leaves the used selection at -1, so Delete,
    // Up and Down stay off after the three adds.
    edit.Add();
    edit.AvailableIndex = 2;
    edit.Add();
    edit.Add();  // the same item twice
    expect({true, false, true, false, false}, {"b.1", "b.3", "b.3"}, -1, "three adds");
    edit.UsedIndex = 0;
    expect({true, true, true, false, true}, {"b.1", "b.3", "b.3"}, 0, "the first selected");
    // Exchanges entries 0 and 1 and takes the selection along, so repeated calls carry "b.1" to
    // the end of the list.
    edit.Down();
    expect({true, true, true, true, true}, {"b.3", "b.1", "b.3"}, 1, "down");
    edit.Down();
    expect({true, true, true, true, false}, {"b.3", "b.3", "b.1"}, 2, "down to the last");
    edit.Down();  // disabled: nothing
    expect({true, true, true, true, false}, {"b.3", "b.3", "b.1"}, 2, "down at the last");
    edit.Up();
    expect({true, true, true, true, true}, {"b.3", "b.1", "b.3"}, 1, "up");
    // Removes "b.1" at index 1 and drops the selection instead of passing it to a neighbour, so a
    // second Delete needs a new choice.
    edit.Delete();
    expect({true, false, true, false, false}, {"b.3", "b.3"}, -1, "delete");
    // Add stays enabled afterwards: it follows the selection among the available items, which
    // Clear does not touch.
    edit.Clear();
    expect({true, false, false, false, false}, {}, -1, "clear");
}

TEST(OpcClientEdit, TextsFollowTheLanguage)
{
    const auto saved = Language;
    // Puts the language back however the test is left; it is shared by the process and later tests
    // would otherwise see the last value of the loop.
    const auto restore = qScopeGuard([saved] { Language = saved; });
    using T = TOPCclientEdit::Text;
    struct Case {
        T text;
        const char* german;
        const char* english;
        const char* french;
    };
    const Case cases[] = {
        {T::HostGroup, "Verbinden mit Host (Name oder IP, leer für lokalen PC)",
         "Connect to host (Name or IP, empty for local host)", "Connexion hôte (Nom ou IP, vide pour hôte local)"},
        {T::ServerGroup, "Verbinden OPC DA2 Server-Anwendung", "Connect to OPC DA2 server (installed on host)",
         "Connexion serveur OPC DA2 (installé sur hôte)"},
        {T::RateGroup, "Update rate", "Update rate", "Freq. MAJ"},
        {T::AvailableGroup, "Verfügbare Werte vom Server", "Items available at OPC server",
         "Dispositifs disponibles sur serveur OPC"},
        {T::SelectedGroup, "Ausgewählte Werte für Quendrix", "Items selected for Quendrix",
         "Dispositifs sélectionnés pour Quendrix"},
        {T::Add, "&Hinzufügen", "&Add", "&Ajouter"},
        {T::Delete, "&Entfernen", "&Delete", "&Supprimer"},
        {T::Clear, "Liste &löschen", "&Clear", "&Supprimer liste"},
        {T::Browse, "&Computer suchen...", "&Browse", "&Chercher ordinateur..."},
        {T::Up, "A&uf", "&Up", "&Haut"},
        {T::Down, "&Ab", "D&own", "&Bas"},
        {T::Cancel, "Abb&rechen", "&Cancel", "&Annuler"},
        {T::Caption, "OPC Data Access 2.0 Client", "OPC Data Access 2.0 Client", "OPC Data Access 2.0 Client"},
    };
    for (const Case& c : cases) {
        // The order matters: the position in this array is the value of Language, 0 German, 1
        // English and 2 French.
        const char* expected[] = {c.german, c.english, c.french};
        for (std::uint8_t l = 0; l < 3; ++l) {
            Language = l;
            EXPECT_EQ(TOPCclientEdit::Label(c.text), QString::fromUtf8(expected[l])) << int(l);
        }
    }
}

} // namespace
