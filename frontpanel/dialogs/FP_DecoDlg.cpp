// The properties dialogs of the decorations, on the generic dialog. Each
// ends with "Zur Laufzeit einstellbar", offered only in edit mode.

#include "core/Geometry.h"
#include "core/Helpers.h"
#include "core/Messages.h"
#include "core/PropertyDlg.h"
#include "core/Translation.h"
#include "frontpanel/elements/base/PictureFiles.h"
#include "frontpanel/elements/decorations/FP_Deco.h"

#include <algorithm>
#include <array>

namespace {

QString tr0(const char* german)
{
    return Translate(QString::fromUtf8(german));
}

// A fresh generic dialog with the caption; help context 0.
TDefault_Dlg& openDialog(const QString& caption)
{
    TDefault_Dlg& d = the_Default_Dlg();
    d.Caption = caption;
    d.HelpContext = 0;
    return d;
}

// "Hintergrund", when the background neither follows the panel nor is
// transparent.
void addBackgroundRow(TPropScrollbox& rows, TPanelElement& e)
{
    if (!e.BackgroundFollowsPanel && !e.GetBisteTransparent())
        rows.AddColorRow(tr0("Hintergrund"), e.HintergrundFarbe);
}

// The row of a combo that lists stored codes in its own order.
template <class Code, size_t N>
int rowOf(const std::array<Code, N>& byRow, Code code)
{
    return int(std::find(byRow.begin(), byRow.end(), code) - byRow.begin());
}

int showWithRunTimeRow(TDefault_Dlg& d, TPanelElement& e)
{
    if (e.userEdit)
        d.PropScrollbox.AddCheckRow(tr0("Zur Laufzeit einstellbar"), e.LaufzeitEinstellbar);
    const int result = d.ShowModal();
    e.update();
    return result;
}

} // namespace

int TSkale::EditProperties()
{
    TDefault_Dlg& d = openDialog(tr0("Skale"));
    TPropScrollbox& rows = d.PropScrollbox;
    int orientation = m_orientierung;
    int teile = m_teile, schritt = m_grossSchritt, start = m_grossStart;
    rows.AddComboRow(tr0("Orientierung"), orientation, {tr0("Rechts"), tr0("Links"), tr0("Auf"), tr0("Ab")}, 120);
    rows.AddSpinRow(tr0("Teilungen"), teile, 1, 100, 64);
    rows.AddSpinRow(tr0("Abstand"), schritt, 1, 100, 64);
    rows.AddSpinRow(tr0("Start"), start, 1, 100, 64);
    rows.AddColorRow(tr0("Farbe"), TickColor);
    addBackgroundRow(rows, *this);
    const int result = showWithRunTimeRow(d, *this);
    // What the rows hold counts even after Cancel (then it is unchanged).
    SetSKTeile(teile);
    SetSKGrossSchritt(schritt);
    SetSKGrossStart(start);
    const auto o = TOrientierung(std::clamp(orientation, 0, int(unten)));
    const auto vertical = [](TOrientierung x) { return x == rechts || x == links; };
    if (vertical(o) != vertical(m_orientierung))
        resize(height(), width());
    SetSKOrientierung(o);
    return result;
}

int TBeschriftung::EditProperties()
{
    TDefault_Dlg& d = openDialog(tr0("Text"));
    TPropScrollbox& rows = d.PropScrollbox;
    // The rows list left, centre, right; the codes are left, right, centre.
    static constexpr std::array<TAlignment, 3> byRow = {taLeftJustify, taCenter, taRightJustify};
    QString text = m_text;
    int alignment = rowOf(byRow, Alignment);
    const int points = Font.Size;
    rows.AddEditRow(tr0("Text"), text, MaxText, 190);
    rows.AddFontNameRow(tr0("Schriftart"), Font);
    rows.AddFontStyleRow(tr0("Stil"), Font);
    rows.AddColorRow(tr0("Farbe"), Font.Color);
    addBackgroundRow(rows, *this);
    rows.AddComboRow(tr0("Ausrichtung"), alignment, {tr0("Links"), tr0("Mitte"), tr0("Rechts")}, 80);
    const int result = showWithRunTimeRow(d, *this);
    if (Font.Size != points)
        Font.Height = -roundEven(Font.Size * 96.0 / 72.0);
    SetLabelText(text);
    Alignment = byRow[size_t(std::clamp(alignment, 0, 2))];
    return result;
}

