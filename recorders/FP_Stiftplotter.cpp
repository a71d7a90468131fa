/*
 * Keeps an x-y drawing in an off-screen image and copies it to the screen, to picture files, to
 * the clipboard and to printed pages. MovePen turns pen states into line segments, Fade blends
 * older ones into the background, and Clear starts again with frame, grid and labels. m_last and
 * m_lastValid join a sample to the one before it, and whatever interrupts the trace resets
 * m_lastValid. fitBitmap has to make the image before anything is drawn; a new size makes a new,
 * empty image.
 */
#include "recorders/FP_Stiftplotter.h"

#include "core/BoardPaint.h"
#include "core/Clock.h"
#include "core/FilePlaces.h"
#include "core/Globals.h"
#include "core/Helpers.h"
#include "core/RecordingPlace.h"
#include "core/Messages.h"
#include "core/NumberConventions.h"
#include "core/Stream.h"
#include "core/SystemErrors.h"
#include "core/Translation.h"
#include "core/WholeFile.h"
#include "core/ui/DevicePixels.h"
#include "core/ui/PreviewDlg.h"
#include "core/ui/SaveDialog.h"
#include "recorders/FP_XY.h"
#include "recorders/PaintHelpers.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDir>
#include <QMenu>
#include <QPainter>
#include <QSaveFile>

#include <array>
#include <cmath>

namespace {

void ReportSaveFailure(const QString& file, const QString& reason)
{
    showError(Lang3("Das Bild konnte nicht gespeichert werden:\n", "The picture could not be saved:\n",
                    "L'image n'a pas pu être enregistrée :\n") +
              QDir::toNativeSeparators(file) + QStringLiteral("\n") + reason + QLatin1Char('.'));
}

// The system's general number format.
QString GeneralText(double v)
{
    return FormatGeneral(v, 15, 1, DesktopDecimalSeparator());
}

} // namespace

// The drawing area: shows the picture, passes the mouse to the element.
class TStiftplotter::TPlotBox : public QWidget {
public:
    explicit TPlotBox(TStiftplotter& owner) : QWidget(&owner), m_owner(owner)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        // With the grid in front, it is drawn into the image again before each copy, so it covers
        // segments added since the last paint. DrawGrid uses its own painter on the image, apart
        // from the one on this widget.
        if (m_owner.GridInFront)
            m_owner.DrawGrid();
        QPainter p(this);
        DrawPart(p, event->rect().topLeft(), m_owner.m_bitmap, event->rect());
    }

private:
    TStiftplotter& m_owner;
};

TStiftplotter::TStiftplotter(QWidget* parent) : TPanelElement(parent)
{
    m_box = new TPlotBox(*this);
    // The marker is a child of the box, so it moves in the image's logical coordinates and never
    // becomes part of the picture.
    m_marker = new TMarkerDot(m_box, 7, clYellow);
    m_marker->hide();
    BevelInner = bvLowered;
    BevelOuter = bvNone;
    BevelWidth = 1;
    BorderWidth = 0;
    HintergrundFarbe = clWhite;
    setFocusPolicy(Qt::NoFocus);
    SetHint(Lang3("Stiftplotter", "Pen plotter", "Plotteur"));
    for (int i = 0; i < 10; ++i)
        AddHotkey();
    HotkeyActions = {QStringLiteral(" ---"), QStringLiteral("= RST"), QStringLiteral("= SAV"), QStringLiteral("= PRT"),
                     QStringLiteral("= CPY")};
    PrintSettings.Scale = 0.5L;
    PrintSettings.ZoomPosition = 120;
    PrintSettings.Centred = true;
    PrintSettings.BlackWhite = false;
    PrintSettings.PrinterIndex = -1;
    m_menu = new QMenu(this);
    QAction* copy = m_menu->addAction(Translate(QStringLiteral("Kopieren")), this, [this] { CopyToClipboard(); });
    m_menu->addAction(QStringLiteral("Reset"), this, [this] { Clear(); });
    QAction* save =
        m_menu->addAction(Lang3("Speichern als...", "Save as...", "Sauvegarder..."), this, [this] { SaveAs(); });
    QAction* print = m_menu->addAction(Translate(QStringLiteral("Drucken")) + QStringLiteral("..."), this,
                                       [this] { ShowPrintPreview(); });
    OfferAfterRun({copy, save, print});
    // The label texts are made from the default range first, so that the stored labels start with
    // real texts. No image exists yet, so updateLabels does not try to erase one.
    updateLabels();
    m_storedLabels = {LabelLeft, LabelRight, LabelBottom, LabelTop};
    resize(192, 192);
    // The resize event may wait until the element is shown, so the image is made here; later
    // drawing relies on it.
    fitBitmap();
}

