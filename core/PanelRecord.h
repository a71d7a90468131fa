#pragma once
// The front panel window's record in the project stream: its bounds,
// title, pages, tool-bar options and print settings. It follows the root
// design's decorations block in every project and macro file.
//
// The front panel window fills it from itself before a save and applies it
// after a load; until that window exists the main window keeps the record
// it read, so a file keeps its panel settings through a load and a save.

#include "core/Colors.h"
#include "core/PrintSettings.h"

#include <QPoint>
#include <QString>
#include <QStringList>

class StreamReader;
class StreamWriter;

inline constexpr int kPanelTitleLength = 50;

// Where the panel window of a new project and of the shipped examples opens
// (the top-left corner of the window's frame): right of the main window's
// library strip and below its tool bar as the main window first opens,
// maximised, with room for a window manager's title bar of up to 40 pixels
// above its client area. The panel then covers neither the menu bar, the
// tool bar, the library strip's header nor the run buttons beside it.
inline constexpr QPoint kPanelWindowPlace{270, 110};

struct TPanelWindowRecord {
    // Window bounds, stored as raw signed 16-bit values.
    int Left = 10;
    int Top = 10;
    int Width = 600;
    int Height = 400;
    // At most 50 characters are stored.
    QString Titel;
    // Tab texts; the record always holds at least one page.
    QStringList Pages;
    int SelectedPage = 0;
    // Run-mode tool bar options.
    bool DlgBtn = true;
    bool OpenBtn = true;
    bool SaveBtn = true;
    bool HelpBtn = false;
    bool ToolTitel = false;
    bool Skalierbar = false;
    bool AutoSave = true;
    QString HelpFile;
    bool ShowHint = true;
    bool HintBtn = false;
    bool PrintBtn = false;
    bool CopyBtn = false;
    QString IconFile;
    bool HWBtn = false;
    TColor PanelColour = clBtnFace;
    bool InternalBtn = false;
    TPrintSettings Print;
    int ToolbarMode = 1;

    bool operator==(const TPanelWindowRecord&) const = default;

    // The record of a new project: the window at kPanelWindowPlace, the
    // panel titled "Frontplatte", "Front panel" or "Panneau de contrôle" by
    // Language, one page of that
    // name followed by " 1", run-time settings dialog, open, save, print and
    // copy buttons and automatic save on, the tool bar always shown (mode
    // 0), printed at its own size (zoom position 100) in colour.
    static TPanelWindowRecord ForNewProject();

    // Every field; the title cut to 50 characters.
    void Write(StreamWriter& writer) const;
    // The fields the file's version holds (the pages and options from
    // version 3, the print block and tool-bar mode from 40); older files
    // get the defaults of their time. A damaged record raises StreamError
    // and leaves this record unchanged.
    void Read(StreamReader& reader, int fileVersion);
};

// "Frontplatte ", "Front panel " or "Panneau de contrôle " by Language,
// followed by the page number (1-based).
QString PanelPageName(int number);
