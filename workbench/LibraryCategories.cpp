/*
 * Holds two tables and the lookups over them. The first is indexed by category number and yields
 * captions and library files; the second lists category numbers in menu order and drives
 * FindCategory and StepCategory. A category therefore needs a row in the first table to have a
 * name and a file, and an entry in the second to be found or reached by stepping. Numbers outside
 * the table give empty strings, not an error.
 */
#include "workbench/LibraryCategories.h"

#include "core/Globals.h"
#include "core/Translation.h"

using C = LibraryCategory;

// The header's extern declaration gives this constexpr array external linkage; without it the
// array would be private to this file. The last column must agree with the list in
// CategoryMenuOrder that holds the category: the library panel takes the button's icon from here
// but the menu's grouping from there. Rows 17 and 27 name the same file, and neither is in the
// menu order.
constexpr std::array<TLibraryCategory, kCategoryCount> LibraryCategories = {{
    {C::DigitalControls, "Bedienung digital", "Digital controls", "Commandes digitales", "bedien_d.bib", 0},
    {C::AnalogueControls, "Bedienung analog", "Analogue controls", "Commandes analogiques", "bedien_a.bib", 0},
    {C::Gates, "Gatter", "Gates", "Portes", "gatter.bib", 1},
    {C::FlipFlops, "Flipflops", "Flip-flops", "Flip-flops", "flipflop.bib", 1},
    {C::Counters, "Zähler", "Counter", "Compteurs", "zaehler.bib", 1},
    {C::Registers, "Register", "Register", "Registres", "register.bib", 1},
    {C::ShiftRegisters, "Schieberegister", "Shift register", "Reg. à décalage", "schieber.bib", 1},
    {C::Multiplexers, "Multiplexer", "Multiplexer", "Multiplexeurs", "mux.bib", 1},
    {C::Arithmetic, "Arithmetik", "Arithmetic", "Arithmétique", "arithm.bib", 1},
    {C::RamRom, "Ram && Rom", "RAM && ROM", "RAM && ROM", "ramrom.bib", 1},
    {C::Timers, "Zeitgeber", "Timer", "Timers", "timer.bib", 1},
    {C::Miscellaneous, "Diverses", "Miscellaneous", "Divers", "diverses.bib", 3},
    {C::HardwareGeneral, "Allgemein, PC", "Miscellaneous", "PC général", "hardware.bib", 4},
    {C::Calculation, "Berechnung", "Calculation", "Calcul", "Math.bib", 2},
    {C::Converters, "AD/DA-Wandler", "AD/DA", "AN/NA", "wandler.bib", 1},
    {C::AnalogueOther, "Sonstige", "Miscellaneous", "Divers", "analog.bib", 2},
    {C::Displays, "Anzeigen", "Displays", "Afficheurs", "anzeigen.bib", 0},
    {C::Logic, "Digitales", "Logic", "Logique", "digital.bib", 1},
    {C::Kolter, "Kolter", "Kolter", "Kolter", "kolter.bib", 4},
    {C::Elv, "ELV", "ELV", "ELV", "elv.bib", 4},
    {C::ModulBus, "ModulBus", "ModulBus", "ModulBus", "modulbus.bib", 4},
    {C::Rs232, "RS-232", "RS-232", "RS-232", "com.bib", 4},
    {C::Clocks, "Uhren", "Clocks", "Horloges", "uhren.bib", 0},
    {C::Decoders, "Dekoder", "Decoder", "Décodeur", "dekoder.bib", 1},
    {C::Multimeters, "Multimeter", "Multimeter", "Multimètres", "dmm.bib", 4},
    {C::RelayCards, "Relaiskarten", "Relay cards", "Cartes Relais", "relais.bib", 4},
    {C::PortAccess, "Portzugriffe", "Port access", "Port d´accès", "ports.bib", 4},
    {C::LogicRepeated, "Digitales", "Logic", "Logique", "digital.bib", 1},
    {C::Bmc, "BMC", "BMC", "BMC", "bmc.bib", 4},
    {C::Meilhaus, "Meilhaus", "Meilhaus", "Meilhaus", "meilhaus.bib", 4},
    {C::Phidgets, "Phidgets", "Phidgets", "Phidgets", "phidgets.bib", 4},
    {C::LabJack, "LabJack", "LabJack", "LabJack", "labjack.bib", 4},
    {C::Hygrosens, "Hygrosens", "Hygrosens", "Hygrosens", "Hygrosens.bib", 4},
    {C::Fischertechnik, "fischertechnik", "fischertechnik", "fischertechnik", "fischertechnik.bib", 4},
    {C::Controllers, "Regler", "Controllers", "Controlleurs", "Regler.bib", 2},
    {C::Strings, "Strings", "Strings", "Chaîne", "Strings.bib", 3},
    {C::Plots, "Schreiber", "Plots", "Plots", "Schreiber.bib", 0},
    {C::FileAccess, "Dateizugriff", "File access", "Fichers", "Files.bib", 3},
    {C::Dde, "DDE", "DDE", "DDE", "DDE.bib", 3},
    {C::Hotkeys, "Hotkeys", "Hotkeys", "Raccourci", "Hotkeys.bib", 3},
    {C::Conrad, "Conrad", "Conrad", "Conrad", "Conrad.bib", 4},
    {C::Velleman, "Velleman", "Velleman", "Velleman", "Velleman.bib", 4},
    {C::Opc, "OPC", "OPC", "OPC", "OPC.bib", 4},
    {C::Midi, "MIDI", "MIDI", "MIDI", "MIDI.bib", 4},
    {C::Comparators, "Vergleicher", "Comparators", "Comparateurs", "Vergleicher.bib", 2},
    {C::Amplifiers, "Verstärker", "Amplifiers", "Amplificateurs", "Verstaerker.bib", 2},
    {C::AnalogueMultiplexers, "Multiplexer", "Multiplexer", "Multiplexeurs", "AMUX.bib", 2},
    {C::Sources, "Quellen", "Sources", "Sources", "Quellen.bib", 2},
    {C::VccGroundTest, "Plus,Masse,Test", "Vcc,Ground,Test", "Vcc,Ground,Test", "Masse.bib", 3},
    {C::OtherManufacturers, "Andere Hersteller", "Other manufacturers", "Autres fabricants", "HW_Andere.bib", 4},
}};