void TStiftplotter::fitBitmap()
{
    const int e = BevelExtent();
    m_box->setGeometry(rect().adjusted(e, e, -e, -e));
    // A box squeezed to nothing by its frame still gets an image of one pixel, because a painter
    // cannot work on an empty one.
    const QSize size = m_box->size().expandedTo(QSize(1, 1));
    // An unchanged size keeps the image, and the drawing with it.
    if (size == LogicalSize(m_bitmap) && !m_bitmap.isNull())
        return;
    // The drawing holds the screen's pixels (sharp on a scaled desktop).
    m_bitmap = DeviceImage(size, devicePixelRatioF(), QImage::Format_RGB32);
    Clear();
}

TStiftplotter::~TStiftplotter() = default;

TColor TStiftplotter::Background() const
{
    // DrawFrame, DrawLabels, Clear and Fade take the colour from here, so the erased area, the
    // label boxes and the fading match.
    return BackgroundFollowsPanel ? PanelColour : HintergrundFarbe;
}

// ---------------------------------------------------------------- drawing

void TStiftplotter::Clear()
{
    m_bitmap.fill(toQColor(Background()));
    DrawFrame();
    // The next sample then starts a new line instead of being joined to a point from before the
    // erasure.
    m_lastValid = false;
    m_box->update();
}

void TStiftplotter::DrawFrame()
{
    {
        // The inner block ends this painter before DrawGrid opens another: Qt allows only one
        // active painter on an image.
        QPainter p(&m_bitmap);
        p.setPen(QPen(toQColor(GridColour), 2));
        p.setBrush(toQColor(Background()));
        const QSize size = LogicalSize(m_bitmap);
        p.drawRect(QRect(QPoint(1, 1), QPoint(size.width() - 1, size.height() - 1)));
    }
    DrawGrid();
}

void TStiftplotter::DrawGrid()
{
    {
        QPainter p(&m_bitmap);
        // These are the last pixel positions, not the sizes, so the outermost grid lines still
        // fall inside the image.
        const int w = LogicalSize(m_bitmap).width() - 1, h = LogicalSize(m_bitmap).height() - 1;
        const QColor colour = toQColor(GridColour);
        p.setPen(QPen(colour, 2));
        if (CentreLineY)
            p.drawLine(rnd(w / 2.0), 0, rnd(w / 2.0), h);
        if (CentreLineX)
            p.drawLine(0, rnd(h / 2.0), w, rnd(h / 2.0));
        p.setPen(QPen(colour, 1));
        p.setBrush(Qt::NoBrush);
        if (Grid == Cartesian) {
            // Both directions get 21 lines, edges included: with w = 200, i = 1 gives x = 10 and i
            // = 20 gives x = 200.
            for (int i = 0; i <= 20; ++i) {
                const int x = rnd(w * i / 20.0), y = rnd(h * i / 20.0);
                p.drawLine(x, 0, x, h);
                p.drawLine(0, y, w, y);
            }
        } else if (Grid == Polar) {
            // Each step moves all four sides inward by a twentieth: with w = 200, i = 5 spans 50
            // to 150 and i = 10 shrinks to the centre. A picture that is not square gets ellipses.
            for (int i = 0; i <= 10; ++i)
                p.drawEllipse(QRect(QPoint(rnd(w * i / 20.0), rnd(h * i / 20.0)),
                                    QPoint(rnd(w - w * i / 20.0), rnd(h - h * i / 20.0))));
        }
    }
    // Labels come last, after the block has closed its painter, so that no grid line runs through
    // them.
    DrawLabels();
}

