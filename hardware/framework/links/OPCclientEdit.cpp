/*
 * Keeps the state behind the OPC client dialog and applies the user's actions to it, without any
 * widget. Shown and ServerChosen both end in listItems, which fills the available items over a
 * connection of its own; Add copies from there into the used items. The two selection indices
 * decide which actions are possible, and the editing methods test the same ...Enabled methods that
 * a window can use for its buttons. The window itself is a replaceable function, called by
 * ShowOPCclientDialog.
 */
#include "hardware/framework/links/OPCclientEdit.h"

#include "core/Globals.h"
#include "core/PropertyDlg.h"
#include "core/Translation.h"
#include "hardware/framework/links/OPCClient.h"

#include <utility>

namespace {

// Built at the first call, so a window can be installed during static initialisation, whatever the
// order of the source files.
OPCclientDialogFunction& dialogFunction()
{
    static OPCclientDialogFunction f;
    return f;
}

// Covers -1 for no selection as well as an index left over from a longer list.
bool inRange(int i, const QStringList& list)
{
    return i >= 0 && i < list.size();
}

} // namespace

TOPCclientEdit::TOPCclientEdit()
{
    Caption = Label(Text::Caption);
}

void TOPCclientEdit::Shown()
{
    // A failed browse is not returned here; it shows only in BrowseError.
    Servers = Opc().Servers(Host);
    ServerIndex = int(Servers.indexOf(Server));
    listItems();
}

// Server, the available items and the used items stay as they were; items are listed again only by
// ServerChosen or Shown.
void TOPCclientEdit::HostChosen(const QString& computer)
{
    Host = computer;
    Servers = Opc().Servers(Host);
    ServerIndex = int(Servers.indexOf(Server));
}

bool TOPCclientEdit::ServerChosen(const QString& server)
{
    Server = server;
    ServerIndex = int(Servers.indexOf(Server));
    // Item identifiers belong to one server's address space, so they go even when the new server
    // cannot be reached.
    UsedItems.clear();
    UsedIndex = -1;
    return listItems();
}

bool TOPCclientEdit::listItems()
{
    // Cleared before the attempt, so that a failure leaves an empty list and not the items of
    // another server.
    AvailableItems.clear();
    AvailableIndex = -1;
    BrowseError.clear();
    // No server chosen counts as success: nothing to list and no error.
    if (Server.isEmpty())
        return true;
    try {
        // Lives only for this browse and is released at the end of the block; the client's run
        // connection is separate.
        const std::unique_ptr<OpcServerConnection> server = Opc().CreateServer(Host, Server);
        // A server that refuses the browse gives an empty list and still true; only a server that
        // cannot be created gives false.
        if (const auto items = server->BrowseFlat(QStringLiteral("*")))
            AvailableItems = *items;
        return true;
    } catch (const OpcError& e) {
        BrowseError = e.message();
        return false;
    }
}

void TOPCclientEdit::Add()
{
    // The available selection stays, so a second call appends the same item again.
    if (AddEnabled())
        UsedItems.append(AvailableItems[AvailableIndex]);
}

void TOPCclientEdit::Delete()
{
    if (!DeleteEnabled())
        return;
    UsedItems.removeAt(UsedIndex);
    // The old index would now mean the following item, or none at all.
    UsedIndex = -1;
}

void TOPCclientEdit::Clear()
{
    UsedItems.clear();
    UsedIndex = -1;
}

void TOPCclientEdit::Up()
{
    if (!UpEnabled())
        return;
    // The index moves with the item: A, B, C with C selected (2) becomes A, C, B with 1 selected,
    // so repeated calls carry C to the top.
    UsedItems.swapItemsAt(UsedIndex, UsedIndex - 1);
    --UsedIndex;
}

void TOPCclientEdit::Down()
{
    if (!DownEnabled())
        return;
    UsedItems.swapItemsAt(UsedIndex, UsedIndex + 1);
    ++UsedIndex;
}

bool TOPCclientEdit::AddEnabled() const
{
    return inRange(AvailableIndex, AvailableItems);
}

bool TOPCclientEdit::DeleteEnabled() const
{
    return inRange(UsedIndex, UsedItems);
}

bool TOPCclientEdit::ClearEnabled() const
{
    return !UsedItems.isEmpty();
}

bool TOPCclientEdit::UpEnabled() const
{
    // The first item has no neighbour above; without this test the swap would use index -1.
    return inRange(UsedIndex, UsedItems) && UsedIndex > 0;
}

bool TOPCclientEdit::DownEnabled() const
{
    // Of three items, index 2 is the last and cannot move down.
    return inRange(UsedIndex, UsedItems) && UsedIndex < UsedItems.size() - 1;
}

QString TOPCclientEdit::Label(Text which)
{
    // The form's texts are English; German replaces them, French mostly.
    switch (which) {
    case Text::Caption:
        return QStringLiteral("OPC Data Access 2.0 Client");
    case Text::HostGroup:
        return Lang3("Verbinden mit Host (Name oder IP, leer für lokalen PC)",
                     "Connect to host (Name or IP, empty for local host)",
                     "Connexion hôte (Nom ou IP, vide pour hôte local)");
    case Text::HostPlaceholder:
        return QStringLiteral("<Computer name or IP address>");
    case Text::Browse:
        return Lang3("&Computer suchen...", "&Browse", "&Chercher ordinateur...");
    case Text::ServerGroup:
        return Lang3("Verbinden OPC DA2 Server-Anwendung", "Connect to OPC DA2 server (installed on host)",
                     "Connexion serveur OPC DA2 (installé sur hôte)");
    case Text::RateGroup:
        return Lang3("Update rate", "Update rate", "Freq. MAJ");
    case Text::RateUnit:
        return QStringLiteral("ms");
    case Text::AvailableGroup:
        return Lang3("Verfügbare Werte vom Server", "Items available at OPC server",
                     "Dispositifs disponibles sur serveur OPC");
    case Text::SelectedGroup:
        return Lang3("Ausgewählte Werte für Quendrix", "Items selected for Quendrix",
                     "Dispositifs sélectionnés pour Quendrix");
    // Language 2 builds its text from the translated German word, so the empty third text of Lang3
    // is not reached; Delete and Clear work the same way.
    case Text::Add:
        return Language == 2 ? QStringLiteral("&") + Translate(QStringLiteral("Hinzufügen"))
                             : Lang3("&Hinzufügen", "&Add", "");
    case Text::Delete:
        return Language == 2 ? QStringLiteral("&") + Translate(QStringLiteral("Löschen"))
                             : Lang3("&Entfernen", "&Delete", "");
    case Text::Clear:
        return Language == 2 ? QStringLiteral("&") + Translate(QStringLiteral("Löschen")) + QStringLiteral(" liste")
                             : Lang3("Liste &löschen", "&Clear", "");
    case Text::Up:
        return Lang3("A&uf", "&Up", "&Haut");
    case Text::Down:
        return Lang3("&Ab", "D&own", "&Bas");
    case Text::Ok:
        return QStringLiteral("&OK");
    case Text::Cancel:
        return Lang3("Abb&rechen", "&Cancel", "&Annuler");
    }
    return {};
}

void SetOPCclientDialog(OPCclientDialogFunction show)
{
    dialogFunction() = std::move(show);
}

int ShowOPCclientDialog(TOPCclientEdit& edit)
{
    // With no window installed the client's Configure sees a cancel and restores its settings.
    return dialogFunction() ? dialogFunction()(edit) : int(mrCancel);
}
