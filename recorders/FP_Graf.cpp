/*
 * Joins a chart, a button bar and a recorder model in one panel element. Buttons and popup entries
 * arrive as integer tags in Command, which works on the model or the chart, or calls the functions
 * installed with SetRecorderEvents; hotkeys take the same paths. The model reports view changes
 * through callbacks that end in pushView, while a zoom made in the chart returns through
 * chartZoomed, with m_syncing keeping the two from answering each other. The curves draw display
 * lists built from the model's samples, so they are emptied before those samples go. Saving first
 * copies the chart's texts, colours and comments into the model, and loading copies them back.
 */
#include "recorders/FP_Graf.h"

#include "core/Clock.h"
#include "core/FileIdentity.h"
#include "core/FilePlaces.h"
#include "core/Globals.h"
#include "core/IniFile.h"
#include "core/Messages.h"
#include "core/Stream.h"
#include "core/Translation.h"
#include "core/ui/SaveDialog.h"
#include "recorders/GrfFile.h"

#include <QComboBox>
#include <QContextMenuEvent>
#include <QFileDialog>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QToolButton>

#include <algorithm>

using namespace recorder;

namespace {

// tag is the number handed to TYT_Control::OnCommand, x and y the place inside the bar. Where en
// is null, de goes through Translate instead of Lang3.
struct ButtonSpec {
    int tag;
    int x, y;
    const char* de;
    const char* en;
    const char* fr;
    const char* glyph;
};

// Hints in German, English and French; nullptr: the German text translated.
const ButtonSpec kButtons[] = {
    {1, 1, 1, "Aufnahme", "Record", "Rec", "\u25CF"},
    {2, 23, 1, "Stop", "Stop", "Stop", "\u25A0"},
    {6, 45, 1, "Drucken", "Print", "Imprimer", "P"},
    {8, 67, 1, "Laden", "Load", "Charger", "L"},
    {7, 89, 1, "Speichern", "Save", "Sauver", "S"},
    {10, 111, 1, "Zwischenablage", "Clipboard", "Presse-papiers", "C"},
    {11, 1, 23, "Zoom Y+", "Zoom +", "Zoomer +", "+"},
    {12, 23, 23, "Zoom Y-", "Zoom -", "Zoomer -", "-"},
    {5, 45, 23, "Zoom alles", "Zoom all", "Zoomer tout", "A"},
    {14, 67, 23, "Zoom Reset", "Zoom Reset", "Zoomer reset", "R"},
    {15, 89, 23, "Vorherige Seite", "Previous page", "Prochaine précédente", "<"},
    {16, 111, 23, "Nächste Seite", "Next page", "Prochaine suivante", ">"},
    {9, 133, 23, "Eigenschaften", nullptr, nullptr, "..."},
    {13, 157, 23, "Wiedergabe", "Play", "Play", "\u25B6"},
};

// Tag 0 marks a separator; the "-" texts of such a row are not used.
struct MenuSpec {
    const char* de;
    const char* en;
    const char* fr;
    int tag;
};

// The row order counts: kPlayMenuItem, kZoomResetItem and kLoadItem index the finished menu,
// separators included. "Zoom reset" is at 7 because rows 3 and 5 are separators, so inserting or
// moving a row means adjusting those constants.
const MenuSpec kMenu[] = {
    {"Aufnahme", "Record", "Record", 1},
    {"Wiedergabe", "Play", "Play", 13},
    {"Stop", "Stop", "Stop", 2},
    {"-", "-", "-", 0},
    {"Einstellungen...", "Settings...", "Setup...", 9},
    {"-", "-", "-", 0},
    {"Zoom alles", "Zoom all", "Zoomer tout", 5},
    {"Zoom reset", "Zoom reset", "Zoom reset", 14},
    {"-", "-", "-", 0},
    {"Laden...", "Load...", "Charger...", 8},
    {"Speichern...", "Save...", "Sauver...", 7},
    {"Drucken...", "Print...", "Imprimer...", 6},
    {"Zwischenablage", "Clipboard", "Presse-papiers", 10},
};

// The constants ending in Item are positions in m_menu->actions(), while kLoadTag is a command
// tag: loading is tag 8 but menu position 9.
constexpr int kPlayMenuItem = 1;
constexpr int kLoadTag = 8;
constexpr int kZoomResetItem = 7;
constexpr int kLoadItem = 9;
// WriteToStream and ReadFromStream must pass the same length for the unit. LoadState cuts a unit
// from a state file to it as well.
constexpr int kGrafUnitLength = 10;
// Largest pen width accepted from a stream; a stored 11 makes readIntIn throw.
constexpr int kMaxPenWidth = 10;

QString fileFilter()
{
    return QStringLiteral("Graph (*.GRF)");
}

// Changes a copy of the label's own palette, so its other colour roles stay as they are.
void setLabelColour(QLabel& label, const QColor& colour)
{
    QPalette pal = label.palette();
    pal.setColor(QPalette::WindowText, colour);
    label.setPalette(pal);
}

// Both bounds are inclusive. The position is taken before the read so that the error points at the
// start of the bad value, not behind it.
int readIntIn(StreamReader& r, int lo, int hi, const QString& what)
{
    const qint64 at = r.stream().position();
    const int v = r.readInteger();
    if (v < lo || v > hi)
        throw StreamError(StreamError::Kind::BadValue, at, what);
    return v;
}

// NaN and infinity are refused here, before they can reach the Y range or the sample period.
double readFinite(StreamReader& r, const QString& what)
{
    const qint64 at = r.stream().position();
    const double v = double(r.readRawReal48());
    if (!std::isfinite(v))
        throw StreamError(StreamError::Kind::BadValue, at, what);
    return v;
}

} // namespace

