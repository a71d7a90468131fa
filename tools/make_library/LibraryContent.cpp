#include "tools/make_library/LibraryContent.h"

#include "components/digital/BT_Adressdekoder.h"
#include "components/digital/BT_Bustreiber.h"
#include "components/digital/BT_Ein_Aus_Verzoegerung.h"
#include "components/digital/BT_Monoflop.h"
#include "components/digital/BT_Monoflop_Dynamisch.h"
#include "components/digital/BT_Taktgeber_fast.h"
#include "components/digital/BT_Taktgeber_slow.h"
#include "components/digital/DigitalComponents.h"
#include "components/digital/GateBase.h"
#include "core/ClassRegistry.h"
#include "core/CoreClasses.h"
#include "core/Iobt.h"
#include "core/ProjectFile.h"
#include "core/Schaltung.h"
#include "workbench/Bibo.h"
#include "workbench/LibraryCategories.h"
#include "workbench/Main.h"

#include <QDir>

#include <map>

namespace {

// A sample of class T; the settings see the sample as a T.
template <class T>
TLibraryEntry sample(int category, std::function<void(T&)> settings = {})
{
    TLibraryEntry e;
    e.Category = category;
    e.ClassName = T::StaticClassName();
    if (settings)
        e.Settings = [settings](TIOBauteil& c) { settings(dynamic_cast<T&>(c)); };
    return e;
}

// A sample by class name, with the class defaults.
TLibraryEntry plain(int category, const char* className)
{
    return {category, QString::fromLatin1(className), {}};
}

void twoInputs(TIOBauteil& gate)
{
    gate.SetInputCount(2);
}

std::vector<TLibraryEntry> buildContent()
{
    std::vector<TLibraryEntry> t;
    const auto add = [&](TLibraryEntry e) { t.push_back(std::move(e)); };

    // 2 "Gatter".
    add(plain(2, "TBTInverter"));
    for (const char* gate : {"TBTAnd", "TBTNand", "TBTOr", "TBTNor", "TBTExor"})
        add({2, QString::fromLatin1(gate), twoInputs});
    add(sample<TBTBustreiber>(2, [](TBTBustreiber& c) { c.SetChannels(2); }));  // 8 channels

    // 3 "Flipflops".
    for (const char* c : {"TBTRSFF", "TBTRSFFZ", "TBTRSFFF", "TBTJKFF", "TBTDFFZ", "TBTDFFF"})
        add(plain(3, c));

    // 4 "Zähler".
    for (const char* c : {"TBTCNT4", "TBTCNT8", "TBTCNT16", "TBTCNT4D", "TBTCNTLD", "TBTCNTL", "TBTCNTL8",
                          "TBTCNTL16", "TBTFreqCount"})
        add(plain(4, c));

    // 5 "Register".
    for (const char* c : {"TBTREG2", "TBTREG4", "TBTREG8", "TBTREG16", "TBTREG2_T", "TBTREG4_T", "TBTREG8_T",
                          "TBTREG16_T"})
        add(plain(5, c));

    // 6 "Schieberegister".
    for (const char* c : {"TBTSREG", "TBTSREG8", "TBTSREG16", "TBTSREGL", "TBTSREGL8", "TBTSREGL16"})
        add(plain(6, c));

    // 7 "Multiplexer".
    for (const char* c : {"TBTMUX2", "TBTMUX4", "TBTMUX8", "TBTMUX16", "TBTDMUX2", "TBTDMUX4", "TBTDMUX8",
                          "TBTDMUX16"})
        add(plain(7, c));

    // 8 "Arithmetik".
    for (const char* c : {"TBTADD2", "TBTADD4", "TBTADD8", "TBTVGL4", "TBTVGL8"})
        add(plain(8, c));

    // 10 "Zeitgeber".
    add(sample<TBTTaktgeber>(10, [](TBTTaktgeber& c) { c.Interval = 5; }));  // T = 500 ms
    add(sample<TBTHiTakt>(10, [](TBTHiTakt& c) { c.Frequency = 1000; }));
    add(plain(10, "TBTTaktgeber_ES"));
    add(plain(10, "TBTVCO"));
    add(sample<TBTMonoFlop>(10, [](TBTMonoFlop& c) {
        c.Duration = 1.0L;
        c.Retrigger = true;
    }));
    add(sample<TBTMonoFlopDyn>(10, [](TBTMonoFlopDyn& c) { c.Retrigger = true; }));
    add(sample<TBTOnOffDelay>(10, [](TBTOnOffDelay& c) {
        c.OnDelay = 20;  // 1 s
        c.OffDelay = 0;
    }));
    add(plain(10, "TBTVerzoegerung"));
    add(plain(10, "TBTPowerOnReset"));

    // 11 "Diverses": the macro pin and the jumps of the circuit core.
    for (const char* c : {"TBTPin", "TBTJump", "TBTJumpTarget"})
        add(plain(11, c));

    // 23 "Dekoder".
    add(plain(23, "TBTBCDDekoder"));
    add(plain(23, "TBTSeg7Decoder"));
    add(sample<TBTAdressdekoder>(23, [](TBTAdressdekoder& c) {
        c.SetAddressWidth(2);  // 8 address inputs
        c.LowAddress = 0x0000;
        c.HighAddress = 0x00FF;
    }));

    // 48 "Plus,Masse,Test".
    for (const char* c : {"TBTVcc", "TBTMasse", "TBTTestpunkt"})
        add(plain(48, c));

    return t;
}

} // namespace

const std::vector<TLibraryEntry>& LibraryContent()
{
    static const std::vector<TLibraryEntry> content = buildContent();
    return content;
}

void RegisterLibraryClasses()
{
    registerCoreClasses(BoardObjectClasses());
    registerDigitalComponents(BoardObjectClasses());
}

bool MakeLibrary(const QString& folder, QString* error)
{
    if (!QDir().mkpath(folder)) {
        if (error)
            *error = QStringLiteral("cannot create the folder %1").arg(folder);
        return false;
    }
    // One board per file, in the order the categories name the files.
    std::map<QString, std::unique_ptr<TPlatine>> boards;
    std::vector<QString> files;
    for (int c = 0; c < kCategoryCount; ++c) {
        const QString file = CategoryFile(c);
        if (!boards.count(file.toLower())) {
            boards[file.toLower()] = std::make_unique<TPlatine>();
            files.push_back(file);
        }
    }
    for (const TLibraryEntry& e : LibraryContent()) {
        std::unique_ptr<TBauteil> object = BoardObjectClasses().Create(e.ClassName);
        auto* component = dynamic_cast<TIOBauteil*>(object.get());
        if (!component) {
            if (error)
                *error = QStringLiteral("category %1: class %2 cannot be created").arg(e.Category).arg(e.ClassName);
            return false;
        }
        if (e.Settings)
            e.Settings(*component);
        boards[CategoryFile(e.Category).toLower()]->InsertObject(std::move(object));
    }
    for (const QString& file : files) {
        if (!WriteLibraryFile(QDir(folder).filePath(file), *boards[file.toLower()], error))
            return false;
    }
    return true;
}
