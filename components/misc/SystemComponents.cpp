/*
 * Puts the clock's time and date on output pins, and plays a sound, starts a program or ends the
 * run when an input falls. The three triggered components share one scheme: Calculate passes input
 * 0 and m_last to fell() and acts on the edge alone. SimStart clears m_last, so an input that is
 * low from the first step triggers nothing until it has been high. Sound and program start report
 * a failure once per run, through m_reported, and try again at later edges.
 */
#include "components/misc/SystemComponents.h"

#include "core/Clock.h"
#include "core/ComponentServices.h"
#include "core/DateTime.h"
#include "core/ForeignFloat.h"
#include "core/Globals.h"
#include "core/Helpers.h"
#include "core/PostedMessage.h"
#include "core/Stream.h"
#include "core/PanelWindow.h"
#include "core/RunHold.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>
#include <QWidget>

namespace {

// Appends the bare file name on a second hint line: "snd/horn.wav" adds "horn.wav". An empty path,
// or one ending in a slash, has no name and leaves the hint as it is.
QString withFileName(const QString& hint, const QString& file)
{
    const QString name = QFileInfo(file).fileName();
    return name.isEmpty() ? hint : hint + QLatin1Char('\r') + name;
}

// A falling edge of a level against the level of the step before; the
// level is then remembered.
bool fell(bool& last, bool now)
{
    // The old level has to be read before it is overwritten. Starting from false, the levels high,
    // low, low return false, true, false, so a lasting low counts once.
    const bool edge = last && !now;
    last = now;
    return edge;
}

} // namespace

// ---------------------------------------------------------------- label

LabelledMiscComponent::LabelledMiscComponent(const misc::Texts& typeName, const char* label, int height, int left,
                                             int above)
    : MiscComponent(typeName, label), m_height(height), m_left(left), m_above(above)
{
}

// Both offsets are subtracted, so larger values move the label left and up: 40, 10, 34 for the
// program start means height 40, 10 left of the centre and 34 above it.
void LabelledMiscComponent::Paint(QPainter& painter)
{
    TGrundBT::Paint(painter);
    // The offset gives the label's left edge, as for the family's other
    // labels placed off the centre.
    DrawGlyphText(painter, QString::fromLatin1(BodyLabel()), m_height, CentreX() - m_left, CentreY() - m_above,
                  clBlack);
}

// ---------------------------------------------------------------- time, date

TBTSysTime::TBTSysTime()
    : ClockOutputsComponent(misc::Texts{"Systemzeit", "System time", "Heure système"}, "T", 80, 22, 38)
{
    SetPins({}, {QStringLiteral("ms"), QStringLiteral("S"), QStringLiteral("M"), QStringLiteral("H"),
                 QStringLiteral("$")});
    SetTypePrefix(QStringLiteral("TM"));
    HelpContext = 18220;
}

void ClockOutputsComponent::ImposePinCounts()
{
    // Older projects have no text output and keep four.
    const int stored = OutputCount();
    // The count is taken before this call because the base may change it. With four outputs
    // restored, Calculate returns before it touches output 4.
    KitComponent::ImposePinCounts();
    if (stored == 4)
        SetOutputCountKeepingFlags(4);
}

void TBTSysTime::SimStart()
{
    // Seconds of the day run from 0 to 86399, so -1 matches none and the first step of a run
    // writes the text, even at midnight.
    m_shownSecond = -1;
}

void TBTSysTime::Calculate()
{
    // The clock is read once, so all outputs of a step belong to the same instant.
    const QTime t = Clock::instance().now().time();
    SetOutputValue(0, t.msec());
    SetOutputValue(1, t.second());
    SetOutputValue(2, t.minute());
    SetOutputValue(3, t.hour());
    if (OutputCount() < 5)
        return;
    // The time text is built again only when the whole second changes: 01:01:01.200 and
    // 01:01:01.900 both give 3661, and the second of them leaves output 4 alone.
    const int second = t.msecsSinceStartOfDay() / 1000;
    if (second != m_shownSecond) {
        m_shownSecond = second;
        SetOutputString(4, DesktopTimeText(t));
    }
}

