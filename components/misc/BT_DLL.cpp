/*
 * Lets a circuit component run on functions looked up in a shared library. PluginLibrary gets the
 * file through loadShared() and fills a table of export pointers; TBTDLL takes its pin counts and
 * names from that table, and cycle() carries input levels in and results out at the start, in the
 * steps and at the end of a run. m_user is the lasting copy of the plug-in's settings, and
 * m_doubleUser is a working copy filled from it and taken back after a "C" call. A null pointer in
 * the table means that the call is skipped.
 */
#include "components/misc/BT_DLL.h"

#include "core/Cp1252.h"
#include "core/FileNames.h"
#include "core/Globals.h"
#include "core/Helpers.h"
#include "core/RealCodec.h"
#include "core/Stream.h"

#include <QFileInfo>
#include <QLibrary>

#include <algorithm>
#include <cstring>
#include <map>

namespace misc {

namespace {

constexpr int kNameLength = 10;
constexpr int kDataVersion = 5;

// Entry k starts at byte 10 * k, so entry 100 takes bytes 1000 to 1009, the last of the array. k
// is not checked and must be 0 to 100.
Extended extendedAt(const ExtendedArray& a, int k)
{
    return decodeExtended(a.data() + k * kExtendedSize);
}

void setExtendedAt(ExtendedArray& a, int k, Extended value)
{
    const ExtendedBytes bytes = encodeExtended(value);
    std::memcpy(a.data() + k * kExtendedSize, bytes.data(), bytes.size());
}

// The cast trusts the export to have the signature F; a library cannot be asked for it. Null when
// neither name is found, so callers test the result before using it.
template <class F>
F lookUp(QLibrary& library, const char* name)
{
    QFunctionPointer f = library.resolve(name);
    if (!f)
        f = library.resolve((QByteArray("_") + name).constData());
    return reinterpret_cast<F>(f);
}

// Every plug-in file is loaded once, by one QLibrary that the components
// (and the dialog) using it share; the last of them to let go unloads it.
// Two QLibrary objects of one file name share Qt's record of the library,
// and the first unload() would unload it under the other's feet.
std::shared_ptr<QLibrary> loadShared(const QString& fileName)
{
    // Never destroyed: components may outlive the static objects.
    static auto& loaded = *new std::map<QString, std::weak_ptr<QLibrary>>;
    // The map holds weak pointers so that it does not itself keep a library loaded. A name not
    // seen before gets an empty entry here, which a failed load removes again.
    if (std::shared_ptr<QLibrary> held = loaded[fileName].lock())
        return held;
    auto library = std::make_unique<QLibrary>(fileName);
    if (!library->load()) {
        loaded.erase(fileName);
        return nullptr;
    }
    // The deleter runs when the last holder lets go. It removes the map entry only if that has
    // expired, since the name may have been given a new library; then it unloads and deletes its
    // own one.
    std::shared_ptr<QLibrary> shared(library.release(), [fileName](QLibrary* l) {
        const auto it = loaded.find(fileName);
        if (it != loaded.end() && it->second.expired())
            loaded.erase(it);
        l->unload();
        delete l;
    });
    loaded[fileName] = shared;
    return shared;
}

} // namespace

PluginLibrary::PluginLibrary() = default;
PluginLibrary::~PluginLibrary()
{
    Unload();
}

void PluginLibrary::Unload()
{
    // The pointers lead into the library's code, so they are cleared before the library may be
    // unloaded.
    m_exports = {};
    m_library.reset();
}

bool PluginLibrary::Loaded() const
{
    return m_library != nullptr;
}

QString PluginLibrary::Load(const QString& fileName)
{
    // The new library is held before the old one goes: loading the same
    // file again keeps it loaded.
    QString name = fileName;
    std::shared_ptr<QLibrary> library = name.isEmpty() ? nullptr : loadShared(name);
    if (!library && name.endsWith(QStringLiteral(".DLL"), Qt::CaseInsensitive)) {
        // "FILTER.DLL" becomes "FILTER.so": only the last four characters change.
        name = name.chopped(4) + QStringLiteral(".so");
        library = loadShared(name);
    }
    Unload();
    // The table is already empty at this point, and the caller gets back the name it asked for,
    // not the ".so" variant that failed as well.
    if (!library)
        return fileName;
    m_library = std::move(library);
    QLibrary& l = *m_library;
    using E = PluginExports;
    m_exports.InputName = lookUp<E::PascalName>(l, "InputName");
    m_exports.OutputName = lookUp<E::PascalName>(l, "OutputName");
    m_exports.Configure_ = lookUp<E::Configure>(l, "Configure");
    m_exports.SimStart = lookUp<E::Cycle>(l, "SimStart");
    m_exports.SimStop = lookUp<E::Cycle>(l, "SimStop");
    m_exports.Calculate = lookUp<E::Cycle>(l, "Calculate");
    m_exports.GetInputName = lookUp<E::CName>(l, "GetInputName");
    m_exports.GetOutputName = lookUp<E::CName>(l, "GetOutputName");
    m_exports.CConfigure_ = lookUp<E::CConfigure>(l, "CConfigure");
    m_exports.CSimStart = lookUp<E::CCycle>(l, "CSimStart");
    m_exports.CSimStop = lookUp<E::CCycle>(l, "CSimStop");
    m_exports.CCalculate = lookUp<E::CCycle>(l, "CCalculate");
    m_exports.NumInputs = lookUp<E::Count>(l, "NumInputs");
    m_exports.NumOutputs = lookUp<E::Count>(l, "NumOutputs");
    return name;
}

// Only the low byte of the result counts: 300 gives 44, 256 gives 0, and 200 is held to 101. The
// limit keeps the loops in cycle() inside the value arrays.
int PluginLibrary::CountOf(PluginExports::Count export_)
{
    // The count is a byte; the arrays hold 101 entries.
    return export_ ? std::min(export_() & 0xFF, kPluginSlots) : 0;
}

QStringList PluginLibrary::ExportList() const
{
    const PluginExports& e = m_exports;
    QStringList lines;
    if (e.NumInputs)
        lines << QStringLiteral("NumInputs = ") + QString::number(CountOf(e.NumInputs));
    if (e.NumOutputs)
        lines << QStringLiteral("NumOutputs = ") + QString::number(CountOf(e.NumOutputs));
    const std::pair<bool, const char*> named[] = {
        {e.InputName != nullptr, "InputName"}, {e.GetInputName != nullptr, "GetInputName"},
        {e.OutputName != nullptr, "OutputName"}, {e.GetOutputName != nullptr, "GetOutputName"},
        {e.SimStart != nullptr, "SimStart"}, {e.SimStop != nullptr, "SimStop"},
        {e.CSimStart != nullptr, "CSimStart"}, {e.CSimStop != nullptr, "CSimStop"},
        {e.Calculate != nullptr, "Calculate"}, {e.CCalculate != nullptr, "CCalculate"},
        {e.Configure_ != nullptr, "Configure"}, {e.CConfigure_ != nullptr, "CConfigure"}};
    for (const auto& [present, name] : named)
        if (present)
            lines << QString::fromLatin1(name);
    return lines;
}

} // namespace misc

