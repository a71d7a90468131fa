/*
 * Derives the pin layout from the number of address bits and, on loading, works that number back
 * from the stored pin count. Contents and file settings are streamed by separate methods. At run
 * start the named hex file can replace the contents, and a failed load leaves them alone. The
 * editor works on a copy held in a request, which reaches the component only on OK.
 */
#include "components/digital/MemoryBase.h"

#include "components/digital/FormsSeam.h"
#include "components/digital/HexFile.h"
#include "core/FileNames.h"
#include "core/Globals.h"
#include "core/Messages.h"
#include "core/PropertyDlg.h"
#include "core/Stream.h"

#include <algorithm>

namespace {

using digital::BitNames;
using digital::BitOrder;

constexpr int kWriteInputs = 9;  // Di0 .. Di7, |R/W

} // namespace

MemoryComponent::MemoryComponent(const char* name, int helpContext, int addressBits, bool writable)
    : CaptionedComponent(kit::Texts{name, name, name}, kit::Texts{name, name, name}), m_writable(writable)
{
    layOut(addressBits, false);
    SetTypePrefix(QString::fromLatin1(name));
    HasDialog = true;
    HelpContext = helpContext;
}

void MemoryComponent::SetAddressBits(int bits)
{
    layOut(bits, false);
}

void MemoryComponent::layOut(int bits, bool keepFlags)
{
    // Clamped first, because the pin names below are built from the result. With 10 bits a
    // writable memory gets 10 + 8 + 1 = 19 inputs, a read-only one 10.
    m_addressBits = kit::ClampCount(bits, kMinAddressBits, kMaxAddressBits);
    QStringList inputs = BitNames(QStringLiteral("A"), m_addressBits, BitOrder::LowestFirst);
    if (m_writable)
        inputs << BitNames(QStringLiteral("Di"), 8, BitOrder::LowestFirst) << QStringLiteral("|R/W");
    SetLayout(inputs, BitNames(QStringLiteral("D"), 8, BitOrder::HighestFirst), keepFlags);
}

void MemoryComponent::ImposePinCounts()
{
    // The reverse of layOut's sum: 19 inputs on a writable memory, less the 9 write inputs, give
    // 10 address bits.
    layOut(InputCount() - (m_writable ? kWriteInputs : 0), true);
}

void MemoryComponent::ReadComponentPart(StreamReader& reader, int fileVersion)
{
    TGrundBT::ReadFromStream(reader, fileVersion);
    // Tested before ImposePinCounts, whose clamp would silently turn a bad count into a valid one.
    const int bits = InputCount() - (m_writable ? kWriteInputs : 0);
    if (bits < kMinAddressBits || bits > kMaxAddressBits)
        reader.fail(StreamError::Kind::BadValue, Lang3("%1 Eingänge", "%1 inputs", "%1 entrées").arg(InputCount()));
    ImposePinCounts();
}

void MemoryComponent::WriteMemory(StreamWriter& writer) const
{
    // Raw bytes without a length: ReadMemory must run with the same address bits already set, or
    // it takes the wrong number of bytes.
    writer.writeRaw(m_memory.data(), Size());
}

void MemoryComponent::ReadMemory(StreamReader& reader)
{
    reader.readRaw(m_memory.data(), Size());
}

void MemoryComponent::WriteFileSettings(StreamWriter& writer) const
{
    writer.writeBoolean(AutoLoad);
    writer.writeString(FileName);
}

void MemoryComponent::ReadFileSettings(StreamReader& reader)
{
    AutoLoad = reader.readBoolean();
    FileName = reader.readString();
}

void MemoryComponent::PrepareRun(TRunContext& run)
{
    CaptionedComponent::PrepareRun(run);
    // Cleared here and not in SimStart, so further SimStart calls without a new PrepareRun do not
    // repeat the warning.
    m_loadWarned = false;
}

void MemoryComponent::SimStart()
{
    m_lastOutput.Forget();
    // A run set up again after a change of settings keeps what it made in
    // the memory (bytes the circuit stored, bytes typed in the hex editor):
    // the file loads again only when the change names another file or
    // turned the automatic load on.
    if (SimResuming() && (!AutoLoad || (m_loadedAutoLoad && m_loadedFile == FileName)))
        return;
    // Noted even when nothing loads: a run started with AutoLoad off stores false, so switching it
    // on before a resume loads the file even under an unchanged name.
    m_loadedAutoLoad = AutoLoad;
    m_loadedFile = FileName;
    if (AutoLoad)
        autoLoad();
}