QString TBTSysTime::GetHint() const
{
    return MiscComponent::GetHint() + QLatin1Char('\r') +
           DesktopTimeText(Clock::instance().now().time());
}

TBTSysDate::TBTSysDate()
    : ClockOutputsComponent(misc::Texts{"Systemdatum", "System date", "Date système"}, "D", 80, 22, 38)
{
    SetPins({}, {QStringLiteral("DOW"), QStringLiteral("D"), QStringLiteral("M"), QStringLiteral("Y"),
                 QStringLiteral("$")});
    SetTypePrefix(QStringLiteral("DT"));
    HelpContext = 18225;
}

void TBTSysDate::SimStart()
{
    // A null date differs from any valid date, so the first step of a run writes the text.
    m_shownDay = QDate();
}

// The weekday is shifted by d % 7 + 1: Sunday 7 becomes 1, Monday 1 becomes 2, Saturday 6 becomes
// 7. The text on output 4 is renewed when the date differs from m_shownDay, and is skipped for
// components that kept four outputs.
void TBTSysDate::Calculate()
{
    const QDate d = Clock::instance().now().date();
    // Qt counts Monday 1 .. Sunday 7; the outputs count Sunday 1 .. Saturday 7.
    SetOutputValue(0, d.dayOfWeek() % 7 + 1);
    SetOutputValue(1, d.day());
    SetOutputValue(2, d.month());
    SetOutputValue(3, d.year());
    if (OutputCount() < 5)
        return;
    if (d != m_shownDay) {
        m_shownDay = d;
        SetOutputString(4, DesktopDateText(d));
    }
}

QString TBTSysDate::GetHint() const
{
    return MiscComponent::GetHint() + QLatin1Char('\r') +
           DesktopDateText(Clock::instance().now().date());
}

// ---------------------------------------------------------------- sound

TBTSound::TBTSound()
    : LabelledMiscComponent(misc::Texts{"Soundmodul", "Sound module", "Module sonore"}, "", 38, 0, 24)
{
    SetPins({QStringLiteral("|E")}, {});
    SetTypePrefix(QStringLiteral("SND"));
    HasDialog = true;
    HelpContext = 18550;
}

// Two line strokes around a point 14 above the centre: a closed box 10 wide and 20 high, then the
// horn, which widens to 40 on the right. The horn needs no closing line, as the box's right edge
// already joins its ends.
void DrawLoudspeaker(const KitComponent& c, QPainter& painter)
{
    const int x = c.CentreX();
    const int y = c.CentreY();
    c.DrawGlyphLines(painter, {{x - 10, y - 24}, {x, y - 24}, {x, y - 4}, {x - 10, y - 4}, {x - 10, y - 24}}, clBlack);
    c.DrawGlyphLines(painter, {{x, y - 24}, {x + 10, y - 34}, {x + 10, y + 6}, {x, y - 4}}, clBlack);
}

void TBTSound::Paint(QPainter& painter)
{
    TGrundBT::Paint(painter);
    DrawLoudspeaker(*this, painter);
}

void TBTSound::SimStart()
{
    m_last = false;
    // The run plays this copy, so a file name changed during the run takes effect at the next
    // start.
    m_playing = m_fileName;
    m_reported = false;
}

void TBTSound::Calculate()
{
    if (!fell(m_last, GetInputBool(0)))
        return;
    // PlayFile answers with the reason for a failure; an empty text means success.
    const QString why = foreignFloat([this] { return Sound().PlayFile(m_playing); });
    if (why.isEmpty() || m_reported)
        return;
    // One flag covers both messages below, so a pulsing input cannot pile up message boxes.
    m_reported = true;
    if (m_playing.trimmed().isEmpty()) {
        showMessageLater(Lang3("%1: es ist keine Datei gewählt, nichts kann abgespielt werden.",
                               "%1: no file is chosen, nothing can be played.",
                               "%1 : aucun fichier n'est choisi, rien ne peut être joué.")
                             .arg(GetName()),
                         Msg::Icon::Warning);
        return;
    }
    showMessageLater(Lang3("%1: die Datei \"%2\" kann nicht abgespielt werden: %3.",
                      "%1: the file \"%2\" cannot be played: %3.",
                      "%1 : le fichier « %2 » ne peut pas être joué : %3.")
                    .arg(GetName(), QDir::toNativeSeparators(m_playing), why),
                Msg::Icon::Warning);
}

