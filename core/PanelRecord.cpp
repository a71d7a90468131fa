/*
 * Builds, writes and reads the front panel window's settings as one record in the project stream.
 * Write and Read must go through the fields in the same order, because the values are read back
 * purely by their sequence. Read also accepts older layouts, chosen by file version, and replaces
 * the record only after everything was read.
 */
#include "core/PanelRecord.h"

#include "core/Globals.h"
#include "core/Stream.h"

QString PanelPageName(int number)
{
    return Lang3("Frontplatte ", "Front panel ", "Panneau de contrôle ") + QString::number(number);
}

TPanelWindowRecord TPanelWindowRecord::ForNewProject()
{
    // Fields not set below keep their member initialisers, such as the size of 600 by 400.
    TPanelWindowRecord r;
    r.Left = kPanelWindowPlace.x();
    r.Top = kPanelWindowPlace.y();
    r.Titel = Lang3("Frontplatte", "Front panel", "Panneau de contrôle");
    r.Pages = {PanelPageName(1)};
    // The window's start values: print and copy buttons on, the tool bar
    // always shown, the panel printed at its own size in colour.
    r.PrintBtn = true;
    r.CopyBtn = true;
    r.ToolbarMode = 0;
    r.Print.ZoomPosition = 100;
    r.Print.Scale = 1.0L;
    r.Print.BlackWhite = false;
    return r;
}

void TPanelWindowRecord::Write(StreamWriter& w) const
{
    w.writeRawInt16(std::int16_t(Left));
    w.writeRawInt16(std::int16_t(Top));
    w.writeRawInt16(std::int16_t(Width));
    w.writeRawInt16(std::int16_t(Height));
    w.writeShortString(Titel, kPanelTitleLength);
    w.writeInteger(int(Pages.size()));
    for (const QString& page : Pages)
        w.writeString(page);
    w.writeInteger(SelectedPage);
    // The order in this list is the storage order; Read's list of pointers has to match it entry
    // by entry.
    for (bool b : {DlgBtn, OpenBtn, SaveBtn, HelpBtn, ToolTitel, Skalierbar, AutoSave})
        w.writeBoolean(b);
    w.writeString(HelpFile);
    for (bool b : {ShowHint, HintBtn, PrintBtn, CopyBtn})
        w.writeBoolean(b);
    w.writeString(IconFile);
    w.writeBoolean(HWBtn);
    w.writeRawInt32(std::int32_t(PanelColour));
    w.writeBoolean(InternalBtn);
    Print.Write(w);
    w.writeInteger(ToolbarMode);
}

void TPanelWindowRecord::Read(StreamReader& r, int fileVersion)
{
    // Work goes on in a copy, so an exception part way leaves this record alone. Fields the file's
    // version lacks keep the values they had here: a file of version 20 changes neither Print nor
    // ToolbarMode.
    TPanelWindowRecord s = *this;
    s.Left = r.readRawInt16();
    s.Top = r.readRawInt16();
    s.Width = r.readRawInt16();
    s.Height = r.readRawInt16();
    s.Titel = r.readShortString(kPanelTitleLength);
    // Before version 3 the record ends after the title, so nothing more may be read from the
    // stream here.
    if (fileVersion < 3) {
        s.Pages = {PanelPageName(1)};
        s.SelectedPage = 0;
        s.DlgBtn = s.OpenBtn = s.SaveBtn = s.HelpBtn = s.ToolTitel = false;
        s.ToolbarMode = 0;
        s.Skalierbar = s.AutoSave = true;
        s.HelpFile.clear();
        s.ShowHint = true;
        s.HintBtn = s.PrintBtn = s.CopyBtn = false;
        s.IconFile.clear();
        s.HWBtn = false;
        s.PanelColour = clBtnFace;
        *this = std::move(s);
        return;
    }
    // Taken before the count is read, so that the error points at the count itself. With 9 bytes
    // left after it, at most 4 pages are accepted.
    const qint64 countAt = r.stream().position();
    const std::int32_t n = r.readInteger();
    // Every page name takes at least two bytes.
    if (n < 0 || n > r.stream().bytesLeft() / 2)
        throw StreamError(StreamError::Kind::BadLength, countAt,
                          Lang3("Frontplattenseiten %1", "panel pages %1", "pages du panneau %1").arg(n));
    s.Pages.clear();
    for (std::int32_t i = 0; i < n; ++i)
        s.Pages << r.readString();
    s.SelectedPage = r.readInteger();
    for (bool* b : {&s.DlgBtn, &s.OpenBtn, &s.SaveBtn, &s.HelpBtn, &s.ToolTitel, &s.Skalierbar, &s.AutoSave})
        *b = r.readBoolean();
    s.HelpFile = r.readString();
    for (bool* b : {&s.ShowHint, &s.HintBtn, &s.PrintBtn, &s.CopyBtn})
        *b = r.readBoolean();
    s.IconFile = r.readString();
    s.HWBtn = r.readBoolean();
    s.PanelColour = TColor(std::uint32_t(r.readRawInt32()));
    if (fileVersion >= 40) {
        s.InternalBtn = r.readBoolean();
        s.Print.Read(r);
        s.ToolbarMode = r.readInteger();
    } else {
        s.InternalBtn = false;
    }
    if (s.Pages.isEmpty())
        s.Pages = {PanelPageName(1)};
    // Comes after the empty list was filled, so index 0 exists. With 3 pages, a stored 3 or -1
    // becomes 0.
    if (s.SelectedPage < 0 || s.SelectedPage >= s.Pages.size())
        s.SelectedPage = 0;
    *this = std::move(s);
}