// ---------------------------------------------------------------- button bar

TYT_Control::TYT_Control(QWidget* parent) : QFrame(parent)
{
    // The height holds both button rows: the second starts at 23 and is 22 high, which gives 45.
    // The bar is still hidden, so Qt delivers the resize event only on showing, when the box and
    // labels that resizeEvent uses without a check exist.
    resize(317, 45);
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Sunken);
    setAutoFillBackground(true);
    for (const ButtonSpec& b : kButtons) {
        auto* button = new QToolButton(this);
        button->setAutoRaise(true);
        button->setGeometry(b.x, b.y, 22, 22);
        button->setText(QString::fromUtf8(b.glyph));
        if (b.tag == 1) {
            QPalette pal = button->palette();
            pal.setColor(QPalette::ButtonText, Qt::red);
            button->setPalette(pal);
        }
        // The lambda outlives this loop, so it captures its own copy of the tag. OnCommand is
        // looked up at the click and may therefore be set after construction, as TFPGraf does.
        const int tag = b.tag;
        connect(button, &QToolButton::clicked, this, [this, tag] {
            if (OnCommand)
                OnCommand(tag);
        });
        // Button() searches this list by tag; the buttons themselves belong to the bar as Qt
        // children.
        m_buttons.emplace_back(b.tag, button);
    }
    // The x given here is provisional, since resizeEvent moves the labels to the right end. The y
    // and the height last, because resizeEvent takes them from the label.
    auto label = [this](int x, int y, Qt::Alignment align) {
        auto* l = new QLabel(this);
        l->setGeometry(x, 1 + y, 111, 13);
        l->setAlignment(align | Qt::AlignVCenter);
        QFont f = l->font();
        f.setPixelSize(11);
        l->setFont(f);
        setLabelColour(*l, Qt::black);
        return l;
    };
    StatusLabel = label(2, 2, Qt::AlignRight);
    xPosLabel = label(4, 15, Qt::AlignLeft);
    yPosLabel = label(4, 28, Qt::AlignLeft);
    TB_Combo = new QComboBox(this);
    TB_Combo->setGeometry(134, 1, 65, 21);
    TB_Combo->setMaxVisibleItems(32);
    QFont small = TB_Combo->font();
    small.setPixelSize(11);
    TB_Combo->setFont(small);
    QPalette pal = TB_Combo->palette();
    pal.setColor(QPalette::Base, Qt::black);
    pal.setColor(QPalette::Button, Qt::black);
    pal.setColor(QPalette::Text, Qt::cyan);
    pal.setColor(QPalette::ButtonText, Qt::cyan);
    TB_Combo->setPalette(pal);
    // Items are added in time base order, so the box's index is the model's TimebaseIndex.
    for (int i = 0; i < kTimebaseCount; ++i)
        TB_Combo->addItem(TimebaseName(i));
    // Wide enough for every time base ("100 ms", "30 min").
    TB_Combo->resize(std::max(65, TB_Combo->sizeHint().width()), 21);
    // activated fires on a choice by the user, not on setCurrentIndex. The element can thus set
    // the box from the model without starting a time base change, and the hotkeys have to call
    // TimebaseSelected themselves.
    connect(TB_Combo, &QComboBox::activated, this, [this] {
        if (OnTimebase)
            OnTimebase();
    });
    SetLanguageHints();
}

void TYT_Control::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    // The read-out keeps to the right end of the bar, right of the
    // time-base box.
    const int left = std::max(width() - 115, TB_Combo->geometry().right() - 1);
    // With a bar of 317 pixels and a box of 65, left is 202 (317 - 115, against 197 from the box),
    // so StatusLabel starts at 204 and is 111 wide. When a wider box pushes left further right,
    // the labels shrink instead of running over the bar's edge.
    for (QLabel* l : {StatusLabel, xPosLabel, yPosLabel}) {
        const int x = left + (l == StatusLabel ? 2 : 4);
        l->setGeometry(x, l->y(), std::min(111, width() - x - 2), l->height());
    }
}

// Returns null for a tag without a button. The callers in this file pass tags listed in kButtons
// and use the result unchecked, so removing such a row breaks them.
QToolButton* TYT_Control::Button(int tag) const
{
    for (const auto& [t, b] : m_buttons)
        if (t == tag)
            return b;
    return nullptr;
}

void TYT_Control::SetLanguageHints()
{
    for (const ButtonSpec& b : kButtons)
        Button(b.tag)->setToolTip(b.en ? Lang3(b.de, b.en, b.fr) : Translate(QString::fromUtf8(b.de)));
    TB_Combo->setToolTip(Translate(QStringLiteral("Abtastrate")));
}

// ---------------------------------------------------------------- element