QString TBTSound::GetHint() const
{
    return withFileName(MiscComponent::GetHint(), m_fileName);
}

QStringList TBTSound::DataFiles() const
{
    if (m_fileName.trimmed().isEmpty())
        return {};
    return {m_fileName};
}

void TBTSound::WriteToStream(StreamWriter& writer)
{
    MiscComponent::WriteToStream(writer);
    writer.writeShortString(m_fileName, 255);
}

void TBTSound::ReadFromStream(StreamReader& reader, int fileVersion)
{
    MiscComponent::ReadFromStream(reader, fileVersion);
    SetFileName(ResolveDataFile(reader.readShortString(255)));
}

// ---------------------------------------------------------------- program start

TBTEXE::TBTEXE() : LabelledMiscComponent(misc::Texts{"Programm starten", "Execute", "Exécuter"}, "X", 40, 10, 34)
{
    SetPins({QStringLiteral("|E")}, {});
    SetTypePrefix(QStringLiteral("EXE"));
    HasDialog = true;
    HelpContext = 18555;
    DataVersion = 6;
}

void TBTEXE::SimStart()
{
    m_last = false;
    m_reported = false;
}

void TBTEXE::Calculate()
{
    if (!fell(m_last, GetInputBool(0)))
        return;
    if (!foreignFloat([this] { return Execute(); }) && !m_reported) {
        m_reported = true;
        showMessageLater(Lang3("%1: \"%2\" kann nicht gestartet oder geöffnet werden.",
                          "%1: \"%2\" cannot be started or opened.",
                          "%1 : « %2 » ne peut être ni démarré ni ouvert.")
                        .arg(GetName(), QDir::toNativeSeparators(File)),
                    Msg::Icon::Warning);
    }
}

// Returns the program to start, or an empty text, which tells Execute to try the name as a
// document, folder or address. An existing file without execute permission and an existing folder
// both give the empty text at once, so the PATH lookup is left to names that do not exist as
// given.
QString TBTEXE::ProgramPath(const QString& file)
{
    const QFileInfo info(file);
    if (info.isFile())
        return info.isExecutable() ? file : QString();
    if (info.exists())
        return {};
    // A name without a folder is looked up on PATH, as a desktop does; so is
    // one that reading a project placed in the Data folder, where it is not.
    if (!file.contains(QLatin1Char('/')) && !file.contains(QLatin1Char('\\')))
        return QStandardPaths::findExecutable(file);
    if (QDir(info.absolutePath()) == QDir(ExeFolder + QStringLiteral("Data")))
        return QStandardPaths::findExecutable(info.fileName());
    return {};
}

// False means a failure that Calculate reports. An empty File, a Mode outside 0..2 and an unknown
// verb return true, so they do nothing and stay silent.
bool TBTEXE::Execute() const
{
    if (Mode < 0 || Mode > 2 || File.isEmpty())
        return true;
    const QString verb = Action.trimmed().toUpper();
    const QFileInfo info(File);
    if (verb.isEmpty() || verb == QLatin1String("OPEN")) {
        const QString program = ProgramPath(File);
        if (!program.isEmpty())
            return Processes().StartDetached(program, QProcess::splitCommand(Parameters));
        // A document or folder that exists, or an address ("https://...").
        const QUrl url(File);
        // A drive letter parses as a scheme of one character, as in "C:/a.txt", so a scheme needs
        // at least two to count as an address.
        const bool isAddress = url.isValid() && url.scheme().size() > 1;
        // A path that neither exists nor is an address yields false without the desktop being
        // asked.
        return (info.exists() || isAddress) && Processes().OpenWithDesktop(File);
    }
    // A folder is opened itself; for a file, the folder holding it is opened.
    if (verb == QLatin1String("EXPLORE"))
        return Processes().OpenWithDesktop(info.isDir() ? File : info.absolutePath());
    if (verb == QLatin1String("PRINT")) {
        // Printing goes through the lp command; where it is not installed, the result is false and
        // the user gets the message.
        const QString lp = QStandardPaths::findExecutable(QStringLiteral("lp"));
        return !lp.isEmpty() && Processes().StartDetached(lp, {File});
    }
    // A verb nobody serves starts nothing, as the shell does.
    return true;
}

