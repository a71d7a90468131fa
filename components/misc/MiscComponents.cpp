/*
 * Supplies the family's two halves: a function that registers its component classes and one that
 * lists the same classes as library samples. Both are handed, uncalled, to the MiscFamily object
 * at the end, through which the rest of the program reaches them. The two lists run in the same
 * order but are kept by hand, one as types and the other as class names in text. A class added to
 * one therefore has to be added to the other as well.
 */
#include "components/misc/MiscComponents.h"

#include "components/misc/BT_Audio.h"
#include "components/misc/BT_Email.h"
#include "components/misc/BT_DLL.h"
#include "components/misc/BT_FileBytes.h"
#include "components/misc/BT_Recorder.h"
#include "components/misc/BT_StrInfo.h"
#include "components/misc/DdeComponents.h"
#include "components/misc/HotkeyComponents.h"
#include "components/misc/RemoteControl.h"
#include "components/misc/StringComponents.h"
#include "components/misc/SystemComponents.h"

// Each line instantiates Register for one class, so a class missing or misspelt here is a matter
// for the compiler, unlike the text names in miscSamples().
void registerMiscComponents(TBauteilRegistry& registry)
{
    // Strings.
    registry.Register<TBT_Str_Fest>();
    registry.Register<TBT_Str_Value>();
    registry.Register<TBTStrPlus>();
    registry.Register<TBTStrCopy>();
    registry.Register<TBTStrReplace>();
    registry.Register<TBTStrCompare>();
    registry.Register<TBTStrChr>();
    registry.Register<TBTStrASCII>();
    registry.Register<TBTStrInsert>();
    registry.Register<TBTStrLength>();
    registry.Register<TBTStrPos>();
    registry.Register<TBTStrTrim>();
    registry.Register<TBTStrUpper>();
    registry.Register<TBTStrIndex>();
    registry.Register<TBTStrDelete>();
    registry.Register<TBTStrBuffer>();
    registry.Register<TBTStrMux>();
    registry.Register<TBTStrHold>();
    registry.Register<TBTStrFormat>();
    registry.Register<TBTStrParts>();
    registry.Register<TBTStrInfo>();

    // Clock, calendar, sound, programs, stop.
    registry.Register<TBTSysTime>();
    registry.Register<TBTSysDate>();
    registry.Register<TBTSound>();
    registry.Register<TBTEXE>();
    registry.Register<TBTStop>();
    registry.Register<TBTEmailSenden>();
    registry.Register<TBTAudioTrigger>();
    // Files and plug-ins.
    registry.Register<TBTFileRead>();
    registry.Register<TBTFileWrite>();
    registry.Register<TBTMesswertRecorder>();
    registry.Register<TBTDLL>();
    // DDE, hotkeys and remote control.
    registry.Register<TBT_DDE_Server>();
    registry.Register<TBT_DDE_Client>();
    registry.Register<TBTHotkey_Empfangen>();
    registry.Register<TBTHotkey_Senden>();
    registry.Register<TBtSendMessage>();
    // Besides the classes, the DDE part gets its way of making conversations here. The lambda
    // captures nothing and builds a new ClientConversation on each call, whose ownership passes to
    // the caller.
    SetDdeConversationFactory([] { return std::make_unique<misc::dde::ClientConversation>(); });
}

namespace {

// Builds the list anew on each call and returns it by value. The category given with a name is
// independent of the grouping used for registration.
std::vector<TLibrarySample> miscSamples()
{
    std::vector<TLibrarySample> t;
    for (const char* c : {"TBT_Str_Fest", "TBT_Str_Value", "TBTStrPlus", "TBTStrCopy", "TBTStrReplace",
                          "TBTStrCompare", "TBTStrChr", "TBTStrASCII", "TBTStrInsert", "TBTStrLength", "TBTStrPos",
                          "TBTStrTrim", "TBTStrUpper", "TBTStrIndex", "TBTStrDelete", "TBTStrBuffer", "TBTStrMux",
                          "TBTStrHold", "TBTStrFormat", "TBTStrParts", "TBTStrInfo"})
        t.push_back(LibrarySample(LibraryCategory::Strings, c));

    for (const char* c : {"TBTSysTime", "TBTSysDate", "TBTSound", "TBTEXE", "TBTStop", "TBTEmailSenden",
                          "TBTAudioTrigger"})
        t.push_back(LibrarySample(LibraryCategory::Miscellaneous, c));
    // Files and plug-ins.
    for (const char* c : {"TBTFileRead", "TBTFileWrite", "TBTMesswertRecorder"})
        t.push_back(LibrarySample(LibraryCategory::FileAccess, c));
    // The plug-in component is registered together with the file components but filed under
    // Miscellaneous, so it stands outside the FileAccess loop above.
    t.push_back(LibrarySample(LibraryCategory::Miscellaneous, "TBTDLL"));
    // DDE, hotkeys and remote control.
    t.push_back(LibrarySample(LibraryCategory::Dde, "TBT_DDE_Server"));
    t.push_back(LibrarySample(LibraryCategory::Dde, "TBT_DDE_Client"));
    t.push_back(LibrarySample(LibraryCategory::Hotkeys, "TBTHotkey_Empfangen"));
    t.push_back(LibrarySample(LibraryCategory::Hotkeys, "TBTHotkey_Senden"));
    t.push_back(LibrarySample(LibraryCategory::Miscellaneous, "TBtSendMessage"));
    return t;
}

} // namespace

// A const object at namespace scope is normally visible in its own source only; the extern
// declaration in the included header is what lets other sources link to it.
const TComponentFamily MiscFamily{"misc", registerMiscComponents, miscSamples};