void MemoryComponent::autoLoad()
{
    QString refusal;
    QString unreadable;
    // The result is tested for presence, not for its value: an empty file gives a count of 0,
    // zeroes the memory and raises no warning. After a first failure the load is still tried, but
    // fails quietly.
    if (hexfile::LoadHexFile(FileName, m_memory.data(), Size(), &refusal, &unreadable) || m_loadWarned)
        return;
    m_loadWarned = true;
    const QString file = FileName.isEmpty() ? QStringLiteral("-") : FileName;
    if (!refusal.isEmpty()) {
        showMessage(Lang3("%1: die Datei \"%2\" ist keine lesbare Intel-HEX-Datei (%3). Der Speicher behält seinen "
                          "Inhalt.",
                          "%1: the file \"%2\" is no readable Intel HEX file (%3). The memory keeps its contents.",
                          "%1 : le fichier « %2 » n'est pas un fichier Intel HEX lisible (%3). La mémoire garde son "
                          "contenu.")
                        .arg(GetName(), file, refusal),
                    Msg::Icon::Warning);
        return;
    }
    // An empty name has no cause to give.
    const QString cause = unreadable.isEmpty() ? QString() : QStringLiteral(": ") + unreadable;
    showMessage(Lang3("%1: die Datei \"%2\" kann nicht gelesen werden%3. Der Speicher behält seinen Inhalt.",
                      "%1: the file \"%2\" cannot be read%3. The memory keeps its contents.",
                      "%1 : le fichier « %2 » ne peut pas être lu%3. La mémoire garde son contenu.")
                    .arg(GetName(), file, cause),
                Msg::Icon::Warning);
}

QString MemoryComponent::GetHint() const
{
    QString hint = CaptionedComponent::GetHint() + QLatin1Char('\r') + QString::number(Size()) +
                   QStringLiteral(" Bytes");
    if (AutoLoad && !FileName.isEmpty())
        hint += QLatin1Char('\r') + storedFilePart(FileName);
    return hint;
}

QStringList MemoryComponent::DataFiles() const
{
    if (AutoLoad && !FileName.isEmpty())
        return {FileName};
    return {};
}

int MemoryComponent::EditProperties()
{
    DigitalFormsPresenter* presenter = DigitalFormsPresenter::Installed();
    if (!presenter)
        return mrCancel;
    MemoryEditRequest request;
    request.Caption = GetName();
    request.HelpContext = HelpContext;
    request.AddressBits = m_addressBits;
    request.SizeEditable = !SimulationRunning && !RunTimeMode;
    request.RuntimeEditVisible = request.SizeEditable;
    request.AutoLoad = AutoLoad;
    request.FileName = FileName;
    request.DisplayMode = DisplayMode;
    request.RuntimeEdit = RunTimeAdjustable;
    // Copies all of m_memory, not just Size() bytes, so a larger size chosen in the editor shows
    // what lies behind the present end. The request's buffer must be at least as long.
    std::copy(m_memory.begin(), m_memory.end(), request.Bytes.begin());
    if (presenter->EditMemory(request) != mrOk)
        return mrCancel;

    RunTimeAdjustable = request.RuntimeEdit;
    const int bits = kit::ClampCount(request.AddressBits, kMinAddressBits, kMaxAddressBits);
    if (bits != m_addressBits)
        SetAddressBits(bits);
    AutoLoad = request.AutoLoad;
    FileName = request.FileName;
    // Size() is read after SetAddressBits, so the new size counts: going from 10 to 12 bits takes
    // over 4096 bytes instead of 1024. Bytes behind the new end stay as they were.
    const std::size_t n = std::min(std::size_t(Size()), request.Bytes.size());
    std::copy_n(request.Bytes.begin(), n, m_memory.begin());
    DisplayMode = kit::ClampCount(request.DisplayMode, 0, 2);
    return mrOk;
}