QString TBTEXE::GetHint() const
{
    return withFileName(MiscComponent::GetHint(), File);
}

// The order of these fields must match ReadFromStream, which takes them back one by one for
// version 6.
void TBTEXE::WriteToStream(StreamWriter& writer)
{
    MiscComponent::WriteToStream(writer);
    writer.writeString(File);
    writer.writeString(Parameters);
    writer.writeInteger(Mode);
    writer.writeString(Action);
}

void TBTEXE::ReadFromStream(StreamReader& reader, int fileVersion)
{
    MiscComponent::ReadFromStream(reader, fileVersion);
    // Version 5 has the separate fields but no Action; older data holds a single text.
    if (DataVersion >= 5) {
        File = reader.readString();
        Parameters = reader.readString();
        Mode = reader.readInteger();
        Action = DataVersion >= 6 ? reader.readString() : QString();
    } else {
        // One text: the program in double quotes, a blank, the parameters.
        const QString line = reader.readString();
        const qsizetype open = line.indexOf(QLatin1Char('"'));
        const qsizetype close = line.lastIndexOf(QLatin1Char('"'));
        // For "C:\a.exe" /x the quotes stand at 0 and 9: File takes the 8 characters between them,
        // and Parameters starts at 11, past the quote and the blank. Without a pair of quotes the
        // whole text is the file.
        if (open >= 0 && close > open) {
            File = line.mid(open + 1, close - open - 1);
            Parameters = line.mid(close + 2);
        } else {
            File = line;
            Parameters.clear();
        }
        // Mode 2 lies in the range Execute accepts, and an empty Action acts as "open", so
        // components from old data still start their program.
        Mode = 2;
        Action.clear();
    }
    File = ResolveDataFile(File);
    // The fields now fit the layout that WriteToStream writes, so the version is raised to match.
    DataVersion = 6;
}

// ---------------------------------------------------------------- stop

TBTStop::TBTStop() : LabelledMiscComponent(misc::Texts{"Simulation\rStop", "Simulation\rStop", "Simulation\rStop"}, "STOP", 35, 40, 34)
{
    SetPins({QStringLiteral("|Stp")}, {});
    SetTypePrefix(QStringLiteral("Stp"));
    HelpContext = 18570;
}

void TBTStop::SimStart()
{
    m_last = false;
}

void TBTStop::Calculate()
{
    // fell() stands first so that the level is remembered even when there is no front panel
    // window.
    if (!fell(m_last, GetInputBool(0)) || !FrontPanelWindow())
        return;
    // The stop sequence frees the boards being stepped, so it never runs
    // inside the step: stepping ends with this step, and the event loop
    // asks the front panel window to end the run.
    HoldRunSteps();
    // The queued function captures nothing of this component, which may already be freed when it
    // runs.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [] {
            // Window and run state are looked up again, since either may have gone in the
            // meantime; a second queued stop then finds the run ended and does nothing.
            TFrontPanelWindow* panel = FrontPanelWindow();
            if (!panel || !SimulationRunning)
                return;
            // In run-time mode the run ends by closing the window, otherwise through the OnEscape
            // handler if one is set.
            if (RunTimeMode)
                panel->Window()->close();
            else if (panel->OnEscape)
                panel->OnEscape();
        },
        Qt::QueuedConnection);
}
