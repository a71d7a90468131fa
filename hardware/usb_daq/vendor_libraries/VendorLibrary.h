#pragma once
// Binding a device maker's library at run time.
//
// The drivers of USB modules and measurement cards reach their device
// through a shared library that the maker supplies. None is linked when the
// program is built: each is bound while the program runs by a binding
// (TVendorBinding), which loads the file with dlopen on first use, looks up
// the entry points it needs by name with dlsym and keeps their addresses.
//
// One binding per library file, each with its own state (a handle, a loaded
// flag and one address per entry point), never shared, even when two
// bindings load the same file. A binding declares its entry points as
// members (TEntry<signature>) in lookup order; a name the library lacks
// leaves that entry point unset, and an unset entry point is never called.
// A driver names the entry points it calls when it loads (LoadWith,
// CheckLibrary): a library lacking one of them counts as missing for that
// driver.
//
// The vendor files map to Linux names tried in order (VendorFileNames): a
// library with the same C API where one exists (libk8055, libiowkit,
// libroboint, libphidget21, libftd2xx), then the vendor file's name in
// lower case with ".so". A library that the system's search path finds is
// looked for beside the program first, then on the search path; a library
// that belongs in the program folder only there. A search folder
// (SetVendorLibraryFolder, set by tests) takes the place of both.
//
// A failed load sets nothing, so the next call tries again: a library
// installed while the program runs is found at the next run start.
// Unload frees the library and clears the handle, the flag and every entry
// point. The libraries freed at exit are unloaded in a fixed order by
// UnloadVendorLibraries (the program's vendor library service calls it when
// the main window is gone).
//
// Integer arguments are 32 bits wide unless a device says otherwise; device
// and card handles that the Linux libraries keep as pointers are pointers.
// Everything here runs in the GUI thread.

#include "core/ForeignFloat.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <vector>

// Every maker's library file a binding loads.
enum class VendorFile {
    Phidget20,  // "phidget20.dll"
    IowKit,     // "iowkit.dll"
    QLib32,     // "QLIB32.dll"
    K8D,        // "K8D.dll"
    K8055D,     // "K8055D.dll"
    FTLib,      // "FTLib.dll"
    LabJackUD,  // "LabJackUD.dll"
    USB8IOADD,  // "USB8IOADD.DLL" (program folder)
    USB32IO,    // "USB32IO.DLL" (program folder)
    USB8IO,     // "USB8IO.DLL" (program folder)
    FTD2XX,     // "FTD2XX.dll"
    UIO88,      // "UIO88.DLL" (program folder)
    Wasco,      // "Wasco.dll"
    Cbw32,      // "cbw32.dll"
    ME1000,     // "ME1000.dll"
    ME1400,     // "ME1400.dll"
    ME8100,     // "ME8100.dll"
    ME9x,       // "ME9x_32.dll"
    ME630,      // "ME630.dll"
    ME4000,     // "ME4000.dll"
};

// The maker's file name ("K8055D.dll").
QString VendorFileName(VendorFile file);
// The Linux file names tried in order ("libk8055.so", "k8055d.so").
QStringList VendorFileNames(VendorFile file);
// True for the files loaded from the program folder only.
bool VendorFileInProgramFolder(VendorFile file);
// The paths dlopen is given, in order: with a search folder set, the folder
// and each name; else for a program-folder file ExeFolder and each name;
// else for each name ExeFolder and the name, then the bare name.
QStringList VendorLibraryCandidates(VendorFile file);
// The files of VendorFileNames that lie in ExeFolder, as full paths, in
// order (what a compiled program takes along).
QStringList VendorFilesBesideProgram(VendorFile file);

// The folder every binding looks in instead of the program folder and the
// system search path (for tests); an empty text restores both. A trailing
// '/' is added.
void SetVendorLibraryFolder(const QString& folder);
QString VendorLibraryFolder();

class TVendorBinding;

// One entry point's address, kept by its binding. Not copyable: the binding
// keeps a pointer to each.
class TEntryBase {
public:
    TEntryBase(const TEntryBase&) = delete;
    TEntryBase& operator=(const TEntryBase&) = delete;

    // The name looked up first and the alternative tried when the library
    // lacks it (none for most).
    const char* Name() const { return m_name; }
    const char* Alternative() const { return m_alternative; }
    // The name the address was found under; none while unset.
    const char* BoundName() const { return m_bound; }
    bool Found() const { return m_address != nullptr; }
    explicit operator bool() const { return Found(); }
    void* Address() const { return m_address; }

protected:
    TEntryBase(TVendorBinding& owner, const char* name, const char* alternative);

