#pragma once
// Components that reach the computer around the circuit: the system clock
// and calendar on outputs, a wave file played, a program started or a
// document opened, and the run ended from the circuit.
//
// The edge-triggered ones act on a falling edge of their input, detected
// against the level of the step before; the first step's "last level" is
// low, so an input that starts low (or an open input, which reads high)
// never acts by itself.

#include "components/misc/MiscBase.h"

#include <QDate>
#include <QString>

// A misc component whose body carries one label of its own height, its
// left edge `left` units left of the centre and its top `above` units above
// it.
class LabelledMiscComponent : public MiscComponent {
public:
    void Paint(QPainter& painter) override;

protected:
    LabelledMiscComponent(const misc::Texts& typeName, const char* label, int height, int left, int above);

private:
    int m_height;
    int m_left;
    int m_above;
};

// Four number outputs and the text output "$"; projects stored with four
// outputs keep four.
class ClockOutputsComponent : public LabelledMiscComponent {
public:
    bool AllowsPinCounts(int inputs, int outputs) const override
    {
        return LabelledMiscComponent::AllowsPinCounts(inputs, outputs == 4 ? 5 : outputs);
    }

protected:
    using LabelledMiscComponent::LabelledMiscComponent;
    void ImposePinCounts() override;
};

// "ms", "S", "M", "H" := the time of day; "$" (only with five outputs;
// projects with four keep four) := it in the desktop's long time format
// (DesktopTimeText), formatted only when the second changed.
class TBTSysTime : public ClockOutputsComponent {
    QX_CLASS(TBTSysTime)

public:
    TBTSysTime();
    void Calculate() override;
    void SimStart() override;
    QString GetHint() const override;

private:
    int m_shownSecond = -1;  // second of the day the text shows
};

// "DOW" (1 Sunday .. 7 Saturday), "D", "M", "Y" := the date; "$" (only
// with five outputs) := it in the desktop's short date format
// (DesktopDateText), formatted only when the day changed.
class TBTSysDate : public ClockOutputsComponent {
    QX_CLASS(TBTSysDate)

public:
    TBTSysDate();
    void Calculate() override;
    void SimStart() override;
    QString GetHint() const override;

private:
    QDate m_shownDay;
};

// The loudspeaker drawn on the sound and audio input bodies.
void DrawLoudspeaker(const KitComponent& c, QPainter& painter);

// Plays its wave file on a falling edge of "|E". A file that cannot be
// played gives the player's warning sound and is reported once per run,
// with the reason. The name is kept as a short string of up to 255
// characters.
class TBTSound : public LabelledMiscComponent {
    QX_CLASS(TBTSound)

public:
    TBTSound();
    void Paint(QPainter& painter) override;
    void Calculate() override;
    void SimStart() override;
    QString GetHint() const override;
    int EditProperties() override;
    void WriteToStream(StreamWriter& writer) override;
    void ReadFromStream(StreamReader& reader, int fileVersion) override;
    QStringList DataFiles() const override;

    const QString& FileName() const { return m_fileName; }
    void SetFileName(const QString& name) { m_fileName = name.left(255); }

private:
    QString m_fileName;
    QString m_playing;  // the name taken at the run's start
    bool m_last = false;
    bool m_reported = false;
};

// On a falling edge of "|E": the program File started detached with
// Parameters split into arguments as a command line splits them (never
// through a shell); a program named without a folder is looked up on PATH.
// The action "OPEN" or none opens any other existing File with the
// desktop's program for it, "EXPLORE" opens its folder, "PRINT" prints it
// through lp. The window mode (0 normal, 1 minimised, 2 maximised) is kept
// for the file; the desktop decides how a window shows. Another mode value
// starts nothing. What cannot be found, started or opened is reported
// once per run.
class TBTEXE : public LabelledMiscComponent {
    QX_CLASS(TBTEXE)

public:
    TBTEXE();
    void Calculate() override;
    void SimStart() override;
    QString GetHint() const override;
    int EditProperties() override;
    void WriteToStream(StreamWriter& writer) override;
    void ReadFromStream(StreamReader& reader, int fileVersion) override;

    QString File;
    QString Parameters;
    QString Action;
    int Mode = 0;

    // Does what a falling edge does, now; false when nothing could be
    // started or opened.
    bool Execute() const;
    // The program a file names: the file itself when it is an executable
    // file, a name without a folder found on PATH (also after reading a
    // project turned it into a path in the Data folder that does not
    // exist); empty when it names no program.
    static QString ProgramPath(const QString& file);

private:
    bool m_last = false;
    bool m_reported = false;
};

// On a falling edge of "|Stp" the run ends after the step in progress: in
// the workbench as Esc in the front panel ends it, in a compiled program
// the program ends. Without a front panel window nothing happens.
class TBTStop : public LabelledMiscComponent {
    QX_CLASS(TBTStop)

public:
    TBTStop();
    void Calculate() override;
    void SimStart() override;

private:
    bool m_last = false;
};