TFPGraf::TFPGraf(QWidget* parent) : TPanelElement(parent)
{
    m_menu = new QMenu(this);
    for (const MenuSpec& m : kMenu) {
        if (m.tag == 0) {
            m_menu->addSeparator();
            continue;
        }
        QAction* a = m_menu->addAction(Lang3(m.de, m.en, m.fr));
        const int tag = m.tag;
        // The tag is stored in the action because the loop below picks entries by it. Separators
        // carry no data, read as 0 and match none of the tags.
        a->setData(tag);
        connect(a, &QAction::triggered, this, [this, tag] { Command(tag); });
    }
    // What looks at the samples or hands them on (zoom, save, print, copy);
    // recording, playing, the settings and loading belong to the run or to
    // the designer's dialog.
    for (QAction* a : m_menu->actions())
        if (const int tag = a->data().toInt(); tag == 5 || tag == 14 || tag == 7 || tag == 6 || tag == 10)
            OfferAfterRun({a});
    BevelOuter = bvLowered;
    BevelWidth = 1;

    ButtonBar = new TYT_Control(this);
    ButtonBar->OnCommand = [this](int tag) { Command(tag); };
    ButtonBar->OnTimebase = [this] { TimebaseSelected(); };
    // A new recorder samples every 100 ms and its time base says so: a
    // project read again applies the stored index, which must give the
    // same period.
    m_model.TimebaseIndex = kDefaultTimebase;
    m_model.SamplePeriod = TimebasePeriod(kDefaultTimebase);
    ButtonBar->TB_Combo->setCurrentIndex(kDefaultTimebase);
    setMinimumSize(kMinWidth, kMinHeight);

    Graf = new TGraf(this);
    Graf->BevelOuter = bvNone;
    Graf->BevelInner = bvNone;
    Graf->BorderWidth = 0;
    Graf->SetTimeMode(tmZeit);
    Graf->AutoZoomOn = false;
    Graf->Raster->OnReadout = [this] { showReadout(); };
    Graf->SetStartZeit(Clock::instance().now());
    Graf->PrintSettings.Scale = 0.5L;
    Graf->PrintSettings.ZoomPosition = 120;
    Graf->PrintSettings.Centred = true;
    Graf->PrintSettings.PrinterIndex = -1;
    // One curve per channel, in channel order: the rest of the class uses Curves[k] for channel k,
    // in most places without checking the size.
    for (int k = 0; k < kChannelCount; ++k) {
        TKurve& c = Graf->AddCurve();
        c.Color = m_model.Styles[k].Colour;
    }
    showUnit(m_model.yRangeUnit);
    Graf->OnZoomChanged = [this] { chartZoomed(); };

    // These three callbacks are the model's way to the chart. They capture this, so the destructor
    // has to reset them.
    m_model.OnZoomChanged = [this] { pushView(); };
    m_model.OnRepaint = [this](unsigned parts) { repaintParts(parts); };
    m_model.OnScroll = [this](int n) { Graf->ScrollBy(n); };
    // Model and chart each hold the start time; this gives the model the one just set in the
    // chart.
    m_model.StartZeit = toDateTimeValue(Graf->StartZeit());

    // The button is a child of the chart, not of the bar, so it can still be reached to bring back
    // a hidden bar.
    ToggleButton = new QToolButton(Graf);
    ToggleButton->setAutoRaise(true);
    connect(ToggleButton, &QToolButton::clicked, this, [this] { SetBedienteilSichtbar(!m_bedienteil); });

    resize(320, 192);
    // Resizing a hidden widget sends no event at once, so the layout is done by hand. It needs the
    // bar, the chart and the toggle button, and cannot move above their creation.
    layoutParts();
    pushView();
    m_model.FollowRecording(1);
    SetHint(Lang3("Y(t)-Schreiber", "Y(t)-Plotter", "Plotteur-Y(t)"));
    SetBedienteilSichtbar(true);
    BackgroundFollowsPanel = false;
    SetHintergrundFarbe(TColor(0xFFFFFF));
    HotkeyActions = {QStringLiteral(" ---"), QStringLiteral("= REC"), QStringLiteral("= STP"),
                     QStringLiteral("= PLY"), QStringLiteral("= CPY"), QStringLiteral("= PRT"),
                     QStringLiteral("= ZM+"), QStringLiteral("= ZM-"), QStringLiteral("= ZMA"),
                     QStringLiteral("= ZMR"), QStringLiteral("= SC+"), QStringLiteral("= SC-"),
                     QStringLiteral("= TB+"), QStringLiteral("= TB-")};
    for (int i = 0; i < kHotkeys; ++i)
        AddHotkey();
}

TFPGraf::~TFPGraf()
{
    // Nothing may call the component or draw freed records any more.
    m_model.OnStop = m_model.OnRecord = m_model.OnPlay = m_model.OnSampleRateChange = nullptr;
    m_model.OnZoomChanged = nullptr;
    m_model.OnRepaint = nullptr;
    m_model.OnScroll = nullptr;
    Graf->OnZoomChanged = nullptr;
    // Graf is a Qt child and outlives this destructor body, so its curves must not keep lists that
    // lead to the model's samples.
    for (TKurve* c : Graf->Curves)
        c->CurvePoints.clear();
}

// The bar takes the bottom of the area inside the bevel and the chart the rest: with 190 pixels
// inside, the chart gets 145 above a visible bar of 45 and all 190 when the bar is hidden.
void TFPGraf::layoutParts()
{
    const int e = BevelExtent();
    const QRect inside = rect().adjusted(e, e, -e, -e);
    const int bar = m_bedienteil ? ButtonBar->height() : 0;
    // QRect::bottom() is the last row inside the rectangle, hence the + 1. A hidden bar is placed
    // too, so it is in position when shown.
    ButtonBar->setGeometry(inside.left(), inside.bottom() + 1 - ButtonBar->height(), inside.width(),
                           ButtonBar->height());
    Graf->setGeometry(inside.left(), inside.top(), inside.width(), std::max(inside.height() - bar, 0));
    ToggleButton->setGeometry(1, Graf->height() - 16, 15, 15);
    ToggleButton->raise();
    // A hidden chart lays its parts out only when shown: the plot is the
    // chart's width less the 30 pixels of the y axis (the chart has no frame).
    m_model.PanelWidth = std::max(Graf->width() - 30, 1);
    m_model.RasterWidth = m_model.PanelWidth;
    // The lists are rebuilt after PanelWidth and RasterWidth are set and then handed to the chart;
    // in the other order the curves would be drawn from lists made for the old width.
    m_model.RebuildDisplayLists();
    pushLists();
}

void TFPGraf::resizeEvent(QResizeEvent* event)
{
    TPanelElement::resizeEvent(event);
    layoutParts();
}

