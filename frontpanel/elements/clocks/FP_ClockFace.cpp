/*
 * Provides the common painting, streaming and property rows of the clock elements. A derived
 * paintEvent starts with PaintFace or PaintTwoLineFace, which leave the painter clipped and set up
 * for text, and then draws its own. WriteFace and ReadFace handle the leading part of the
 * element's stream record and must keep the same field order. For editing, the derived class adds
 * its rows first, then the closing rows, and ends with ShowElementDialog.
 */
#include "frontpanel/elements/clocks/FP_ClockFace.h"

#include "core/Globals.h"
#include "core/Gradient_Fill.h"
#include "core/PropertyDlg.h"
#include "core/Translation.h"
#include "core/Stream.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

TClockFaceElement::TClockFaceElement(QWidget* parent) : TPanelElement(parent)
{
    resize(128, 48);
    SetHintergrundFarbe(clSilver);
    BevelOuter = bvLowered;
    BevelWidth = 2;
}

QRect TClockFaceElement::InnerRect() const
{
    const int e = BevelExtent();
    // Both corners of this QRect are inclusive, hence the -1: 128 pixels wide with an extent of 2
    // gives x from 2 to 125.
    return QRect(QPoint(e, e), QPoint(width() - e - 1, height() - e - 1));
}

void TClockFaceElement::PaintFace(QPainter& p)
{
    PaintFrame(p);
    const QRect inner = InnerRect();
    if (!GetBisteTransparent() && !BackgroundFollowsPanel)
        GradientRect(p, TRect{inner.left(), inner.top(), inner.right() + 1, inner.bottom() + 1}, HintergrundFarbe,
                     ScaleColor(HintergrundFarbe, 0.92), true, true);
    // Set after the frame is painted, since the clip would cut the frame off. It also stops text
    // that is wider than the face.
    p.setClipRect(inner);
    p.setBackgroundMode(Qt::TransparentMode);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setPen(toQColor(TextColour));
}

int TClockFaceElement::PaintTwoLineFace(QPainter& p)
{
    PaintFace(p);
    // With a height of 48 and an extent of 2 this gives (48 - 4 - 4) / 2 = 20 pixels for each
    // line.
    const int fontHeight = (height() - 2 * BevelExtent() - 4) / 2;
    p.setFont(FaceFont(fontHeight));
    return fontHeight;
}

void TClockFaceElement::DrawLine(QPainter& p, int x, int y, int fontHeight, const QString& text) const
{
    p.drawText(QRect(x, y, width(), fontHeight + 4), Qt::AlignLeft | Qt::AlignTop, text);
}

QFont TClockFaceElement::FaceFont(int height)
{
    // The height is the text cell's (ascent and descent), as the panel
    // files give it; Qt sizes a font by its em, which is smaller.
    QFont font(QStringLiteral("Arial"));
    const int cell = std::max(1, height);
    font.setPixelSize(cell);
    const int measured = QFontMetrics(font).height();
    // Scales the em down by the ratio of wanted to measured height. For a cell of 20 that measures
    // 23, the em becomes 400 / 23 = 17. The max keeps it at 1 or more, because Qt rejects a pixel
    // size of 0.
    if (measured > cell)
        font.setPixelSize(std::max(1, cell * cell / measured));
    return font;
}

void TClockFaceElement::WriteFace(StreamWriter& w)
{
    TPanelElement::WriteToStream(w);
    // The size is stored in 16 bits; the clamp keeps a large value from wrapping to a negative
    // one, which ReadFace rejects.
    w.writeRawInt16(std::int16_t(std::clamp(width(), 0, 32767)));
    w.writeRawInt16(std::int16_t(std::clamp(height(), 0, 32767)));
    w.writeRawInt32(std::int32_t(TextColour));
    w.writeRawInt32(std::int32_t(HintergrundFarbe));
}

void TClockFaceElement::ReadFace(StreamReader& r, int fileVersion)
{
    TPanelElement::ReadFromStream(r, fileVersion);
    // Taken before the size is read, so that the error names where the bad value starts.
    const qint64 at = r.stream().position();
    const int w = r.readRawInt16();
    const int h = r.readRawInt16();
    if (w < 0 || h < 0)
        throw StreamError(StreamError::Kind::BadValue, at,
                          Lang3("Größe %1 x %2", "size %1 x %2", "taille %1 x %2").arg(w).arg(h));
    TextColour = TColor(r.readRawInt32());
    HintergrundFarbe = TColor(r.readRawInt32());
    resize(w, h);
}

void TClockFaceElement::AddBackgroundRow(TPropScrollbox& rows, TColor& colour)
{
    if (!BackgroundFollowsPanel && !GetBisteTransparent())
        rows.AddColorRow(Translate(QStringLiteral("Hintergrund")), colour);
}

// The rows write into the caller's hint and runTime, so both must outlive the dialog. Without
// userEdit there is no check row and runTime comes back unchanged.
void TClockFaceElement::AddClosingRows(TPropScrollbox& rows, QString& hint, bool& runTime)
{
    rows.AddCaptionRow(Translate(QStringLiteral("Hotkeys")));
    for (int n = 1; n <= int(Hotkeys.size()); ++n)
        rows.AddHotkeyRow(Translate(QStringLiteral("Hotkey")) + QLatin1Char(' ') + QString::number(n),
                          *Hotkeys[size_t(n - 1)], &HotkeyActions);
    rows.AddCaptionRow(Translate(QStringLiteral("Optionen")));
    rows.AddEditRow(Translate(QStringLiteral("Hinweistext")), hint, 0, 190);
    if (userEdit)
        rows.AddCheckRow(Translate(QStringLiteral("Zur Laufzeit einstellbar")), runTime);
}

int TClockFaceElement::ShowElementDialog(int helpContext, QString& hint, bool& runTime)
{
    TDefault_Dlg& dlg = the_Default_Dlg();
    dlg.Caption = HintText();
    dlg.HelpContext = helpContext;
    const int result = dlg.ShowModal();
    // The caller's variables hold the edited values only once ShowModal has returned. On any other
    // result the element keeps its own.
    if (result == mrOk) {
        SetHint(hint);
        LaufzeitEinstellbar = runTime;
    }
    update();
    return result;
}