int TRahmen::EditProperties()
{
    TDefault_Dlg& d = openDialog(tr0("Rahmen"));
    TPropScrollbox& rows = d.PropScrollbox;
    // Rows: frame, box, then the lines left, right, top, bottom.
    static constexpr std::array<TBevelShape, 6> byRow = {bsFrame, bsBox, bsLeftLine, bsRightLine, bsTopLine,
                                                         bsBottomLine};
    const QString line = tr0("Linie") + QLatin1Char(' ');
    int shape = rowOf(byRow, Shape);
    int style = Style == bsRaised ? 0 : 1;
    rows.AddComboRow(tr0("Stil"), shape,
                     {tr0("Rahmen"), tr0("Panel"), line + tr0("Links"), line + tr0("Rechts"), line + tr0("Oben"),
                      line + tr0("Unten")},
                     130);
    rows.AddComboRow(tr0("Linie"), style, {tr0("Erhöhung"), tr0("Vertiefung")}, 130);
    const int result = showWithRunTimeRow(d, *this);
    if (result == mrOk) {
        Shape = byRow[size_t(std::clamp(shape, 0, 5))];
        Style = style == 0 ? bsRaised : bsLowered;
        update();
    }
    return result;
}

int TLogo::EditProperties()
{
    TDefault_Dlg& d = openDialog(HintText());
    TPropScrollbox& rows = d.PropScrollbox;
    QString file = m_file;
    bool oneToOne = false;
    rows.AddFileRow(QStringLiteral("Bitmap"), file, MaxFileName, 300,
                    QStringLiteral("Bitmap (*.bmp)|*.bmp|Bitmap (*.gif)|*.gif|Bitmap (*.jpg)|*.jpg"),
                    QStringLiteral("BMP"));
    rows.AddCheckRow(tr0("Grösse") + QStringLiteral(" 1:1"), oneToOne);
    const int result = showWithRunTimeRow(d, *this);
    if (result == mrOk) {
        // Another file that holds no picture the program reads is told, and
        // the element keeps the picture it shows.
        const QString chosen = file.left(MaxFileName);
        QString error;
        if (chosen != m_file && !chosen.isEmpty() && ReadPictureFile(ResolveDataFile(chosen), &error).isNull())
            showError(error);
        else
            LoadPicture(chosen);
        if (oneToOne)
            SizeOneToOne();
        update();
    }
    return result;
}

int TFlaeche::EditProperties()
{
    TDefault_Dlg& d = openDialog(tr0("Fläche"));
    TPropScrollbox& rows = d.PropScrollbox;
    // Rows: circle, ellipse, rectangle, rounded rectangle, square, rounded square.
    static constexpr std::array<TShapeType, 6> byRow = {stCircle, stEllipse, stRectangle, stRoundRect, stSquare,
                                                        stRoundSquare};
    int shape = rowOf(byRow, Shape);
    int penWidth = PenWidth;
    TColor pen = PenColor, brush = BrushColor;
    rows.AddComboRow(tr0("Stil"), shape,
                     {tr0("Kreis"), tr0("Ellipse"), tr0("Rechteck"), tr0("Rechteck, abgerundet"), tr0("Quadrat"),
                      tr0("Quadrat, abgerundet")},
                     130);
    rows.AddSpinRow(tr0("Stiftbreite"), penWidth, 0, MaxPenWidth, 64);
    rows.AddColorRow(tr0("Stiftfarbe"), pen);
    rows.AddColorRow(tr0("Füllfarbe"), brush);
    const int result = showWithRunTimeRow(d, *this);
    // What the rows hold counts even after Cancel (then it is unchanged).
    PenWidth = std::clamp(penWidth, 0, MaxPenWidth);
    PenColor = pen;
    BrushColor = brush;
    Shape = byRow[size_t(std::clamp(shape, 0, 5))];
    update();
    return result;
}