using misc::kPluginSlots;

TBTDLL::TBTDLL() : MiscComponent(misc::Texts{"DLL-Import", "DLL import", "Import DLL"}, "")
{
    SetPins({}, {});
    SetTypePrefix(QStringLiteral("DLL"));
    HasDialog = true;
    HelpContext = 18515;
    DataVersion = misc::kDataVersion;
}

TBTDLL::~TBTDLL() = default;

Extended TBTDLL::UserValue(int k) const
{
    return misc::extendedAt(m_user, k);
}

void TBTDLL::SetUserValue(int k, Extended value)
{
    misc::setExtendedAt(m_user, k, value);
}

void TBTDLL::Paint(QPainter& painter)
{
    TGrundBT::Paint(painter);
    // Only the last suffix is cut: "A.B.DLL" is drawn as "A.B".
    DrawCaption(painter, QFileInfo(storedFilePart(m_fileName)).completeBaseName(), clBlack);
}

QString TBTDLL::GetHint() const
{
    QString hint = MiscComponent::GetHint();
    if (!m_fileName.isEmpty())
        hint += QLatin1Char('\r') + storedFilePart(m_fileName);
    return hint;
}

QStringList TBTDLL::DataFiles() const
{
    // A name of nothing but spaces counts as no file.
    if (m_fileName.trimmed().isEmpty())
        return {};
    return {m_fileName};
}

// The counts are set before the names, because nameSide() asks for one name per existing pin.
// After a failed load both counts are 0, and m_fileName still holds the name asked for.
void TBTDLL::LoadPluginDll(const QString& fileName)
{
    m_fileName = m_library.Load(fileName);
    const misc::PluginExports& e = m_library.Exports();
    SetInputCount(misc::PluginLibrary::CountOf(e.NumInputs));
    SetOutputCount(misc::PluginLibrary::CountOf(e.NumOutputs));
    NameInputs();
    NameOutputs();
}

// Asks the plug-in for the pin names of one side. When it exports both kinds of name function, the
// "C" names are set second and stay.
void TBTDLL::nameSide(bool inputs)
{
    const misc::PluginExports& e = m_library.Exports();
    const auto pascal = inputs ? e.InputName : e.OutputName;
    const auto c = inputs ? e.GetInputName : e.GetOutputName;
    const int count = inputs ? InputCount() : OutputCount();
    // Outputs are counted from the other end: of three outputs, channel 0 is Output(2) and channel
    // 2 is Output(0). cycle() turns the values round in the same way, so name and value meet on
    // one pin.
    auto pin = [&](int channel) -> TBauteilPin& {
        return inputs ? Input(channel) : Output(count - 1 - channel);
    };
    if (pascal)
        for (int i = 0; i < count; ++i) {
            pascal(i, m_pascalBuffer.data());
            // Byte 0 is the length and the text follows it. A length above 10 is cut, so a wrong
            // length byte cannot lead past the buffer.
            const int length = std::min<int>(m_pascalBuffer[0], misc::kNameLength);
            pin(i).SetName(fromCp1252(QByteArrayView(m_pascalBuffer.data() + 1, length)));
        }
    if (c)
        for (int i = 0; i < count; ++i) {
            c(i, m_cBuffer.data());
            // Ends the text inside the buffer even if the plug-in wrote no terminator; without it
            // the next line could read on past the array.
            m_cBuffer.back() = 0;
            const QByteArray text(m_cBuffer.data());
            pin(i).SetName(fromCp1252(text.left(misc::kNameLength)));
        }
}