void TFPGraf::SetBedienteilSichtbar(bool visible)
{
    // layoutParts reads this flag, so it is set first. It holds the wish rather than isVisible(),
    // which is false as long as the window itself is not shown.
    m_bedienteil = visible;
    ButtonBar->setVisible(visible);
    ToggleButton->setArrowType(visible ? Qt::DownArrow : Qt::UpArrow);
    ButtonBar->raise();
    layoutParts();
}

// ---- model and chart

void TFPGraf::pushLists()
{
    // Has to follow each RebuildDisplayLists made here, otherwise the curves go on drawing the
    // previous lists.
    for (int k = 0; k < kChannelCount && k < int(Graf->Curves.size()); ++k)
        Graf->Curves[size_t(k)]->CurvePoints = m_model.DisplayList(k);
}

void TFPGraf::pushView()
{
    const chart::TView& v = m_model.View;
    // v refers to the model's own view. If SetZoom reports its change, chartZoomed would write the
    // chart's scales back into that view and rebuild the lists; the flag makes it return at once.
    m_syncing = true;
    Graf->SetZoom(v.XLow, v.XHigh, v.YLow, v.YHigh);
    m_syncing = false;
    pushLists();
}

void TFPGraf::chartZoomed()
{
    if (m_syncing)
        return;
    // The view is assigned directly instead of through the model's SetZoom, so the model does not
    // send the same zoom back to the chart.
    m_model.View = {Graf->XScale->XLow, Graf->XScale->XHigh, Graf->YScale->YLow, Graf->YScale->YHigh};
    m_model.RebuildDisplayLists();
    pushLists();
}

// parts is a set of rp... bits, so a single call can request several areas.
void TFPGraf::repaintParts(unsigned parts)
{
    if (parts & rpPlot)
        Graf->ClientPanel->update();
    if (parts & rpXScale)
        Graf->XScale->update();
    if (parts & rpYScale)
        Graf->YScale->update();
}

void TFPGraf::showUnit(const QString& unit)
{
    // Setting the text does not resize a label that stands outside a layout, so adjustSize
    // follows; a longer unit would otherwise be cut off.
    Graf->YUnitLabel->setText(unit);
    Graf->YUnitLabel->adjustSize();
}

void TFPGraf::showReadout()
{
    ButtonBar->xPosLabel->setText(Graf->Raster->XReadout);
    // The Y value comes from the raster without its unit, which is added here from the model.
    ButtonBar->yPosLabel->setText(Graf->Raster->YReadout + QLatin1Char(' ') + m_model.yRangeUnit);
}

TColor TFPGraf::TextColour() const
{
    // The unit label's palette is the store for the text colour; SetTextColour writes it there and
    // WriteToStream reads it back through this method.
    return fromQColor(Graf->YUnitLabel->palette().color(QPalette::WindowText));
}

void TFPGraf::SetTextColour(TColor colour)
{
    setLabelColour(*Graf->YUnitLabel, toQColor(colour));
    setLabelColour(*Graf->XUnitLabel, toQColor(colour));
    Graf->XScale->AxisColour = colour;
    Graf->YScale->AxisColour = colour;
    Graf->XScale->update();
    Graf->YScale->update();
}

// Chart and model each hold this switch, so it is changed here for both. Streams and state files
// store the chart's copy.
void TFPGraf::SetAutoZoom(bool on)
{
    Graf->AutoZoomOn = on;
    m_model.AutoZoomOn = on;
}

void TFPGraf::modelFromChart()
{
    // For these fields the chart holds the current values, since the user edits them there, so
    // this has to run before a graph is written. Limits, curve texts and colours are copied the
    // same way.
    m_model.XUnit = Graf->XUnitLabel->text();
    m_model.YUnit = Graf->YUnitLabel->text();
    m_model.TimeMode = Graf->TimeMode();
    m_model.StartZeit = toDateTimeValue(Graf->StartZeit());
    m_model.PrintSettings.Headline = Graf->PrintSettings.Headline;
    m_model.PrintSettings.Remarks = Graf->PrintSettings.Remarks;
    m_model.Limits = {Graf->XMinLimit, Graf->XMaxLimit, Graf->YMinLimit, Graf->YMaxLimit};
    for (int k = 0; k < kChannelCount; ++k) {
        const TKurve& c = *Graf->Curves[size_t(k)];
        m_model.Styles[k] = {c.CurveText, c.CurveName, c.Color};
    }
    // Without this, a second save would append the comments again. Comments marked Deleted stay in
    // the chart's list and are left out.
    m_model.Comments.clear();
    for (const TKommentar* c : Graf->Raster->Comments)
        if (!c->Deleted)
            m_model.Comments.push_back({c->text(), c->LabelX, c->LabelY, c->PointX, c->PointY});
}

void TFPGraf::chartFromModel()
{
    Graf->XUnitLabel->setText(m_model.XUnit);
    Graf->YUnitLabel->setText(m_model.YUnit);
    Graf->XUnitLabel->adjustSize();
    Graf->YUnitLabel->adjustSize();
    Graf->SetTimeMode(m_model.TimeMode);
    Graf->SetStartZeit(fromDateTimeValue(m_model.StartZeit));
    Graf->PrintSettings.Headline = m_model.PrintSettings.Headline;
    Graf->PrintSettings.Remarks = m_model.PrintSettings.Remarks;
    Graf->XMinLimit = m_model.Limits.XMin;
    Graf->XMaxLimit = m_model.Limits.XMax;
    Graf->YMinLimit = m_model.Limits.YMin;
    Graf->YMaxLimit = m_model.Limits.YMax;
    // Pen widths take no part in this exchange: they stay in the curves and are kept by the
    // element's stream.
    for (int k = 0; k < kChannelCount; ++k) {
        TKurve& c = *Graf->Curves[size_t(k)];
        c.CurveText = m_model.Styles[k].CurveText;
        c.CurveName = m_model.Styles[k].CurveName;
        c.Color = m_model.Styles[k].Colour;
    }
    Graf->Raster->ClearComments();
    for (const TCommentData& d : m_model.Comments) {
        // The comment is created at a dummy position; text, label and anchor point are then set
        // from the stored values, which replaces whatever place AddComment gave it.
        TKommentar& c = Graf->Raster->AddComment(0, 0);
        c.SetText(d.Text);
        c.LabelX = d.LabelX;
        c.LabelY = d.LabelY;
        c.PointX = d.PointX;
        c.PointY = d.PointY;
    }
    // The view goes to the chart last, together with the display lists, once start time, limits
    // and curves are in place.
    pushView();
    Graf->RasterChanged();
}