void TStiftplotter::DrawLabels()
{
    QPainter p(&m_bitmap);
    p.setFont(BoardFont(12));
    p.setPen(toQColor(TextColour));
    p.setBackground(toQColor(Background()));
    // The text brings its own background, which keeps it readable over grid and curves when the
    // labels are drawn again on a picture in use.
    p.setBackgroundMode(Qt::OpaqueMode);
    const int W = LogicalSize(m_bitmap).width(), H = LogicalSize(m_bitmap).height();
    const int th = TextHeight(p);
    // Remembers what the picture now carries; updateLabels compares with it to decide whether the
    // drawing still fits its labels.
    m_drawnLabels = ShownLabels();
    // The names follow the order left, right, bottom, top, which ShownLabels and m_storedLabels
    // share. Changing it in one place would swap labels.
    const auto& [left, right, bottom, top] = m_drawnLabels;
    if (ShowLeft)
        DrawTextAt(p, 3, H / 2 + 3, left);
    if (ShowRight)
        DrawTextAt(p, W - 3 - TextWidth(p, right), H / 2 + 3, right);
    if (ShowTop)
        DrawTextAt(p, W / 2 + 3, 3, top);
    if (ShowBottom)
        DrawTextAt(p, W / 2 + 3, H - th - 3, bottom);
}

std::array<QString, 4> TStiftplotter::ShownLabels() const
{
    // While editing, the labels from the file are shown; otherwise those made from the current
    // range.
    if (userEdit)
        return m_storedLabels;
    return {LabelLeft, LabelRight, LabelBottom, LabelTop};
}

void TStiftplotter::updateLabels()
{
    // The texts are made again only when a range end or a unit changed.
    const std::array<double, 4> range{m_pen.XMin, m_pen.XMax, m_pen.YMin, m_pen.YMax};
    if (range != m_labelRange || XUnit != m_labelUnits[0] || YUnit != m_labelUnits[1]) {
        m_labelRange = range;
        m_labelUnits = {XUnit, YUnit};
        // The unit is joined to the number without a space, so a space wanted between them has to
        // be part of the unit.
        LabelLeft = GeneralText(m_pen.XMin) + XUnit;
        LabelRight = GeneralText(m_pen.XMax) + XUnit;
        LabelBottom = GeneralText(m_pen.YMin) + YUnit;
        LabelTop = GeneralText(m_pen.YMax) + YUnit;
    }
    // Labels other than those on the picture (a new range or offset, or the
    // run's instead of the stored ones) erase the drawing unless it fades
    // anyway.
    if (ShownLabels() != m_drawnLabels && m_pen.Fade == 0 && !m_bitmap.isNull())
        Clear();
}

