// The main window's captions and hints in the three languages.

#include "workbench/Main.h"

#include "core/Globals.h"
#include "core/Translation.h"
#include "workbench/LibraryPanel.h"
#include "workbench/MacroPages.h"
#include "workbench/WindowTexts.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QTabBar>
#include <QToolButton>

namespace {

// "&" + Translate(word) + "..."
QString menuWord(const char* german)
{
    // The mark goes in front of the translated word, so the menu letter is the first letter of
    // whatever Translate returns: "Anwendung" left as it is gives "&Anwendung...". The German word
    // is the key for the lookup, so changing its spelling at a call changes what is looked up.
    return QStringLiteral("&") + Translate(QString::fromUtf8(german)) + QStringLiteral("...");
}

// Translate("Konfiguration") + ": " + Translate(word) + "..."
QString configurationHint(const char* german)
{
    // No "&" here, because a tool-tip shows the character as it stands, while a menu turns it into
    // an underlined letter. Both halves are translated separately, so "Hardware" in German gives
    // "Konfiguration: Hardware...".
    return Translate(QStringLiteral("Konfiguration")) + QStringLiteral(": ") + Translate(QString::fromUtf8(german)) +
           QStringLiteral("...");
}

} // namespace

// Writes the texts into widgets that already exist, so the menus, actions and buttons must have
// been created before the call; their pointers are used untested. Each text is picked at the
// moment of the call, so after a change of language the method has to run again. Running it again
// is harmless, since it only overwrites.
void TForm1::TranslateWindow()
{
    // The order inside a Text3 is German, English, French. Callers pass a braced list, which
    // builds the Text3 in place.
    const auto text = [](QAction* a, Text3 t) { a->setText(t.pick()); };
    const auto hint = [](QAction* a, Text3 t) { a->setToolTip(t.pick()); };
    const auto title = [](QMenu* m, Text3 t) { m->setTitle(t.pick()); };
    // Separate from hint because the run panel's buttons are widgets of their own, while hint sets
    // the tool-tip of a QAction, which the tool bar button showing that action takes over.
    const auto buttonHint = [](QToolButton* b, Text3 t) { b->setToolTip(t.pick()); };

    // Menu bar and its items.
    title(Datei1, {"&Datei", "&File", "&Fichier"});
    text(DateiNeuBtn, {"&Neu", "&New", "&Nouveau"});
    text(ffnen2, {"Ö&ffnen...", "&Open...", "&Ouvrir..."});
    text(Speichern1, {"&Speichern", "&Save", "&Sauvegarder"});
    // The letter after "&" is the key that picks the item in the open menu. Speichern already
    // takes S, so this item uses u, and in English a beside the S of Save.
    text(Speichernals1, {"Speichern &unter..", "Save &as...", "Sauvegarder &comme..."});
    text(Beispiele1, {"&Beispiele...", "&Examples...", "&Exemples..."});
    text(Makroimportieren1, {"&Makro importieren...", "&Import macro...", "&Importer macro..."});
    text(MakroSpeichern1, {"Als Makro s&peichern...", "Save as &macro...", "Sauvegarder comme &macro..."});
    text(Drucken1, {"&Drucken...", "&Print...", "&Imprimer..."});
    text(Compilieren, {"&Compilieren...", "&Compile...", "&Compiler..."});
    // SaveBibo and LoadBibo are given one text only. The file dialogs of these two commands carry
    // the same words as titles.
    text(SaveBibo1, {"SaveBibo"});
    text(LoadBibo1, {"LoadBibo"});
    text(Beenden1, {"&Beenden", "&Quit", "&Quitter"});

    title(Bearbeiten1, {"&Bearbeiten", "&Edit", "&Editer"});
    text(Ausschneiden1, {"A&usschneiden", "&Cut", "&Couper"});
    text(Kopieren1, {"Kopieren", "&Copy", "&Copier"});
    text(Einfgen1, {"&Einfügen", "&Paste", "&Coller"});
    text(Duplizieren1, {"&Duplizieren", "&Duplicate", "&Dupliquer"});
    text(Allesauswhlen1, {"&Alles auswählen", "&Select all", "&Tout sélectionner"});
    text(Aufrumen1, {"Aufräumen", "&Clean up", "&Éclaircir"});
    text(Lschen1, {"&Löschen", "&Delete", "&Effacer"});
    text(Nachvornesetzen1, {"Nach &vorne setzen", "&To front", "&Vers l´avant"});
    text(Nachhintensetzen1, {"Nach &hinten setzen", "To &back", "Vers &l´arrière"});

    title(Frontplatte1, {"&Frontplatte", "&Front panel", "&Panneau de contrôle"});
    text(Eigenschaften1, {"&Eigenschaften...", "P&roperties...", "&Propriétés..."});
    text(NeueFrontplatteerzeugen1, {"&Hinzufügen", "&Add new front panel", "&Ajouter nouveau panneau de contrôle"});
    text(Lschen3, {"&Löschen", "&Delete", "&Effacer"});
    text(FPAnzeigen, {"&Anzeigen", "&Show", "&Montrer"});
    text(Drucken2, {"&Drucken...", "&Print...", "&Imprimer..."});
    text(Zwischenablage1, {"&Kopieren", "&Copy", "&Copier"});

    title(Konfiguration1, {"Konfiguration", "&Configuration", "&Configuration"});
    // These two words go through Translate instead of a Text3, as do the matching tool bar hints
    // below, so menu and tool bar take their wording from the same lookup.
    Anwendung1->setText(menuWord("Anwendung"));
    Hardware2->setText(menuWord("Hardware"));

    title(Option, {"&Optionen", "&Options", "&Options"});
    text(Raster, {"&Raster", "&Grid", "&Grille"});
    text(Hinweistexte, {"&Hinweistexte", "&Show hints", "&Montrer commentaires"});
    text(Stueckliste, {"&Stückliste erstellen...", "&Components list...", "&Liste de composants..."});

    title(Fenster1, {"&Fenster", "&Window", "&Fenêtre"});
    text(naechstes1, {"&Nächstes", "&Next", "&Suivant"});
    text(Makrofensterschliessen1, {"Makro&fenster schliessen", "&Close macro", "&Fermer macro"});

    title(Hilfe1, {"&?"});
    text(Index, {"&Hilfethemen...", "&Contents", "&Contenu"});
    text(UntersttzeHardware1, {"Unterstützte Har&dware..."});
    text(InternetUpdate1, {"Internet &Update..."});
    text(InternetForum1, {"Internet &Forum..."});
    text(Info, {"I&nfo..."});

    // Component popup (the help item gets its text when the menu opens).
    text(Eigenschaften, {"Eigenschaften", "Properties...", "Propriétés..."});
    text(HerstellerDatenblattVertrieb1, {"Weitere Informationen...", "More information...", "Plus d´information..."});
    // The popup has its own actions beside those of the Edit menu, although connectCommands binds
    // both to one command. A new wording for cut, copy, paste, duplicate or delete therefore has
    // to be made here, in the Edit menu and in the tool bar hints.
    text(Ausschneiden2, {"Ausschneiden", "Cut", "Couper"});
    text(Kopieren, {"Kopieren", "Copy", "Copier"});
    text(Einfgen, {"Einfügen", "Paste", "Coller"});
    text(Duplizieren, {"Duplizieren", "Duplicate", "Dupliquer"});
    text(Lschen2, {"Löschen", "Delete", "Effacer"});
    text(NachVorn, {"Nach vorne setzen", "To front", "Vers l´avant"});
    text(NachHinten, {"Nach hinten setzen", "To back", "Vers l´arrière"});
    // The action called Tauschen belongs to the command "mirror", which is enabled for one
    // selected component only.
    text(Tauschen, {"Drehen", "Flip", "Rotation"});
    text(Bearbeiten2, {"Makro bearbeiten", "Edit macro", "Editer macro"});

    // Tool bar hints (the buttons show pictures only).
    hint(ToolButton1, {"Neu", "New", "Nouveau"});
    // Despite their names, the ToolButton entries passed to hint are QActions, as the parameter
    // type of the lambda shows.
    hint(ToolButton2, {"Öffnen", "Open", "Ouvrir"});
    hint(ToolButton3, {"Speichern", "Save", "Sauvegarder"});
    hint(ToolButton4, {"Drucken", "Print", "Imprimer"});
    hint(ToolButton6, {"Ausschneiden", "Cut", "Couper"});
    hint(ToolButton7, {"Kopieren", "Copy", "Copier"});
    hint(ToolButton8, {"Einfügen", "Paste", "Coller"});
    hint(ToolButton12, {"Duplizieren", "Duplicate", "Dupliquer"});
    hint(ToolButton9, {"Löschen", "Delete", "Effacer"});
    hint(ToolButton15, {"Neuer Text", "Label", "Texte"});
    hint(SB_Raster, {"Raster", "Grid", "Grille"});
    hint(ToolButton17, {"Stückliste", "Components list", "Liste de composants"});
    hint(tb_ZoomPlus, {"Zoom (plus)"});
    hint(tb_ZoomMinus, {"Zoom (minus)"});
    hint(tb_ZoomAll, {"Zoom (ganzer Arbeitsbereich)", "Zoom (page)", "Zoom (page)"});
    hint(tb_ZoomObjects, {"Zoom (alle Objekte)", "Zoom (objects)", "Zoom (objets)"});
    hint(tb_ZoomMarked, {"Zoom (alle markierten Objekte)", "Zoom (marked objects)", "Zoom (Objets sélectionnés)"});
    tb_Frontplatte->setToolTip(configurationHint("Frontplatte"));
    tb_Config->setToolTip(configurationHint("Anwendung"));
    tb_ConfigHW->setToolTip(configurationHint("Hardware"));
    hint(tb_Compile, {"Compilieren...", "Compile...", "Compiler..."});
    Status->setToolTip(QStringLiteral("Freq."));

    // Run panel.
    buttonHint(SB_Start, {"Start (F9)", "Start (F9)", "Début (F9)"});
    buttonHint(SB_Stop, {"Stop (ESC)", "Stop (ESC)", "Fin (ESC)"});
    buttonHint(SB_HILO, {"Leitungszustand anzeigen", "Show wire status", "Montrer état du fil"});
    buttonHint(StandardBtn, {"Standard", "Edit", "Editer"});
    buttonHint(LineBtn, {"Verbindungen", "Connect", "Connecter"});
    buttonHint(ZoomBtn, {"Zoom", "Zoom", "Zoom"});
    buttonHint(SB_Front, {"Frontplatte anzeigen (F12)", "Show front panel", "Montrer panneau de contrôle"});
    buttonHint(SB_Status, {"Bauteilzustand anzeigen", "Show pin status", "Montrer état de la broche"});
    buttonHint(HintBtn, {"Bauteilhinweise anzeigen", "Show component hints", "Montrer commentaire composant"});
    buttonHint(CloseBibo, {"Bibliothek ein-/ausblenden", "Hide/show library", "Fermer/ouvrir la librairie"});

    // The library panel and the board pages.
    if (m_library)
        m_library->TranslatePanel();
    // The library panel and the pages set their own texts. The tests allow the window to be
    // translated while either of them does not exist.
    if (m_pages)
        m_pages->TranslatePages();

    // File dialogs.
    m_fileDialogTexts.OpenFilter =
        Text3{"Projektdatei|*.prj|Makro|*.mak", "Project|*.prj|Macro|*.mak", "Projet|*.prj|Macro|*.mak"}.pick();
    // Name and pattern alternate between the bars, so each file type takes two fields: the open
    // filter has four fields for projects and macros, this one has two. Only the name may differ
    // between languages; the pattern has to stay the same, or the dialog would list other files in
    // another language.
    m_fileDialogTexts.SaveFilter = Text3{"Projektdatei|*.prj", "Project|*.prj", "Projet|*.prj"}.pick();
    m_fileDialogTexts.SaveTitle = Text3{"Projekt speichern", "Save project", "Sauvegarder projet"}.pick();
    m_fileDialogTexts.MacroFilter = Text3{"Makro|*.mak", "Macro|*.mak", "Macro|*.mak"}.pick();
    // Unlike the captions above, these dialog texts are only stored in m_fileDialogTexts, already
    // reduced to one language, for use when a dialog opens.
    m_fileDialogTexts.MacroTitle = Text3{"Makro speichern", "Save macro", "Sauvegarder macro"}.pick();
}