// ---- commands

void TFPGraf::Clear()
{
    // The curves let go of their lists before the model drops the samples; pushLists at the end
    // gives them the lists of the emptied model.
    for (TKurve* c : Graf->Curves)
        c->CurvePoints.clear();
    Graf->Raster->ClearComments();
    m_model.Clear();
    pushLists();
}

// Usable without a component attached: OnStop may be empty, and the raster is redrawn either way.
void TFPGraf::stopEvent()
{
    if (m_model.OnStop)
        m_model.OnStop();
    Graf->Raster->update();
}

// Tags come from kButtons and kMenu, and an unknown one is ignored. Tag 3, which clears without
// recording, is in neither table.
void TFPGraf::Command(int tag)
{
    switch (tag) {
    case 1:
        // A running recording ends (and is saved) before its samples go.
        if (m_model.Running())
            stopEvent();
        // The samples go before OnRecord, so the new recording begins with empty channels and no
        // comments from the last one.
        Clear();
        if (m_model.OnRecord)
            m_model.OnRecord();
        break;
    case 2:
        stopEvent();
        break;
    case 3:
        Clear();
        break;
    case 5:
        m_model.AutoZoom();
        break;
    case 6:
        Graf->ShowPrintPreview();
        break;
    case 7: {
        // The dialog is kept in a lambda because it is needed twice: called here for the first
        // name and passed on, so that ChooseFileToWrite can ask again. An empty name means that
        // nothing is written.
        const auto ask = [this] {
            return AskSaveFileName(this, QString(), WritableFolder(QDir::currentPath()), fileFilter(),
                                   QStringLiteral("GRF"));
        };
        const QString file = ChooseFileToWrite(ask(), ask);
        if (!file.isEmpty()) {
            QString error;
            if (!SaveGraph(file, &error))
                showError(error);
        }
        break;
    }
    case 8: {
        // A cancelled dialog returns an empty name, and the present recording stays untouched.
        const QString name = QFileDialog::getOpenFileName(this, QString(), QString(), fileFilter());
        if (!name.isEmpty()) {
            QString error;
            if (!LoadGraph(name, &error))
                showError(error);
        }
        break;
    }
    case 9:
        EditProperties();
        break;
    case 10:
        Graf->CopyToClipboard();
        break;
    case 11:
        Graf->ZoomYIn();
        break;
    case 12:
        Graf->ZoomYOut();
        break;
    case 13:
        if (m_model.OnPlay)
            m_model.OnPlay();
        break;
    case 14:
        m_model.ZoomReset();
        break;
    case 15:
        m_model.PreviousPage();
        break;
    case 16:
        m_model.NextPage();
        break;
    default:
        break;
    }
}

// Stores the chosen index and leaves SamplePeriod alone; the period changes in ApplyTimebase.
// Until then index and period can differ, which LoadState allows for.
void TFPGraf::TimebaseSelected()
{
    m_model.TimebaseIndex = ButtonBar->TB_Combo->currentIndex();
}

void TFPGraf::HotkeyPressed(THotkey& hotkey)
{
    QComboBox& box = *ButtonBar->TB_Combo;
    switch (hotkey.Action) {
    case Rec: Command(1); break;
    case Stp: Command(2); break;
    case Ply: Command(13); break;
    case Cpy: Graf->CopyToClipboard(); break;
    case ZoomIn: Graf->ZoomYIn(); break;
    case ZoomOut: Graf->ZoomYOut(); break;
    case ZoomAll: m_model.AutoZoom(); break;
    case ZoomRst: m_model.ZoomReset(); break;
    case PageNext: m_model.NextPage(); break;
    case PagePrev: m_model.PreviousPage(); break;
    case TbUp:
        // The steps stop at the last and first entry instead of wrapping round. SetRunning
        // disables the box, so these keys do nothing during a run.
        if (box.isEnabled() && box.currentIndex() < box.count() - 1) {
            box.setCurrentIndex(box.currentIndex() + 1);
            TimebaseSelected();
        }
        break;
    case TbDown:
        if (box.isEnabled() && box.currentIndex() > 0) {
            box.setCurrentIndex(box.currentIndex() - 1);
            TimebaseSelected();
        }
        break;
    default:
        break;
    }
}

// Printing is the one action taken on release; HotkeyPressed lets Prt fall through to its default
// branch.
void TFPGraf::HotkeyReleased(THotkey& hotkey)
{
    if (hotkey.Action == Prt)
        Graf->PrintChart();
}

QMenu& TFPGraf::PopupMenu()
{
    return *m_menu;
}

// Brings the two entries that depend on the run up to date. Nothing updates them when a run starts
// or ends, so this is called each time before the actions are shown or handed out.
void TFPGraf::PreparePopup()
{
    const QList<QAction*> items = m_menu->actions();
    items[kZoomResetItem]->setEnabled(!m_model.Running());
    items[kLoadItem]->setEnabled(!m_model.Running());
}