void TStiftplotter::MovePen(const TPenState& pen)
{
    // The whole state is stored first, because updateLabels and Fade take range and fading from
    // m_pen, not from an argument.
    m_pen = pen;
    m_marker->setVisible(pen.MarkerVisible);
    // The ranges are inclusive; NaN lies outside.
    if (!(pen.X >= pen.XMin && pen.X <= pen.XMax && pen.Y >= pen.YMin && pen.Y <= pen.YMax)) {
        // Leaving the range lifts the pen, so a trace that comes back in elsewhere is not joined
        // to the point where it left.
        m_lastValid = false;
        return;
    }
    const int W = LogicalSize(m_bitmap).width(), H = LogicalSize(m_bitmap).height();
    // Maps the range to pixels: with W = 200 and a range of -5 to 5, X = 2.5 gives 200 * 7.5 / 10
    // = 150. Y is subtracted from H because pixels count downward. If both ends of a range are
    // equal, 0 / 0 gives NaN, which fails the comparison below and lifts the pen.
    const double fx = W * (pen.X - pen.XMin) / (pen.XMax - pen.XMin);
    const double fy = H - H * (pen.Y - pen.YMin) / (pen.YMax - pen.YMin);
    // An infinite range gives no pixel: the pen is lifted as outside it.
    if (!(std::abs(fx) <= W && std::abs(fy) <= H)) {
        m_lastValid = false;
        return;
    }
    const QPoint at(rnd(fx), rnd(fy));
    const QColor colour(pen.Red, pen.Green, pen.Blue);
    // Samples that fall on the same pixel as the last one draw nothing and leave the marker where
    // it is.
    if (at != m_last) {
        // A raised pen draws no line but still updates m_last below, so the next line starts where
        // the pen was lowered.
        if (pen.Down && m_lastValid) {
            QPainter p(&m_bitmap);
            p.setPen(QPen(colour, pen.Width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.drawLine(m_last, at);
            // The repainted area must cover the pen's thickness around the segment: a width of 5
            // gives 1 + 2 + 1 = 4 pixels on each side. Only this part is copied to the screen.
            const int grow = 1 + pen.Width / 2 + 1;
            m_box->update(QRect(m_last, at).normalized().adjusted(-grow, -grow, grow, grow));
        }
        // The dot is 7 pixels wide, so an offset of 3 puts its middle on the point.
        m_marker->move(at.x() - 3, at.y() - 3);
        m_last = at;
        m_lastValid = true;
    }
    // If the range has changed and nothing fades, this erases the picture, including the segment
    // just drawn, and resets m_lastValid, so points of the old and the new scale are not joined.
    updateLabels();
    if (pen.MarkerVisible) {
        m_marker->SetColour(RGB(pen.Red, pen.Green, pen.Blue));
        m_marker->raise();
    }
}

void TStiftplotter::Fade()
{
    // A fade value of 0 means the trace stays until it is erased.
    if (m_pen.Fade == 0)
        return;
    {
        // Source-over of the background at alpha a: each pixel goes a/255
        // of the way toward it.
        QPainter p(&m_bitmap);
        QColor veil = toQColor(Background());
        // With a value of 51 each call goes a fifth of the way: black on white turns from 0 to 51,
        // then to about 92. The steps get smaller, so a line fades quickly at first and slowly
        // later.
        veil.setAlpha(m_pen.Fade);
        p.fillRect(QRect(QPoint(), LogicalSize(m_bitmap)), veil);
    }
    // The veil covers grid and labels too, so they are redrawn at full strength after each step.
    DrawGrid();
    m_box->update();
}

void TStiftplotter::resizeEvent(QResizeEvent* event)
{
    fitBitmap();
    TPanelElement::resizeEvent(event);
}

void TStiftplotter::contextMenuEvent(QContextMenuEvent* event)
{
    m_menu->popup(event->globalPos());
}

void TStiftplotter::HotkeyPressed(THotkey& hotkey)
{
    switch (hotkey.Action) {
    case Reset: Clear(); break;
    case Save: AutoSave(); break;
    case Copy: CopyToClipboard(); break;
    default: break;
    }
}

void TStiftplotter::HotkeyReleased(THotkey& hotkey)
{
    // Printing waits for the release of the key; HotkeyPressed leaves this action to its default
    // branch.
    if (hotkey.Action == Print)
        PrintPlot();
}

// ---------------------------------------------------------------- output

bool TStiftplotter::SaveImage(const QString& file, QString* reason) const
{
    const char* format = Format == ExportBmp ? "BMP" : "JPG";
    int failure = 0;
    // The picture is saved at its logical size, so the file has the same dimensions on a scaled
    // desktop as on a plain one.
    if (WriteWholeFile(file, [&](QSaveFile& out) { return AtLogicalSize(m_bitmap).save(&out, format); }, &failure))
        return true;
    // The reason is optional; a caller that passes null learns only that saving failed.
    if (reason)
        *reason = WriteFailureText(file, failure);
    return false;
}

QString TStiftplotter::AutoSaveName(const QDateTime& when) const
{
    // Whole seconds: the time shows no fraction.
    const QDateTime second = when.addMSecs(-when.time().msec());
    QString name = HintText() + QLatin1Char(' ') + ReplaceInvalidChars(DateOfSeconds(0, second)) + QLatin1Char(' ') +
                   ReplaceInvalidChars(TimeWithMs(true, 0, second));
    name.replace(QLatin1Char(':'), QLatin1Char('.'));
    // Nothing in a hint may lead out of the Data folder.
    name = ReplaceInvalidChars(name);
    // The ending follows Format, the field by which SaveImage chooses the encoder, so name and
    // content agree.
    return name + (Format == ExportBmp ? QStringLiteral(".BMP") : QStringLiteral(".JPG"));
}

QString TStiftplotter::AutoSave()
{
    const QString file = DataWritePlace(AutoSaveName(Clock::instance().now()));
    QString reason;
    if (!SaveImage(file, &reason)) {
        ReportSaveFailure(file, DataWriteFailure(file, reason));
        // An empty result tells the caller that no file was written; the failure has already been
        // shown.
        return {};
    }
    // The place is announced only once the file has been written.
    TellRecordingPlace(file);
    return file;
}

void TStiftplotter::SaveAs()
{
    const bool bmp = Format == ExportBmp;
    const QString file = AskSaveFileName(
        this, Lang3("Speichern als", "Save as", "Sauvegarder"),
        QDir(WritableFolder(QDir::currentPath())).filePath(bmp ? QStringLiteral("*.BMP") : QStringLiteral("*.JPG")),
        bmp ? QStringLiteral("Bitmap (*.BMP)") : QStringLiteral("JPEG (*.JPG)"), QString());
    // An empty name means that no file was chosen, so nothing is saved or reported.
    if (file.isEmpty())
        return;
    QString reason;
    if (!SaveImage(file, &reason))
        ReportSaveFailure(file, reason);
}

void TStiftplotter::CopyToClipboard()
{
    QApplication::clipboard()->setImage(AtLogicalSize(m_bitmap));
}

namespace {

// The job keeps a reference to the plotter, so it must not outlive it; both callers use it up
// within one call.
TPrintJob PlotJob(const TStiftplotter& plotter)
{
    TPrintJob job;
    job.DocumentTitle = QStringLiteral("Plot");
    // The plot is drawn as it looks: the two boxes show but do not apply.
    job.EnableBlackWhite = false;
    job.EnableBackground = false;
    job.Paint = [&plotter](QPainter& p, QSize area, bool preview, TPrintSettings& settings) {
        plotter.PlotTo(p, area, preview, settings);
    };
    return job;
}

} // namespace

void TStiftplotter::ShowPrintPreview()
{
    TPreviewDlg dialog(window());
    RunPreview(dialog, PrintSettings, PlotJob(*this));
}

bool TStiftplotter::PrintPlot()
{
    return PrintPage(PrintSettings, PlotJob(*this));
}

void TStiftplotter::PlotTo(QPainter& p, QSize area, bool preview, TPrintSettings& settings) const
{
    // At least 1, so that an element without width or height causes no division by zero below.
    const double fw = std::max(width(), 1), fh = std::max(height(), 1);
    const int n = int(settings.Remarks.size());
    const double w = area.width(), h = area.height();
    double s;
    int ox, oy;
    if (!preview) {
        // The tighter direction sets the scale. Remarks add 10 units each to the height: an area
        // of 1000 x 500 and a plot of 200 x 200 with no remarks give 500 / 200 = 2.5, and a Scale
        // of 0.5 makes it 1.25. Where the width is tighter, the remarks do not count.
        s = w / fw >= h / fh ? h / (n * 10 + fh) : w / fw;
        s *= double(settings.Scale);
        // A printed page takes its origin from the settings, where the preview branch leaves it.
        ox = settings.OriginX;
        oy = settings.OriginY;
    } else {
        // The preview sets 12 more units aside in height than the printed page does.
        s = h / fh <= w / fw ? h / (n * 10 + fh + 12) : w / fw;
        s *= double(settings.Scale);
        // Has to come before the divisions by s below; the negated test also stops a NaN.
        if (!(s > 0))
            return;
        // The preview position is in pixels of the preview, the origin in units of the plot: 120
        // pixels at s = 2 are 60 units.
        ox = rnd(settings.PreviewX / s);
        oy = rnd(settings.PreviewY / s);
        p.fillRect(QRect(QPoint(0, 0), area), Qt::white);
        if (settings.Centred) {
            // Half the area in plot units less half the plot: 400 pixels at s = 1 and a plot 200
            // wide give 100. The result is written back to the preview position, so both
            // descriptions of the place agree.
            ox = rnd(w / 2 / s - fw / 2);
            oy = rnd(h / 2 / s - fh / 2);
            settings.PreviewX = rnd(s * ox);
            settings.PreviewY = rnd(s * oy);
        }
        settings.OriginX = ox;
        settings.OriginY = oy;
    }
    if (!(s > 0))
        return;
    // Window extent 100, viewport extent round(100 s), origin (-ox, -oy).
    const double k = rnd(100 * s) / 100.0;
    p.save();
    p.scale(k, k);
    // Since the scaling is set first, the shift is counted in plot units, the unit of ox and oy.
    p.translate(ox, oy);
    p.setPen(Qt::black);
    p.setFont(BoardFont(12, TFont::Bold));
    // The headline is centred on the plot's width and starts 18 units above its top edge.
    DrawTextAt(p, rnd((fw - TextWidth(p, settings.Headline)) / 2), -rnd(1.5 * 12), settings.Headline);
    p.setFont(BoardFont(10));
    // The line spacing of 10 is the same as in the scale formulas above; change both together, or
    // the remarks no longer fit the height set aside.
    for (int i = 0; i < n; ++i)
        DrawTextAt(p, 0, int(fh) + 10 * i, settings.Remarks[i]);
    // The target is given in logical size, so an image with more pixels from a scaled desktop
    // prints finer, not larger.
    p.drawImage(QRect(QPoint(), LogicalSize(m_bitmap)), m_bitmap);
    p.restore();
}

// ---------------------------------------------------------------- files

void TStiftplotter::WriteToStream(StreamWriter& w)
{
    // The order of these writes is the file format: ReadFromStream must read the same fields in
    // the same order and types.
    TPanelElement::WriteToStream(w);
    WriteClientSize(w, size());
    w.writeBoolean(GridInFront);
    w.writeBoolean(CentreLineX);
    w.writeBoolean(CentreLineY);
    w.writeRawInt32(std::int32_t(TextColour));
    w.writeRawInt32(std::int32_t(HintergrundFarbe));
    w.writeRawInt32(std::int32_t(GridColour));
    // The stored labels are written, not those of the current range, so a run leaves the labels in
    // the file unchanged.
    for (const QString& s : m_storedLabels)
        w.writeString(s);
    w.writeString(XUnit);
    w.writeString(YUnit);
    w.writeInteger(Grid);
    w.writeInteger(Format);
    for (bool b : {ShowTop, ShowBottom, ShowRight, ShowLeft})
        w.writeBoolean(b);
    PrintSettings.Write(w);
}

void TStiftplotter::ReadFromStream(StreamReader& r, int fileVersion)
{
    // The plotter's fields are first read into locals and taken over together after the last read,
    // so a file rejected on the way does not leave them half changed.
    TPanelElement::ReadFromStream(r, fileVersion);
    const QSize size = ReadClientSize(r);
    const bool gridInFront = r.readBoolean();
    const bool centreX = r.readBoolean();
    const bool centreY = r.readBoolean();
    const TColor text = TColor(std::uint32_t(r.readRawInt32()));
    const TColor background = TColor(std::uint32_t(r.readRawInt32()));
    const TColor grid = TColor(std::uint32_t(r.readRawInt32()));
    // Four labels in the order left, right, bottom, top, then the x unit and the y unit.
    QString strings[6];
    for (QString& s : strings)
        s = r.readString();
    const int kind = r.readInteger();
    // DrawGrid and the file know only the kinds from NoGrid to Polar; another number is reported
    // as a bad value.
    if (kind < NoGrid || kind > Polar)
        r.fail(StreamError::Kind::BadValue, Lang3("Rasterart %1", "grid kind %1", "type de grille %1").arg(kind));
    const int format = r.readInteger();
    if (format < ExportJpeg || format > ExportBmp)
        r.fail(StreamError::Kind::BadValue,
               Lang3("Exportformat %1", "export format %1", "format d´exportation %1").arg(format));
    bool shown[4];
    for (bool& b : shown)
        b = r.readBoolean();
    TPrintSettings print = PrintSettings;
    print.Read(r);
    GridInFront = gridInFront;
    CentreLineX = centreX;
    CentreLineY = centreY;
    TextColour = text;
    HintergrundFarbe = background;
    GridColour = grid;
    m_storedLabels = {strings[0], strings[1], strings[2], strings[3]};
    XUnit = strings[4];
    YUnit = strings[5];
    Grid = kind;
    Format = format;
    ShowTop = shown[0];
    ShowBottom = shown[1];
    ShowRight = shown[2];
    ShowLeft = shown[3];
    PrintSettings = print;
    resize(size);
    fitBitmap();
    // fitBitmap erases only when the size changes; this call also brings the new colours, grid and
    // labels to an image that kept its size.
    Clear();
    update();
}
