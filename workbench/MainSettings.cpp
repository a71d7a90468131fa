/*
 * Locates, reads and writes the ini files in the Settings folder: free functions map sections to
 * TMainOptions, the folder texts and the four history entries, and TMainSettings keeps one IniFile
 * open and calls them on it. Control runs from Open, which loads the history and the run speed,
 * through ReadOptions and ReadFolders to Close, which writes the options back and drops the file.
 * SaveHistory and Close write through that same IniFile. The speed goes its own way: reading or
 * writing it opens a separate short-lived IniFile, so it does not need Open.
 */
#include "workbench/MainSettings.h"

#include "core/FileNames.h"
#include "core/Globals.h"
#include "core/IniFile.h"

#include <QFileInfo>

using namespace MainIni;

namespace {

QString settingsFile(const QString& name)
{
    return resolveFileName(QStringLiteral("Settings/") + name, ExeFolder);
}

} // namespace

QString MainSettingsFileName()
{
    return settingsFile(QStringLiteral("QXCONF.INI"));
}

QString SpeedSettingsFileName()
{
    return settingsFile(QStringLiteral("SPEED.INI"));
}

QString HardwareLinksFileName()
{
    return settingsFile(QStringLiteral("HardwareLinks.ini"));
}

QString DefaultMacroFolder()
{
    const QString ttl = resolveFileName(QStringLiteral("MAKROS/TTL"), ExeFolder);
    // isDir is false for a missing path as well as for a plain file, so both cases fall back to
    // ExeFolder.
    if (QFileInfo(ttl).isDir())
        return withSlash(ttl);
    return ExeFolder;
}

QString StoredFolder(const QString& stored, const QString& def)
{
    // The default comes back unchanged, without withSlash, so the caller must pass one that
    // already ends in '/'.
    if (stored.isEmpty())
        return def;
    // A backslash anywhere or a colon as second character marks a Windows path: "C:\Projekte\" and
    // "C:/Projekte" are both resolved, while "/home/makros" only gets its slash. The size test
    // keeps stored[1] in range for a one-character text.
    if (stored.contains(QLatin1Char('\\')) || (stored.size() >= 2 && stored[1] == QLatin1Char(':')))
        return withSlash(resolveFileName(stored, ExeFolder));
    return withSlash(stored);
}

TMainOptions ReadOptions(const IniFile& ini, const TMainOptions& d)
{
    // Starting from a copy of d carries Macros and Projects through, which no key below touches.
    TMainOptions o = d;
    o.Raster = ini.readBool(kOptions, QStringLiteral("RASTER"), d.Raster);
    o.FPGridVisible = ini.readBool(kOptions, QStringLiteral("FPGridVisible"), d.FPGridVisible);
    o.FPGridColor = ini.readInteger(kOptions, QStringLiteral("FPGridColor"), d.FPGridColor);
    o.FPGrid = ini.readInteger(kOptions, QStringLiteral("FPGrid"), d.FPGrid);
    o.UpdateInfo = ini.readBool(kOptions, QStringLiteral("UpdateInfo"), d.UpdateInfo);
    o.TextOnly = ini.readBool(kOptions, QStringLiteral("TextOnly"), d.TextOnly);
    o.ComponentHint = ini.readBool(kOptions, QStringLiteral("COMPONENTHINT"), d.ComponentHint);
    o.Hint = ini.readBool(kOptions, QStringLiteral("HINT"), d.Hint);
    o.FPMax = ini.readBool(kOptions, QStringLiteral("FPMAX"), d.FPMax);
    // Position and size fall back key by key: with only FPW=500 stored, the width is 500 and the
    // other three values come from d.
    o.FPBounds = QRect(ini.readInteger(kOptions, QStringLiteral("FPX"), d.FPBounds.x()),
                       ini.readInteger(kOptions, QStringLiteral("FPY"), d.FPBounds.y()),
                       ini.readInteger(kOptions, QStringLiteral("FPW"), d.FPBounds.width()),
                       ini.readInteger(kOptions, QStringLiteral("FPH"), d.FPBounds.height()));
    o.Max = ini.readBool(kMainWindow, QStringLiteral("MAX"), d.Max);
    o.Bounds = QRect(ini.readInteger(kMainWindow, QStringLiteral("X"), d.Bounds.x()),
                     ini.readInteger(kMainWindow, QStringLiteral("Y"), d.Bounds.y()),
                     ini.readInteger(kMainWindow, QStringLiteral("W"), d.Bounds.width()),
                     ini.readInteger(kMainWindow, QStringLiteral("H"), d.Bounds.height()));
    return o;
}

void ReadFolders(const IniFile& ini, TMainOptions& o)
{
    // On entry the two fields hold the defaults, so the caller must fill them before the call;
    // each is then replaced by the stored folder or kept.
    o.Macros = StoredFolder(ini.readString(kDirectories, QStringLiteral("MACROS")), o.Macros);
    o.Projects = StoredFolder(ini.readString(kDirectories, QStringLiteral("PROJECTS")), o.Projects);
}