QList<QAction*> TFPGraf::RecordingActions()
{
    PreparePopup();
    return TPanelElement::RecordingActions();
}

void TFPGraf::contextMenuEvent(QContextMenuEvent* event)
{
    if (userEdit) {
        // In Qt an ignored context menu event passes on to the parent widget, so while userEdit is
        // set the parent can answer the click.
        event->ignore();
        return;
    }
    PreparePopup();
    m_menu->exec(event->globalPos());
}

// ---- what the component uses

void TFPGraf::SetRecorderEvents(std::function<void()> rateChanged, std::function<void()> record,
                                std::function<void()> play, std::function<void()> stop)
{
    // Each function may be empty: Command and stopEvent test theirs before calling. A later call
    // replaces all four.
    m_model.OnSampleRateChange = std::move(rateChanged);
    m_model.OnRecord = std::move(record);
    m_model.OnPlay = std::move(play);
    m_model.OnStop = std::move(stop);
}

void TFPGraf::ApplyTimebase()
{
    // A new period outside a playback clears the samples: the curves and
    // comments must not outlive them.
    if (!m_model.Playback && m_model.TimebaseIndex >= 0 && m_model.TimebaseIndex < kTimebaseCount) {
        // This must come before the model's ApplyTimebase, which frees the samples. During a
        // playback, or with an index outside the list, curves and comments stay.
        for (TKurve* c : Graf->Curves)
            c->CurvePoints.clear();
        Graf->Raster->ClearComments();
    }
    m_model.ApplyTimebase();
    if (m_model.TimebaseIndex >= 0 && m_model.TimebaseIndex < kTimebaseCount)
        ButtonBar->TB_Combo->setCurrentIndex(m_model.TimebaseIndex);
}

std::size_t TFPGraf::SampleCount(int channel) const
{
    // An unknown channel counts as empty, so a loop up to SampleCount does nothing for it.
    return channel >= 0 && channel < kChannelCount ? m_model.Channel(channel).size() : 0;
}

double TFPGraf::SampleTime(int channel, std::size_t i) const
{
    // Unlike in SampleCount, the channel is not checked: it must lie between 0 and kChannelCount -
    // 1, and i below SampleCount(channel). The same holds for SampleValue.
    return m_model.Channel(channel).at(i).t;
}

double TFPGraf::SampleValue(int channel, std::size_t i) const
{
    return m_model.Channel(channel).at(i).y;
}

void TFPGraf::SetRunning(bool running)
{
    m_model.SetRunning(running);
    Graf->SetLocked(running);
    Graf->XUnitLabel->setVisible(!running);
    ButtonBar->xPosLabel->clear();
    ButtonBar->yPosLabel->clear();
    ButtonBar->TB_Combo->setEnabled(!running);
    // A file loaded now would replace what the run records, as the
    // popup's "Laden..." would.
    ButtonBar->Button(kLoadTag)->setEnabled(!running);
    // The cursor follows the model's Playback flag, so that flag has to be set before SetRunning
    // is called.
    Graf->PlayCursor->setVisible(m_model.Playback);
}

void TFPGraf::SetStatus(const QString& text, TColor colour)
{
    ButtonBar->StatusLabel->setText(text);
    setLabelColour(*ButtonBar->StatusLabel, toQColor(colour));
}

void TFPGraf::PlaceCursor(double t)
{
    // The cursor is a strip one pixel wide over the raster's full height, placed at the pixel that
    // belongs to time t.
    Graf->PlayCursor->setGeometry(Graf->Raster->XToPixel(t), 0, 1, Graf->Raster->height());
}

void TFPGraf::ShowPlayControls(bool visible)
{
    // Button and menu entry for tag 13 are hidden together; the entry is found by its position,
    // not by its tag.
    ButtonBar->Button(13)->setVisible(visible);
    m_menu->actions()[kPlayMenuItem]->setVisible(visible);
}

void TFPGraf::SetStartTime(const QDateTime& start)
{
    // Both copies are set: modelFromChart takes the chart's start time before a save, so a change
    // made in the model alone would be lost.
    Graf->SetStartZeit(start);
    m_model.StartZeit = toDateTimeValue(start);
}

QByteArray TFPGraf::RecordingBytes()
{
    // Texts, colours and comments edited in the chart reach the model only here, so the bytes
    // would lack them without this call.
    modelFromChart();
    return GrfBytes(m_model);
}

bool TFPGraf::SaveGraph(const QString& fileName, QString* error)
{
    modelFromChart();
    // The qualification is needed because the member function of the same name hides the free one.
    return recorder::SaveGraph(m_model, fileName, error);
}

bool TFPGraf::LoadGraph(const QString& fileName, QString* error)
{
    // Loading replaces the samples, so the curves are emptied first. This happens before the file
    // is opened: a failed load also loses the displayed comments.
    for (TKurve* c : Graf->Curves)
        c->CurvePoints.clear();
    Graf->Raster->ClearComments();
    // A file before version 40 holds no time mode and start time: the
    // chart's own stay.
    m_model.TimeMode = Graf->TimeMode();
    m_model.StartZeit = toDateTimeValue(Graf->StartZeit());
    const bool ok = recorder::LoadGraph(m_model, fileName, error);
    // The box needs a valid entry, so a file's index of -1 selects item 0. The clamped value is
    // not written back to the model.
    ButtonBar->TB_Combo->setCurrentIndex(std::clamp(m_model.TimebaseIndex, 0, kTimebaseCount - 1));
    // Runs after a failure too, so that the chart shows whatever state the model is left in.
    chartFromModel();
    return ok;
}