void TBTDLL::NameInputs()
{
    // The base class goes first, so that the plug-in's names replace its names and not the other
    // way round.
    KitComponent::NameInputs();
    nameSide(true);
}

void TBTDLL::NameOutputs()
{
    KitComponent::NameOutputs();
    nameSide(false);
}

// One call of the plug-in in either or both families. With neither export the outputs are left as
// they are.
void TBTDLL::cycle(misc::PluginExports::Cycle plain, misc::PluginExports::CCycle c)
{
    if (!plain && !c)
        return;
    const int inputs = InputCount();
    const int outputs = OutputCount();
    // The levels are read once, before any call, so both families work on the same inputs even if
    // the plain call changes the outputs.
    for (int i = 0; i < inputs; ++i) {
        const Extended v = GetInputLevel(i);
        if (plain)
            misc::setExtendedAt(m_in, i, v);
        m_doubleIn[size_t(i)] = static_cast<double>(v);
    }
    misc::setExtendedAt(m_user, 100, Number());
    if (plain) {
        plain(m_in.data(), m_out.data(), m_user.data());
        for (int k = 0; k < outputs; ++k)
            SetOutputValue(outputs - 1 - k, misc::extendedAt(m_out, k));
    }
    if (c) {
        // Done after the plain call, so the "C" function sees what that one changed in the user
        // array.
        PrepareUserArrays();
        c(m_doubleIn.data(), m_doubleOut.data(), m_doubleUser.data());
        for (int k = 0; k < outputs; ++k)
            SetOutputValue(outputs - 1 - k, m_doubleOut[size_t(k)]);
        // All 101 entries go back, so after a "C" call the settings have no more than double
        // precision.
        TakeDoubleUserArray();
    }
}

void TBTDLL::PrepareUserArrays()
{
    // Written into m_user first, so that the double copy made from it carries the number too.
    misc::setExtendedAt(m_user, 100, Number());
    for (int k = 0; k < kPluginSlots; ++k)
        m_doubleUser[size_t(k)] = static_cast<double>(misc::extendedAt(m_user, k));
}

void TBTDLL::TakeDoubleUserArray()
{
    for (int k = 0; k < kPluginSlots; ++k)
        misc::setExtendedAt(m_user, k, m_doubleUser[size_t(k)]);
}

void TBTDLL::SimStart()
{
    MiscComponent::SimStart();
    cycle(m_library.Exports().SimStart, m_library.Exports().CSimStart);
}

void TBTDLL::Calculate()
{
    cycle(m_library.Exports().Calculate, m_library.Exports().CCalculate);
}

void TBTDLL::SimStop()
{
    cycle(m_library.Exports().SimStop, m_library.Exports().CSimStop);
}

void TBTDLL::WriteToStream(StreamWriter& writer)
{
    // Reading stores no older layout, and the 101 entries below are written in any case, so the
    // version has to be the current one.
    DataVersion = misc::kDataVersion;
    MiscComponent::WriteToStream(writer);
    writer.writeString(m_fileName);
    // The last entry is the component's number, which every call and every
    // reading puts there: what a dialog or a copy left in it is no setting.
    for (int k = 0; k < kPluginSlots; ++k)
        writer.writeFloat(k == kPluginSlots - 1 ? Extended(Number()) : UserValue(k));
}

void TBTDLL::ReadFromStream(StreamReader& reader, int fileVersion)
{
    MiscComponent::ReadFromStream(reader, fileVersion);
    const QString stored = reader.readString();
    // Tested before DataVersion is set to the current version below; otherwise user entries would
    // be read from streams that have none.
    const bool withUser = DataVersion >= misc::kDataVersion;
    // Starts as zeros, so older data leaves no settings from before the reading.
    misc::ExtendedArray user{};
    if (withUser)
        for (int k = 0; k < kPluginSlots; ++k)
            misc::setExtendedAt(user, k, reader.readFloat());
    m_user = user;
    DataVersion = misc::kDataVersion;
    QString path = ResolveDataFile(stored);
    // The ".so" name is resolved on its own, since it may be found in another place than the
    // ".DLL" name. If neither file exists, the first path is still handed on.
    if (!QFileInfo::exists(path) && stored.endsWith(QStringLiteral(".DLL"), Qt::CaseInsensitive)) {
        const QString so = ResolveDataFile(stored.chopped(4) + QStringLiteral(".so"));
        if (QFileInfo::exists(so))
            path = so;
    }
    LoadPluginDll(path);
    // The double copy must follow the user array just read.
    PrepareUserArrays();
}
