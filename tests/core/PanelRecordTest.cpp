// The front panel window's record in the project stream, across the file
// versions that changed it.

#include "core/Globals.h"
#include "core/PanelRecord.h"
#include "core/Stream.h"

#include <gtest/gtest.h>

namespace {

// Several values differ from what Read sets for old versions, such as two pages, ToolbarMode 2 and
// AutoSave off, so a test can tell a stored value from a default.
TPanelWindowRecord sample()
{
    TPanelWindowRecord r;
    // Negative, so the 16-bit bound has to come back signed: read as unsigned, -20 would be 65516.
    r.Left = -20;
    r.Top = 30;
    r.Width = 800;
    r.Height = 600;
    r.Titel = QStringLiteral("Anlage");
    r.Pages = {QStringLiteral("Eins"), QStringLiteral("Zwei")};
    r.SelectedPage = 1;
    r.HelpBtn = r.PrintBtn = r.HWBtn = r.InternalBtn = true;
    r.AutoSave = false;
    r.HelpFile = QStringLiteral("hilfe.pdf");
    r.PanelColour = 0x00123456;
    r.Print.Headline = QStringLiteral("Kopf");
    r.Print.Remarks = {QStringLiteral("a"), QStringLiteral("b")};
    r.ToolbarMode = 2;
    return r;
}

QByteArray written(const TPanelWindowRecord& r)
{
    ByteStream s;
    StreamWriter w(s);
    r.Write(w);
    return s.data();
}

TEST(PanelRecord, ReadsBackWhatItWrote)
{
    const TPanelWindowRecord r = sample();
    ByteStream s(written(r), true);
    StreamReader reader(s);
    TPanelWindowRecord back;
    back.Read(reader, 41);
    // Equality alone would miss bytes left over; atEnd() shows that reading version 41 takes
    // exactly what Write produced.
    EXPECT_EQ(back, r);
    EXPECT_TRUE(s.atEnd());
}

TEST(PanelRecord, TheTitleKeepsFiftyCharacters)
{
    TPanelWindowRecord r = sample();
    r.Titel = QString(60, QLatin1Char('x'));
    const QByteArray bytes = written(r);
    // Four 16-bit bounds, then a length byte and 50 bytes.
    EXPECT_EQ(std::uint8_t(bytes[8]), 50);
    ByteStream s(bytes, true);
    StreamReader reader(s);
    TPanelWindowRecord back;
    back.Read(reader, 41);
    EXPECT_EQ(back.Titel, QString(50, QLatin1Char('x')));
}

TEST(PanelRecord, OlderVersionsGetTheDefaultsOfTheirTime)
{
    // Version 2: the bounds and the title only.
    ByteStream v2(written(sample()).left(8 + 51), true);
    // The title takes 51 bytes whatever its length, so the cut at byte 59 falls right behind it
    // even for the six letters of "Anlage".
    StreamReader r2(v2);
    // Starts from the full sample, not a fresh record, so Read has to reset the pages, buttons and
    // toolbar mode that version 2 does not hold.
    TPanelWindowRecord old = sample();
    old.Read(r2, 2);
    EXPECT_EQ(old.Pages, QStringList{QStringLiteral("Frontplatte 1")});
    EXPECT_TRUE(old.AutoSave && old.Skalierbar && old.ShowHint);
    EXPECT_FALSE(old.DlgBtn || old.OpenBtn || old.SaveBtn || old.HelpBtn || old.PrintBtn || old.HWBtn);
    EXPECT_EQ(old.ToolbarMode, 0);
    EXPECT_EQ(old.Width, 800);

    // Version 39: no print block; InternalBtn off, the print values kept.
    const QByteArray full = written(sample());
    // Writes the record's last fields (InternalBtn, the print block and ToolbarMode) just to learn
    // their size; cutting that many bytes off the full record leaves what version 39 holds.
    ByteStream tail;
    StreamWriter tw(tail);
    tw.writeBoolean(true);
    sample().Print.Write(tw);
    tw.writeInteger(2);
    ByteStream v39(full.left(full.size() - tail.size()), true);
    StreamReader r39(v39);
    TPanelWindowRecord mid;
    mid.Print.Headline = QStringLiteral("kept");
    mid.Read(r39, 39);
    EXPECT_TRUE(v39.atEnd());
    EXPECT_FALSE(mid.InternalBtn);
    EXPECT_EQ(mid.Print.Headline, QStringLiteral("kept"));
    EXPECT_EQ(mid.Pages.size(), 2);
}

TEST(PanelRecord, ADamagedRecordChangesNothing)
{
    const QByteArray bytes = written(sample());
    // The cuts fall inside the eight bytes of bounds, one byte past the title's end at 59, and
    // just before the last byte. Comparing with a fresh record shows that no field read before the
    // error gets through.
    for (const qsizetype cut : {qsizetype(4), qsizetype(60), bytes.size() - 1}) {
        ByteStream s(bytes.left(cut), true);
        StreamReader reader(s);
        TPanelWindowRecord r;
        EXPECT_THROW(r.Read(reader, 41), StreamError) << cut;
        EXPECT_EQ(r, TPanelWindowRecord());
    }
}

} // namespace

TEST(PanelRecord, ANewProjectGetsTheWindowsStartValues)
{
    // The start titles follow the global Language, which goes back to 0 at once so that later
    // tests are not affected.
    Language = 1;
    const TPanelWindowRecord r = TPanelWindowRecord::ForNewProject();
    Language = 0;
    EXPECT_EQ(r.Titel, QStringLiteral("Front panel"));
    EXPECT_EQ(r.Pages, QStringList{QStringLiteral("Front panel 1")});
    EXPECT_TRUE(r.PrintBtn && r.CopyBtn && r.DlgBtn && r.OpenBtn && r.SaveBtn && r.AutoSave);
    EXPECT_FALSE(r.HelpBtn || r.ToolTitel || r.Skalierbar || r.HintBtn || r.HWBtn || r.InternalBtn);
    EXPECT_EQ(r.ToolbarMode, 0);
    EXPECT_EQ(r.Print.ZoomPosition, 100);
    EXPECT_FALSE(r.Print.BlackWhite);
}