QStringList TFPGraf::DataFiles() const
{
    // No import gives an empty list, not a list holding one empty name.
    if (ImportFileName.isEmpty())
        return {};
    return {ImportFileName};
}

void TFPGraf::SetHintergrundFarbe(TColor color)
{
    TPanelElement::SetHintergrundFarbe(color);
    Graf->SetPlotColour(color);
    // The Y scale is redrawn only when its colour really changes.
    if (Graf->YScale->Color != color) {
        Graf->YScale->Color = color;
        Graf->YScale->update();
    }
}

// A positive TimeWindow fixes the time axis, zero or less keeps the present one. A window of 60
// with a Y range of -5 to 5 shows times 0 to 60 at that height, whatever the zoom was before.
void TFPGraf::applyRange()
{
    if (m_model.TimeWindow > 0)
        m_model.SetZoom(0, m_model.TimeWindow, m_model.yRangeLow, m_model.yRangeHigh);
    else
        m_model.SetZoom(m_model.View.XLow, m_model.View.XHigh, m_model.yRangeLow, m_model.yRangeHigh);
    repaintParts(rpPlot | rpXScale | rpYScale);
}

// ---- stream

void TFPGraf::WriteToStream(StreamWriter& w)
{
    // The order of these calls is the stream format and must match ReadFromStream. There,
    // everything from AutoZoomOn on is read from version 40 and TimeWindow from version 41, so a
    // new field belongs at the end with a version test of its own.
    TPanelElement::WriteToStream(w);
    WriteClientSize(w, size());
    w.writeRawReal48(m_model.SamplePeriod);
    w.writeRawReal48(m_model.yRangeLow);
    w.writeRawReal48(m_model.yRangeHigh);
    w.writeShortString(m_model.yRangeUnit, kGrafUnitLength);
    w.writeRawByte(Graf->SoftScroll ? 1 : 0);
    w.writeRawInt16(std::int16_t(m_model.TimebaseIndex));
    w.writeBoolean(Graf->AutoZoomOn);
    for (const TKurve* c : Graf->Curves)
        w.writeInteger(std::int32_t(c->Color));
    w.writeInteger(std::int32_t(Graf->Raster->GridLineColour));
    w.writeInteger(std::int32_t(Graf->Raster->ZeroColour));
    w.writeInteger(std::int32_t(TextColour()));
    for (const TKurve* c : Graf->Curves)
        w.writeInteger(c->PenWidth);
    w.writeString(FilePrefixText);
    w.writeString(ImportFileName);
    w.writeBoolean(Overwrite);
    w.writeBoolean(m_bedienteil);
    w.writeInteger(Graf->TimeMode());
    Graf->PrintSettings.Write(w);
    w.writeFloat(m_model.TimeWindow);
}

void TFPGraf::ReadFromStream(StreamReader& r, int fileVersion)
{
    TPanelElement::ReadFromStream(r, fileVersion);
    const QSize size = ReadClientSize(r);
    // The values are read into locals and checked before the model takes them, so a bad one throws
    // while range, unit and time base are still the old ones.
    const double period = readFinite(r, Lang3("Abtastzeit", "sample period", "période d´échantillonnage"));
    const double low = readFinite(r,
                                  Lang3("untere Grenze des Y-Bereichs", "lower end of the Y range",
                                        "limite inférieure de la plage Y"));
    const double high = readFinite(r,
                                   Lang3("obere Grenze des Y-Bereichs", "upper end of the Y range",
                                         "limite supérieure de la plage Y"));
    const QString unit = r.readShortString(kGrafUnitLength);
    const bool softScroll = r.readRawByte() != 0;
    const qint64 indexAt = r.stream().position();
    // A 0 stored by version 2 becomes kDefaultTimebase. The range check comes after this shift and
    // so judges the index that is really used.
    int index = r.readRawInt16();
    // Streams before version 3 count the time bases from 100 ms.
    if (fileVersion < 3)
        index += kDefaultTimebase;
    if (index < 0 || index >= kTimebaseCount)
        throw StreamError(StreamError::Kind::BadValue, indexAt, Lang3("Zeitbasis", "time base", "base de temps"));
    m_model.SamplePeriod = period;
    m_model.yRangeLow = low;
    m_model.yRangeHigh = high;
    m_model.yRangeUnit = unit;
    Graf->SoftScroll = softScroll;
    m_model.TimebaseIndex = index;
    showUnit(unit);
    // Comes after the index is set, since it works from that index. Outside a playback it also
    // clears curves and comments, and it sets the box.
    ApplyTimebase();
    // Only the size comes from here; the position already set is kept.
    const QRect g = geometry();
    setGeometry(g.left(), g.top(), size.width(), size.height());
    if (fileVersion >= 40) {
        // As above, this block is read completely before anything is applied: an error in a late
        // field leaves colours, pens and controls unchanged.
        const bool autoZoom = r.readBoolean();
        TColor colours[kChannelCount];
        for (TColor& c : colours)
            c = TColor(r.readInteger());
        const TColor grid = TColor(r.readInteger());
        const TColor zero = TColor(r.readInteger());
        const TColor text = TColor(r.readInteger());
        int pens[kChannelCount];
        for (int& p : pens)
            p = readIntIn(r, 0, kMaxPenWidth, Lang3("Stiftbreite", "pen width", "largeur du stylo"));
        const QString prefix = r.readString();
        const QString import = r.readString();
        const bool overwrite = r.readBoolean();
        const bool controls = r.readBoolean();
        // The bounds make the cast to TTimeMode below valid.
        const int mode = readIntIn(r, tmNone, tmUhrzeit, Lang3("Zeitmodus", "time mode", "mode de temps"));
        // Reading into a copy leaves the chart's print settings whole if Read throws.
        TPrintSettings print = Graf->PrintSettings;
        print.Remarks.clear();
        print.Read(r);
        SetAutoZoom(autoZoom);
        for (int k = 0; k < kChannelCount; ++k) {
            Graf->Curves[size_t(k)]->Color = colours[k];
            Graf->Curves[size_t(k)]->PenWidth = pens[k];
        }
        Graf->Raster->GridLineColour = grid;
        Graf->Raster->ZeroColour = zero;
        SetTextColour(text);
        FilePrefixText = prefix;
        // Kept as stored: the run resolves it, and a compiled program gets
        // a copy of the file under this name.
        ImportFileName = import;
        Overwrite = overwrite;
        SetBedienteilSichtbar(controls);
        Graf->SetTimeMode(TTimeMode(mode));
        Graf->PrintSettings = print;
    }
    // Older streams leave TimeWindow as it is. Zero and negative values are accepted, as
    // applyRange takes them for no fixed window.
    if (fileVersion >= 41) {
        const qint64 at = r.stream().position();
        const double window = double(r.readFloat());
        if (!std::isfinite(window))
            throw StreamError(StreamError::Kind::BadValue, at, Lang3("Zeitfenster", "time window", "fenêtre de temps"));
        m_model.TimeWindow = window;
    }
    // Done last for all versions, when range and window have their final values.
    applyRange();
}