namespace {

// Every row sits at the number of its category.
constexpr bool rowsInOrder()
{
    for (size_t i = 0; i < LibraryCategories.size(); ++i)
        if (int(LibraryCategories[i].Id) != int(i))
            return false;
    return true;
}
// The lookups use a category's number directly as the row index, so a row inserted or moved out of
// place has to stop the build; otherwise captions and files would silently shift.
static_assert(rowsInOrder());

} // namespace

QString CategoryCaption(int category)
{
    if (category < 0 || category >= kCategoryCount)
        return {};
    // This category takes its caption from Translate instead of from its row.
    if (category == int(LibraryCategory::Hotkeys))
        return Translate(QStringLiteral("Hotkeys"));
    const TLibraryCategory& c = LibraryCategories[size_t(category)];
    return Lang3(c.German, c.English, c.French).left(30);
}

QString CategoryGroupCaption(int group)
{
    // One row per group number; the columns stand in the order German, English, French, as Lang3
    // takes them.
    static constexpr const char* kGroupCaptions[kCategoryGroupCount][3] = {
        {"Frontplattenelemente", "Control elements", "Eléments de commande"},
        {"Logikbauteile", "Logic components", "Composants logiques"},
        {"Analoges", "Analogue components", "Composants analogiques"},
        {"Diverses", "Miscellaneous", "Divers"},
        {"Hardware", "Hardware components", "Composants Hardware"},
    };
    if (group < 0 || group >= kCategoryGroupCount)
        return {};
    const auto& c = kGroupCaptions[size_t(group)];
    return Lang3(c[0], c[1], c[2]);
}

QString CategoryFile(int category)
{
    // Also catches the macro library's tag, -1, which would otherwise become a huge index.
    if (category < 0 || category >= kCategoryCount)
        return {};
    return QString::fromLatin1(LibraryCategories[size_t(category)].File);
}

QString CategoryFile(LibraryCategory category)
{
    return CategoryFile(int(category));
}

const std::array<std::vector<int>, kCategoryGroupCount>& CategoryMenuOrder()
{
    // The outer index is the group number, and separators take up a position of their own.
    // StepCategory relies on the shape of these lists: none is empty, none begins or ends with a
    // separator, and no two separators are adjacent.
    constexpr int s = kSeparatorTag;
    static const std::array<std::vector<int>, kCategoryGroupCount> order = {{
        {16, 1, 0, 36, 22},
        {14, 8, 23, 3, 2, 7, 9, 5, 6, 10, 4},
        {13, 46, 47, 34, 44, 45, s, 15},
        {48, 37, 38, 39, 35, s, 11},
        {12, 43, 24, 42, 26, 25, 21, s, 28, 40, 19, 33, 32, 18, 31, 29, 20, 30, 41, s, 49},
    }};
    return order;
}

TCategoryPlace FindCategory(int category)
{
    // The separator tag occurs in several lists, so a search for it would return the first one,
    // group 2 position 6, as if it were a category.
    if (category == kSeparatorTag)
        return {};
    const auto& order = CategoryMenuOrder();
    for (int g = 0; g < kCategoryGroupCount; ++g)
        for (size_t p = 0; p < order[size_t(g)].size(); ++p)
            if (order[size_t(g)][p] == category)
                return {g, int(p)};
    return {};
}

// Steps inside the group's list first and changes group only at its ends. From 45 (group 2,
// position 5) forward, position 6 is a separator, so the result is 15 at position 7; one more step
// leads to 48, the first entry of group 3.
int StepCategory(int category, bool forward)
{
    const auto& order = CategoryMenuOrder();
    const TCategoryPlace place = FindCategory(category);
    // A category without a menu place comes back as -1, -1 and is treated as standing just before
    // group 0: forward gives its first entry, 16, and backward wraps to the last entry of group 4,
    // 49.
    int g = std::max(place.Group, 0);
    int p = place.Position;
    const auto items = [&](int group) -> const std::vector<int>& { return order[size_t(group)]; };
    const auto isSeparator = [&](int group, int pos) { return items(group)[size_t(pos)] == kSeparatorTag; };
    // Only the group items have sub-items, so the next top-level item with
    // sub-items is the next group.
    if (forward) {
        // The cast to int matters for position -1: compared with an unsigned size it would turn
        // into a huge number and skip group 0.
        if (p < int(items(g).size()) - 1) {
            ++p;
            if (isSeparator(g, p))
                ++p;
        } else {
            g = (g + 1) % kCategoryGroupCount;
            p = 0;
        }
    } else {
        if (p < 1) {
            // Adding the group count before the modulo keeps the value from going negative: from
            // group 0 it gives (0 + 5 - 1) % 5 = 4.
            g = (g + kCategoryGroupCount - 1) % kCategoryGroupCount;
            p = int(items(g).size()) - 1;
        } else {
            --p;
            // One extra step is enough, because a separator always has a category before it.
            if (isSeparator(g, p))
                --p;
        }
    }
    return items(g)[size_t(p)];
}