    void* m_address = nullptr;

private:
    friend class TVendorBinding;
    const char* m_name;
    const char* m_alternative;
    const char* m_bound = nullptr;
};

template <class Signature>
class TEntry;

// An entry point of the signature R(A...). Calling an unset one calls
// nothing and answers R's zero value; drivers test it before (LoadWith).
// The floating-point flags the library leaves behind are none of the
// circuit's faults and are put back.
template <class R, class... A>
class TEntry<R(A...)> final : public TEntryBase {
public:
    using Function = R (*)(A...);

    TEntry(TVendorBinding& owner, const char* name, const char* alternative = nullptr)
        : TEntryBase(owner, name, alternative)
    {
    }

    R operator()(A... args) const
    {
        if (!m_address)
            return R();
        return foreignFloat([&] { return reinterpret_cast<Function>(m_address)(args...); });
    }
};

class TVendorBinding {
public:
    // How a binding keeps its library.
    enum class Kind {
        // Loaded once: the flag is set after the look-ups and stays set.
        Flag,
        // No flag: dlopen only while the handle is none, and the look-ups
        // again on every load (the UIO88 library).
        NoFlag,
    };

    explicit TVendorBinding(VendorFile file, Kind kind = Kind::Flag);
    TVendorBinding(const TVendorBinding&) = delete;
    TVendorBinding& operator=(const TVendorBinding&) = delete;
    // Frees nothing: a library still loaded at the end of the process is
    // released with it.
    virtual ~TVendorBinding();

    // The loader: true at once while the flag is set; else dlopen of the
    // candidates in order (the first that loads), the look-ups in order,
    // AfterLoad, the flag; false (and nothing set) when none loads.
    bool Load();
    // The unloader: while loaded, BeforeUnload, dlclose, then the handle,
    // the flag and every entry point cleared; else nothing.
    void Unload();

    bool IsLoaded() const { return m_loaded; }
    void* Handle() const { return m_handle; }
    VendorFile File() const { return m_file; }
    // The path the library was loaded from; empty while not loaded.
    const QString& LoadedPath() const { return m_loadedPath; }
    const std::vector<TEntryBase*>& Entries() const { return m_entries; }

protected:
    // After the look-ups, before the flag is set (IowKit opens its device).
    virtual void AfterLoad() {}
    // Before the library is freed (IowKit closes its device).
    virtual void BeforeUnload() {}

private:
    friend class TEntryBase;
    void lookUp();
    void clear();

    VendorFile m_file;
    Kind m_kind;
    void* m_handle = nullptr;
    bool m_loaded = false;
    QString m_loadedPath;
    std::vector<TEntryBase*> m_entries;
};

// Loads the binding silently: true when it is loaded and every entry point
// given is found (the entry points the driver calls).
template <class... Entries>
bool LoadWith(TVendorBinding& binding, const Entries&... needed)
{
    return binding.Load() && (... && needed.Found());
}

// Shows DriverRequiredMessage(deviceName) when not usable; answers usable.
bool ReportMissingLibrary(bool usable, const QString& deviceName);

// A driver's library check: LoadWith; when that fails, the warning
// DriverRequiredMessage captioned with the device name, and false.
template <class... Entries>
bool CheckLibrary(TVendorBinding& binding, const QString& deviceName, const Entries&... needed)
{
    return ReportMissingLibrary(LoadWith(binding, needed...), deviceName);
}

// The files whose libraries are freed at exit, in the order they are freed.
const std::vector<VendorFile>& VendorUnloadOrder();
// Frees, in that order, every module-level binding of those files that was
// made and registered as freed at exit (each binding's Unload). A second
// binding of the same file that is not freed at exit keeps its library.
void UnloadVendorLibraries();
// Every module-level binding made so far (the accessors of
// VendorBindings.h register theirs), in the order they were made.
std::vector<TVendorBinding*> VendorBindings();
// Registers a module-level binding (once, from its accessor); freedAtExit
// for those UnloadVendorLibraries frees.
void RegisterVendorBinding(TVendorBinding& binding, bool freedAtExit);

// The module-level binding of a binding class, made and registered on first
// use; an accessor (K8055DLibrary() ...) returns it. Never destroyed: a
// library still loaded at the end of the process is released with it.
template <class Binding>
Binding& ModuleBinding(bool freedAtExit)
{
    static Binding* binding = [freedAtExit] {
        auto* b = new Binding;
        RegisterVendorBinding(*b, freedAtExit);
        return b;
    }();
    return *binding;
}