// ---- state files

namespace {
// These names must match those in SaveState and LoadState: a check demands each of them, so a key
// listed here but never written would make every saved state fail it.
const char* const kStateKeys[] = {"yRangeLow", "yRangeHigh", "yRangeUnit", "TimebaseIndex",
                                  "Softscroll", "Autozoom", "Controls"};
}

void TFPGraf::SaveState(IniFile& ini, const QString& section)
{
    // Section "A" and element "B" give "A.B". LoadState builds the same name, so a renamed element
    // no longer finds its state.
    const QString s = section + QLatin1Char('.') + ElementName();
    ini.writeFloat(s, QStringLiteral("yRangeLow"), m_model.yRangeLow);
    ini.writeFloat(s, QStringLiteral("yRangeHigh"), m_model.yRangeHigh);
    ini.writeString(s, QStringLiteral("yRangeUnit"), m_model.yRangeUnit);
    ini.writeInteger(s, QStringLiteral("TimebaseIndex"), m_model.TimebaseIndex);
    ini.writeBool(s, QStringLiteral("Softscroll"), Graf->SoftScroll);
    ini.writeBool(s, QStringLiteral("Autozoom"), Graf->AutoZoomOn);
    ini.writeBool(s, QStringLiteral("Controls"), m_bedienteil);
}

bool TFPGraf::LoadState(IniFile& ini, const QString& section, bool checkOnly)
{
    const QString s = section + QLatin1Char('.') + ElementName();
    // A check only looks for the keys and changes nothing; it also leaves m_importLoaded set for
    // the real load. That load is more lenient, as a missing key keeps the present value.
    if (checkOnly)
        return std::all_of(std::begin(kStateKeys), std::end(kStateKeys),
                           [&](const char* key) { return ini.valueExists(s, QString::fromLatin1(key)); });
    // The settings of a recording imported at this run's start win.
    if (m_importLoaded) {
        // The flag holds for one load: this one is skipped and reported as done, the next reads
        // the file again.
        m_importLoaded = false;
        return true;
    }
    const double low = double(ini.readFloat(s, QStringLiteral("yRangeLow"), m_model.yRangeLow));
    const double high = double(ini.readFloat(s, QStringLiteral("yRangeHigh"), m_model.yRangeHigh));
    // Each bound is tested by itself, so an unusable one keeps its present value while the other
    // is still taken.
    if (std::isfinite(low))
        m_model.yRangeLow = low;
    if (std::isfinite(high))
        m_model.yRangeHigh = high;
    m_model.yRangeUnit = ini.readString(s, QStringLiteral("yRangeUnit"), m_model.yRangeUnit).left(kGrafUnitLength);
    // Kept in a local because it has to be compared with the model's index before replacing it.
    const int index = ini.readInteger(s, QStringLiteral("TimebaseIndex"), m_model.TimebaseIndex);
    Graf->SoftScroll = ini.readBool(s, QStringLiteral("Softscroll"), Graf->SoftScroll);
    SetAutoZoom(ini.readBool(s, QStringLiteral("Autozoom"), Graf->AutoZoomOn));
    SetBedienteilSichtbar(ini.readBool(s, QStringLiteral("Controls"), m_bedienteil));
    // A time base outside the list changes no period. As in the properties
    // dialog, only another period restarts a running recording and clears
    // the samples: the period in force keeps what was recorded with it.
    if (index >= 0 && index < kTimebaseCount &&
        (index != m_model.TimebaseIndex || m_model.SamplePeriod != TimebasePeriod(index))) {
        // The period is compared as well as the index because TimebaseSelected stores an index
        // without applying it. The same index with an older period still in force must therefore
        // be applied here.
        m_model.TimebaseIndex = index;
        ApplyTimebase();
    } else if (m_model.TimebaseIndex >= 0 && m_model.TimebaseIndex < kTimebaseCount) {
        // Reached when the time base is unchanged or the stored index is outside the list; the box
        // then goes back to the model's own index.
        ButtonBar->TB_Combo->setCurrentIndex(m_model.TimebaseIndex);
    }
    showUnit(m_model.yRangeUnit);
    // Only the Y range is taken over; the time axis keeps its present section, and TimeWindow is
    // not consulted as it is in applyRange.
    m_model.SetZoom(m_model.View.XLow, m_model.View.XHigh, m_model.yRangeLow, m_model.yRangeHigh);
    repaintParts(rpPlot | rpXScale | rpYScale);
    return true;
}