// Changes only the IniFile object; the caller must still save it. Key names have to match those in
// ReadOptions and ReadFolders, or a value falls back to its default at the next start.
void WriteOptions(IniFile& ini, const TMainOptions& o)
{
    ini.writeInteger(kOptions, QStringLiteral("FPGridColor"), o.FPGridColor);
    ini.writeBool(kOptions, QStringLiteral("FPGridVisible"), o.FPGridVisible);
    ini.writeInteger(kOptions, QStringLiteral("FPGrid"), o.FPGrid);
    ini.writeBool(kOptions, QStringLiteral("UpdateInfo"), o.UpdateInfo);
    ini.writeBool(kOptions, QStringLiteral("RASTER"), o.Raster);
    ini.writeBool(kOptions, QStringLiteral("TextOnly"), o.TextOnly);
    ini.writeBool(kOptions, QStringLiteral("HINT"), o.Hint);
    ini.writeBool(kOptions, QStringLiteral("COMPONENTHINT"), o.ComponentHint);
    ini.writeBool(kOptions, QStringLiteral("FPMAX"), o.FPMax);
    ini.writeInteger(kOptions, QStringLiteral("FPX"), o.FPBounds.x());
    ini.writeInteger(kOptions, QStringLiteral("FPY"), o.FPBounds.y());
    ini.writeInteger(kOptions, QStringLiteral("FPW"), o.FPBounds.width());
    ini.writeInteger(kOptions, QStringLiteral("FPH"), o.FPBounds.height());
    ini.writeBool(kMainWindow, QStringLiteral("MAX"), o.Max);
    ini.writeInteger(kMainWindow, QStringLiteral("X"), o.Bounds.x());
    ini.writeInteger(kMainWindow, QStringLiteral("Y"), o.Bounds.y());
    ini.writeInteger(kMainWindow, QStringLiteral("W"), o.Bounds.width());
    ini.writeInteger(kMainWindow, QStringLiteral("H"), o.Bounds.height());
    ini.writeString(kDirectories, QStringLiteral("MACROS"), o.Macros);
    ini.writeString(kDirectories, QStringLiteral("PROJECTS"), o.Projects);
}

QStringList ReadHistory(const IniFile& ini)
{
    QStringList h;
    for (int i = 1; i <= 4; ++i)
        h << ini.readString(kHistory, QStringLiteral("D%1").arg(i));
    return h;
}

void WriteHistory(IniFile& ini, const QStringList& history)
{
    // Keys count from 1 and the list from 0. value() gives an empty text past the end, so a list
    // of two entries blanks D3 and D4 instead of leaving old names there.
    for (int i = 1; i <= 4; ++i)
        ini.writeString(kHistory, QStringLiteral("D%1").arg(i), history.value(i - 1));
}

bool ReadFastMode()
{
    const IniFile ini(SpeedSettingsFileName(), IniPlace::ProgramWritten);
    return ini.readBool(QStringLiteral("Speed"), QStringLiteral("Fast"), true);
}

bool WriteFastMode(bool fast, QString* error)
{
    IniFile ini(SpeedSettingsFileName(), IniPlace::ProgramWritten);
    ini.writeBool(QStringLiteral("Speed"), QStringLiteral("Fast"), fast);
    return ini.save(error);
}

// ---------------------------------------------------------------- TRecentProjects

void TRecentProjects::Read(const IniFile& ini)
{
    m_names = ReadHistory(ini);
}

void TRecentProjects::Write(IniFile& ini) const
{
    WriteHistory(ini, m_names);
}

bool TRecentProjects::Add(const QString& fileName)
{
    if (!fileName.toLower().endsWith(QLatin1String(".prj")))
        return false;
    // A name already listed keeps its place; it does not move to the front.
    for (const QString& h : std::as_const(m_names))
        if (h.compare(fileName, Qt::CaseInsensitive) == 0)
            return false;
    // After Read the list holds four entries, empty ones included, so adding b.prj to (a.prj, "",
    // "", "") makes five and the last is cut, leaving (b.prj, a.prj, "", "").
    m_names.prepend(fileName);
    while (m_names.size() > kCount)
        m_names.removeLast();
    return true;
}

// ---------------------------------------------------------------- TMainSettings

TMainSettings::TMainSettings() = default;
// Defined here, where IniFile is a complete type; the header only declares it, and unique_ptr
// needs the full type to delete the file.
TMainSettings::~TMainSettings() = default;

void TMainSettings::Open()
{
    m_file = std::make_unique<IniFile>(MainSettingsFileName(), IniPlace::ProgramWritten);
    m_history.Read(*m_file);
    m_fast = ReadFastMode();
    m_libraryFolder = ExeFolder + QStringLiteral("QXE_BIBO/");
}

bool TMainSettings::Close(const TMainOptions* options, QString* error)
{
    bool saved = true;
    // Without options nothing is written or saved and the result stays true; the same holds for a
    // second Close.
    if (m_file && options) {
        m_options = *options;
        WriteOptions(*m_file, m_options);
        saved = m_file->save(error, true);
    }
    // The file is released even when saving failed, so Close cannot be repeated to try again.
    m_file.reset();
    return saved;
}

void TMainSettings::ReadOptions(const QRect& windowBounds)
{
    if (!m_file)
        return;
    // The options held so far are the fallback, except for the bounds, which come from the window.
    TMainOptions d = m_options;
    d.Bounds = windowBounds;
    m_options = ::ReadOptions(*m_file, d);
}

void TMainSettings::ReadFolders(const QString& projects)
{
    // The defaults go in first because the free function uses them for missing keys; without an
    // open file they simply stay.
    m_options.Macros = DefaultMacroFolder();
    m_options.Projects = projects;
    if (m_file)
        ::ReadFolders(*m_file, m_options);
}

bool TMainSettings::SaveHistory(QString* error)
{
    // With no file open this counts as success, and the list lives on in memory only.
    if (!m_file)
        return true;
    m_history.Write(*m_file);
    return m_file->save(error);
}

bool TMainSettings::SetFastMode(bool fast, QString* error)
{
    // Set before writing, so the chosen speed holds for this session even when the file cannot be
    // written.
    m_fast = fast;
    return WriteFastMode(fast, error);
}
