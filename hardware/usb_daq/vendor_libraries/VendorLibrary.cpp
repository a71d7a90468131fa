/*
 * Turns a vendor file id into Linux library paths and runs the load, look-up and unload cycle of
 * the bindings. A static table supplies the names, VendorLibraryCandidates combines them with the
 * search folder or ExeFolder, and Load hands the paths to dlopen until one succeeds. The entry
 * points enter themselves in their binding on construction, so lookUp and clear can walk them
 * without knowing their signatures. Two function-local statics hold the shared state: the search
 * folder and the list of registered bindings, which UnloadVendorLibraries goes through at exit.
 */
#include "hardware/usb_daq/vendor_libraries/VendorLibrary.h"

#include "core/Globals.h"
#include "hardware/framework/IOInterface.h"

#include <QFile>
#include <QFileInfo>

#include <dlfcn.h>

namespace {

// One table line per vendor file. With programFolder set, the bare name is never offered to
// dlopen, so the system search path is not used for that file.
struct FileRow {
    VendorFile file;
    const char* vendorName;
    bool programFolder;
    // Libraries with the same C API, tried before the vendor name.
    std::vector<const char*> sameApi;
};

const std::vector<FileRow>& fileTable()
{
    static const std::vector<FileRow> rows = {
        {VendorFile::Phidget20, "phidget20.dll", false, {"libphidget21.so", "libphidget21.so.0"}},
        {VendorFile::IowKit, "iowkit.dll", false, {"libiowkit.so", "libiowkit.so.1"}},
        {VendorFile::QLib32, "QLIB32.dll", false, {}},
        {VendorFile::K8D, "K8D.dll", false, {}},
        {VendorFile::K8055D, "K8055D.dll", false, {"libk8055.so", "libk8055.so.0"}},
        {VendorFile::FTLib, "FTLib.dll", false, {"libroboint.so", "libroboint.so.0"}},
        {VendorFile::LabJackUD, "LabJackUD.dll", false, {"liblabjackud.so"}},
        {VendorFile::USB8IOADD, "USB8IOADD.DLL", true, {}},
        {VendorFile::USB32IO, "USB32IO.DLL", true, {}},
        {VendorFile::USB8IO, "USB8IO.DLL", true, {}},
        {VendorFile::FTD2XX, "FTD2XX.dll", false, {"libftd2xx.so", "libftd2xx.so.1", "libqx_d2xx.so"}},
        {VendorFile::UIO88, "UIO88.DLL", true, {"libqx_d2xx.so"}},
        {VendorFile::Wasco, "Wasco.dll", false, {}},
        {VendorFile::Cbw32, "cbw32.dll", false, {}},
        {VendorFile::ME1000, "ME1000.dll", false, {}},
        {VendorFile::ME1400, "ME1400.dll", false, {}},
        {VendorFile::ME8100, "ME8100.dll", false, {}},
        {VendorFile::ME9x, "ME9x_32.dll", false, {}},
        {VendorFile::ME630, "ME630.dll", false, {}},
        {VendorFile::ME4000, "ME4000.dll", false, {}},
    };
    return rows;
}

// A linear search by id, so the order of the table need not follow the enum. An id without a row
// gets the first row, which keeps the returned reference valid.
const FileRow& row(VendorFile file)
{
    for (const FileRow& r : fileTable())
        if (r.file == file)
            return r;
    return fileTable().front();
}

// Empty means that no search folder is set; VendorLibraryCandidates chooses its branch by that.
QString& searchFolder()
{
    static QString folder;
    return folder;
}

QString withSlash(const QString& folder)
{
    // An empty folder stays empty instead of becoming "/", which would turn "not set" into the
    // root directory.
    return folder.isEmpty() || folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

// The binding is pointed to, not owned. It must outlive the list, which holds for the bindings
// ModuleBinding makes because they are never destroyed.
struct Registered {
    TVendorBinding* binding;
    bool freedAtExit;
};

std::vector<Registered>& registered()
{
    static std::vector<Registered> list;
    return list;
}

} // namespace

QString VendorFileName(VendorFile file)
{
    return QString::fromLatin1(row(file).vendorName);
}

QStringList VendorFileNames(VendorFile file)
{
    const FileRow& r = row(file);
    QStringList names;
    for (const char* name : r.sameApi)
        names << QString::fromLatin1(name);
    // The last four characters are cut without a check, so each vendorName must end in a
    // four-character extension. For example "ME9x_32.dll" becomes "me9x_32" and then "me9x_32.so".
    QString own = VendorFileName(file).toLower();
    own.chop(4);  // ".dll"
    names << own + QStringLiteral(".so");
    return names;
}

bool VendorFileInProgramFolder(VendorFile file)
{
    return row(file).programFolder;
}

QStringList VendorLibraryCandidates(VendorFile file)
{
    QStringList paths;
    const QString folder = searchFolder();
    const QString exe = withSlash(ExeFolder);
    // Names form the outer loop, so both places are tried for one name before the next name. With
    // ExeFolder "/opt/p", K8055D starts with "/opt/p/libk8055.so", "libk8055.so",
    // "/opt/p/libk8055.so.0". A program-folder file with an empty ExeFolder yields no path, and
    // Load then returns false.
    for (const QString& name : VendorFileNames(file)) {
        if (!folder.isEmpty()) {
            paths << folder + name;
            continue;
        }
        if (!exe.isEmpty())
            paths << exe + name;
        // A name without a slash makes dlopen search the system's library path.
        if (!VendorFileInProgramFolder(file))
            paths << name;
    }
    return paths;
}

QStringList VendorFilesBesideProgram(VendorFile file)
{
    QStringList paths;
    const QString exe = withSlash(ExeFolder);
    if (exe.isEmpty())
        return paths;
    // Looks in ExeFolder even while a search folder is set. More than one name can match, and each
    // match is returned.
    for (const QString& name : VendorFileNames(file))
        if (QFileInfo(exe + name).isFile())
            paths << exe + name;
    return paths;
}

void SetVendorLibraryFolder(const QString& folder)
{
    searchFolder() = withSlash(folder);
}

QString VendorLibraryFolder()
{
    return searchFolder();
}

// ------------------------------------------------------------ entry points

TEntryBase::TEntryBase(TVendorBinding& owner, const char* name, const char* alternative)
    : m_name(name), m_alternative(alternative)
{
    // Members are constructed in declaration order, so this push fixes the look-up order. The base
    // class, and with it m_entries, already exists by then.
    owner.m_entries.push_back(this);
}

// ------------------------------------------------------------ binding

TVendorBinding::TVendorBinding(VendorFile file, Kind kind) : m_file(file), m_kind(kind) {}

TVendorBinding::~TVendorBinding() = default;

bool TVendorBinding::Load()
{
    if (m_kind == Kind::Flag && m_loaded)
        return true;
    // A handle that is already open is kept. A further dlopen would raise the library's reference
    // count, while Unload closes it once. A NoFlag binding comes through here on every call and
    // only repeats the look-ups and AfterLoad.
    if (!m_handle) {
        for (const QString& path : VendorLibraryCandidates(m_file)) {
            // A library whose own references cannot be resolved fails here,
            // not in a later call.
            m_handle = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
            if (m_handle) {
                m_loadedPath = path;
                break;
            }
        }
        if (!m_handle)
            return false;
    }
    lookUp();
    AfterLoad();
    m_loaded = true;
    return true;
}

void TVendorBinding::lookUp()
{
    // A missing name does not fail the load; the entry stays null and LoadWith reports it to the
    // driver that needs it. Both fields are overwritten, so nothing survives from an earlier
    // look-up.
    for (TEntryBase* entry : m_entries) {
        entry->m_bound = nullptr;
        entry->m_address = dlsym(m_handle, entry->m_name);
        if (entry->m_address)
            entry->m_bound = entry->m_name;
        else if (entry->m_alternative && (entry->m_address = dlsym(m_handle, entry->m_alternative)))
            entry->m_bound = entry->m_alternative;
    }
}

void TVendorBinding::Unload()
{
    if (!m_loaded)
        return;
    // The hook runs while the addresses are still valid, so it can call the library. Clearing
    // follows dlclose, after which an entry call returns a zero value instead of jumping into
    // unmapped code.
    BeforeUnload();
    dlclose(m_handle);
    clear();
}

void TVendorBinding::clear()
{
    m_handle = nullptr;
    m_loaded = false;
    m_loadedPath.clear();
    for (TEntryBase* entry : m_entries) {
        entry->m_address = nullptr;
        entry->m_bound = nullptr;
    }
}

// ------------------------------------------------------------ the program's bindings

bool ReportMissingLibrary(bool usable, const QString& deviceName)
{
    if (!usable)
        DriverRequiredMessage(deviceName);
    return usable;
}

const std::vector<VendorFile>& VendorUnloadOrder()
{
    static const std::vector<VendorFile> order = {
        VendorFile::Cbw32,  VendorFile::ME4000, VendorFile::ME630,  VendorFile::ME9x,   VendorFile::IowKit,
        VendorFile::ME1400, VendorFile::ME8100, VendorFile::USB8IO, VendorFile::USB32IO, VendorFile::Wasco,
    };
    return order;
}

void UnloadVendorLibraries()
{
    // The file order is the outer loop, so the order of release does not depend on which binding
    // was made first. Unload does nothing for a binding that was never loaded.
    for (VendorFile file : VendorUnloadOrder())
        for (const Registered& r : registered())
            if (r.freedAtExit && r.binding->File() == file)
                r.binding->Unload();
}

std::vector<TVendorBinding*> VendorBindings()
{
    std::vector<TVendorBinding*> list;
    for (const Registered& r : registered())
        list.push_back(r.binding);
    return list;
}

void RegisterVendorBinding(TVendorBinding& binding, bool freedAtExit)
{
    // Duplicates are not filtered. ModuleBinding registers inside the initializer of a static,
    // which runs once per binding class.
    registered().push_back({&binding, freedAtExit});
}
