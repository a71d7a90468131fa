/*
 * Shows rows of measured values in a table view inside a bevelled panel and hands them on as a
 * text file, clipboard text or a document for a spreadsheet, word processor or text editor. The
 * model holds headers and cells, the view only displays them, and the column widths are kept in a
 * list of their own because a model reset makes the header lose them. Font and colours reach the
 * view through one method that must run after they change. Hotkeys and the popup menu lead to the
 * same export methods. Loading parses the table's own data completely before applying it, so a
 * damaged stream leaves those settings alone.
 */
#include "recorders/FP_Tabelle.h"

#include "core/FilePlaces.h"
#include "core/Globals.h"
#include "core/Helpers.h"
#include "core/Messages.h"
#include "core/Stream.h"
#include "core/Translation.h"
#include "core/ui/SaveDialog.h"
#include "frontpanel/elements/displays/FP_DisplaySupport.h"
#include "recorders/TableExport.h"

#include <QApplication>
#include <QClipboard>
#include <QFontMetrics>
#include <QHeaderView>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTableView>

#include <algorithm>

namespace {

constexpr int kMaxFontHeight = 1000;

TFormat DefaultFormat()
{
    TFormat f;
    f.Flags = TFormatOptions::Fixed;
    f.Digits = 4;
    f.Decimals = 2;
    return f;
}

QString CssColour(TColor c)
{
    return toQColor(c).name();
}

} // namespace

TTabelle::TTabelle(QWidget* parent) : TPanelElement(parent)
{
    resize(160, 192);
    BevelOuter = bvLowered;
    BevelWidth = 2;
    HintergrundFarbe = clWhite;
    SetHint(Lang3("Tabelle", "Table", "Table"));
    GridFont.Name = QStringLiteral("ARIAL");
    GridFont.Size = 8;
    GridFont.Height = -11;
    GridFont.Color = clBlack;
    Spaltenformate.fill(DefaultFormat());
    for (int i = 0; i < kHotkeys; ++i)
        AddHotkey();
    HotkeyActions = {QStringLiteral(" ---"), QStringLiteral("= ADD"), QStringLiteral("= RST"), QStringLiteral("= CPY"),
                     QStringLiteral("= XLS"), QStringLiteral("= DOC"), QStringLiteral("= TXT")};

    m_grid = new QTableView(this);
    m_grid->setModel(&m_model);
    m_grid->setFrameShape(QFrame::NoFrame);
    m_grid->verticalHeader()->hide();
    // A minimum of one pixel lets the font alone decide the row height; the style's own minimum
    // could otherwise hold small rows taller. The horizontal header gets the same for narrow
    // columns.
    m_grid->verticalHeader()->setMinimumSectionSize(1);
    m_grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_grid->horizontalHeader()->setMinimumSectionSize(1);
    m_grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    m_grid->horizontalHeader()->setHighlightSections(false);
    // Columns wider together than the element scroll into view, pixel by
    // pixel: the bar's end shows the last column whole however wide the
    // room beside the vertical bar is.
    m_grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_grid->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_grid->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setShowGrid(true);
    m_grid->setWordWrap(false);
    // Mouse events over the cells go to the viewport, not to the view, so the filter has to sit
    // there to catch double clicks.
    m_grid->viewport()->installEventFilter(this);
    m_grid->setContextMenuPolicy(Qt::CustomContextMenu);
    // The menu is built further down, which works because m_menu is read only when a request
    // arrives. The point comes in viewport coordinates, hence the mapping through the viewport.
    connect(m_grid, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { m_menu->popup(m_grid->viewport()->mapToGlobal(at)); });
    // Dragging a header edge and resizing from code both arrive here, which keeps m_widths in step
    // with the view for saving. Columns the list does not know are ignored.
    connect(m_grid->horizontalHeader(), &QHeaderView::sectionResized, this, [this](int column, int, int size) {
        if (column >= 0 && column < int(m_widths.size()))
            m_widths[size_t(column)] = size;
    });
    // A reset makes the header set up its sections afresh, so the remembered widths have to be put
    // back each time.
    connect(&m_model, &QAbstractItemModel::modelReset, this, [this] { ApplyWidths(); });
    // The last row stays in sight as rows come.
    connect(&m_model, &QAbstractItemModel::rowsInserted, m_grid, &QAbstractItemView::scrollToBottom);

    m_widths.assign(size_t(m_model.ColumnCount()), kDefaultColumnWidth);
    SetKanal(1);
    BuildPopupMenu();
    ApplyLook();
    LayoutGrid();
}

TTabelle::~TTabelle()
{
    // The grid goes before the model and the widths it reports to; its
    // viewport, gone half way, no longer reports its events here.
    m_grid->viewport()->removeEventFilter(this);
    delete m_grid;
    m_grid = nullptr;
}

// ---- layout and look

void TTabelle::LayoutGrid()
{
    if (!m_grid)
        return;
    const int e = BevelExtent();
    const QRect inside = rect().adjusted(e, e, -e, -e);
    if (m_grid->geometry() != inside)
        m_grid->setGeometry(inside);
}

// Derives row height, header height and style sheet from GridFont, TitleColour and m_gridColour.
// Call it after changing any of these, as nothing else here carries them into the view. A font 14
// pixels high gives rows of 18.
void TTabelle::ApplyLook()
{
    const QFont font = display::WidgetFont(GridFont);
    m_grid->setFont(font);
    m_grid->horizontalHeader()->setFont(font);
    m_rowHeight = QFontMetrics(font).height() + 4;
    m_grid->verticalHeader()->setDefaultSectionSize(m_rowHeight);
    m_grid->horizontalHeader()->setFixedHeight(m_rowHeight);
    m_grid->setStyleSheet(QStringLiteral("QTableView { background-color: %1; color: %2; gridline-color: silver; }"
                                         "QHeaderView::section { background-color: %3; color: %2;"
                                         " border: 0px; border-right: 1px solid gray;"
                                         " border-bottom: 1px solid gray; padding-left: 2px; }")
                              .arg(CssColour(m_gridColour), CssColour(GridFont.Color), CssColour(TitleColour)));
    m_model.SetHeaderBackground(toQColor(TitleColour));
}

void TTabelle::ApplyWidths()
{
    // New columns start at the default width, and entries beyond the column count are dropped.
    m_widths.resize(size_t(m_model.ColumnCount()), kDefaultColumnWidth);
    // Every resizeSection can fire sectionResized, whose handler writes into m_widths. Working
    // from a copy and restoring it afterwards keeps the wanted widths whatever the header reports
    // meanwhile.
    const std::vector<int> widths = m_widths;
    for (int c = 0; c < int(widths.size()); ++c)
        m_grid->horizontalHeader()->resizeSection(c, widths[size_t(c)]);
    m_widths = widths;
}

int TTabelle::ColumnWidth(int column) const
{
    return column >= 0 && column < int(m_widths.size()) ? m_widths[size_t(column)] : 0;
}

// A negative width becomes 0, and an unknown column is ignored. The column must therefore exist
// before its width is set.
void TTabelle::SetColumnWidth(int column, int width)
{
    if (column < 0 || column >= int(m_widths.size()))
        return;
    m_widths[size_t(column)] = std::max(0, width);
    m_grid->horizontalHeader()->resizeSection(column, m_widths[size_t(column)]);
}

void TTabelle::SetHintergrundFarbe(TColor color)
{
    // The style sheet is rebuilt only for a different colour, while the base class is told in
    // either case.
    if (color != m_gridColour) {
        m_gridColour = color;
        ApplyLook();
    }
    TPanelElement::SetHintergrundFarbe(color);
}

void TTabelle::paintEvent(QPaintEvent* event)
{
    // A bevel changed without a resize brings no resizeEvent, so the inset is checked again on
    // painting. LayoutGrid moves the view only when its geometry differs.
    LayoutGrid();
    TPanelElement::paintEvent(event);
}

void TTabelle::resizeEvent(QResizeEvent* event)
{
    TPanelElement::resizeEvent(event);
    LayoutGrid();
}

bool TTabelle::eventFilter(QObject* watched, QEvent* event)
{
    // The view would otherwise keep the double click to itself. It is handed to the element's own
    // handler and, by returning true, withheld from the view. The null check covers the time when
    // no grid exists.
    if (m_grid && watched == m_grid->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        mouseDoubleClickEvent(static_cast<QMouseEvent*>(event));
        return true;
    }
    return TPanelElement::eventFilter(watched, event);
}

// ---- rows

void TTabelle::SetKanal(int channels)
{
    m_model.SetChannels(channels, TableTimeWord(), TableDateWord());
}

void TTabelle::Clear()
{
    m_model.Clear();
}

const TFormat& TTabelle::ColumnFormat(int c) const
{
    // An index out of range gets the nearest format instead of reading past the array: with 16
    // channels, -1 gives entry 0 and 20 gives entry 15.
    return Spaltenformate[size_t(std::clamp(c, 0, int(kMaxChannels) - 1))];
}

bool TTabelle::AppendTableRow(const QStringList& cells)
{
    return m_model.AppendRow(cells);
}

// ---- hotkeys and menu

void TTabelle::HotkeyPressed(THotkey& hotkey)
{
    // Adding, clearing and copying act on the press; the exports that start another program wait
    // for the release in HotkeyReleased. Add does nothing while no handler is set.
    switch (hotkey.Action) {
    case Add:
        if (m_onAdd)
            m_onAdd();
        break;
    case Reset:
        Clear();
        break;
    case Copy:
        CopyToClipboard();
        break;
    default:
        break;
    }
}

// Each export first puts the table on the clipboard, as the menu entries do, so the copy is there
// even when starting the program fails.
void TTabelle::HotkeyReleased(THotkey& hotkey)
{
    switch (hotkey.Action) {
    case Spreadsheet:
        CopyToClipboard();
        ExportToExcel();
        break;
    case WordProcessor:
        CopyToClipboard();
        ExportToWord();
        break;
    case TextEditor:
        CopyToClipboard();
        ExportToNotepad();
        break;
    default:
        break;
    }
}

void TTabelle::BuildPopupMenu()
{
    m_menu = new QMenu(this);
    QAction* save = m_menu->addAction(Lang3("Exportieren", "Export", "Exporter"), this, [this] { ExportToTextFile(); });
    QAction* copy = m_menu->addAction(Lang3("Kopieren", "Copy", "Copier"), this, [this] { CopyToClipboard(); });
    QMenu* create = m_menu->addMenu(Translate(QStringLiteral("Erzeugen")) + QStringLiteral("..."));
    create->addAction(QStringLiteral("Excel"), this, [this] {
        CopyToClipboard();
        ExportToExcel();
    });
    create->addAction(QStringLiteral("Word"), this, [this] {
        CopyToClipboard();
        ExportToWord();
    });
    create->addAction(QStringLiteral("Notepad"), this, [this] {
        CopyToClipboard();
        ExportToNotepad();
    });
    OfferAfterRun({save, copy, create->menuAction()});
}

// ---- exports

void TTabelle::Report(const QString& error)
{
    // An empty text means success, so callers can pass on their error string without checking it.
    if (!error.isEmpty())
        showError(error);
}

void TTabelle::ExportToTextFile()
{
    const QString file =
        AskSaveFileName(this, QString(), WritableFolder(QDir::currentPath()),
                        Lang3("Textdateien (*.txt)", "Text files (*.txt)", "Fichier texte (*.txt)"), QStringLiteral("TXT"));
    // An empty name means no file was chosen, and nothing is written.
    if (!file.isEmpty())
        WriteTextFile(file);
}

bool TTabelle::WriteTextFile(const QString& path)
{
    QString error;
    if (WriteTableTextFile(m_model, path, &error))
        return true;
    Report(error);
    return false;
}

void TTabelle::CopyToClipboard()
{
    QApplication::clipboard()->setText(TableText(m_model, QStringLiteral("\t"), TableDecimalSeparator()));
}

void TTabelle::ExportToExcel()
{
    // The resolved path replaces the member, so DataFiles and the next save see the resolved name
    // too. ExportToWord treats its template the same way.
    ExcelVorlage = ResolveDataFile(ExcelVorlage);
    QString error;
    // Fields are separated by semicolons here, but by tabs on the clipboard and for the text
    // editor.
    const QString text = TableText(m_model, QStringLiteral(";"), TableDecimalSeparator());
    StartTableApp(TableApp::Spreadsheet, text.toUtf8(), ExcelVorlage, &error);
    Report(error);
}

void TTabelle::ExportToWord()
{
    WordVorlage = ResolveDataFile(WordVorlage);
    QString error;
    StartTableApp(TableApp::WordProcessor, TableRichText(m_model, GridFont.Name, display::PointSize(GridFont)),
                  WordVorlage, &error);
    Report(error);
}

void TTabelle::ExportToNotepad()
{
    QString error;
    const QString text = TableText(m_model, QStringLiteral("\t"), TableDecimalSeparator());
    StartTableApp(TableApp::TextEditor, text.toUtf8(), QString(), &error);
    Report(error);
}

QStringList TTabelle::DataFiles() const
{
    QStringList files;
    for (const QString& name : {WordVorlage, ExcelVorlage})
        if (!name.isEmpty())
            files << name;
    return files;
}

// ---- stream

void TTabelle::WriteToStream(StreamWriter& w)
{
    // ReadFromStream takes the fields in exactly this order, so a change here needs its
    // counterpart there and a file version to tell the two apart.
    TPanelElement::WriteToStream(w);
    w.writeRawInt16(std::int16_t(height()));
    w.writeRawInt32(std::int32_t(GridFont.Color));
    w.writeRawInt32(std::int32_t(m_gridColour));
    w.writeRawInt16(std::int16_t(Kanal()));
    // Row 0 of the model supplies the header texts.
    for (int c = 0; c < Kanal(); ++c)
        w.writeString(m_model.Cell(c, 0));
    for (int c = 0; c < Kanal(); ++c)
        Spaltenformate[size_t(c)].WriteToStream(w);
    // This writes two widths more than there are channels, for the time and date columns: 3
    // channels give 5 widths.
    for (int c = 0; c < m_model.ColumnCount(); ++c)
        w.writeInteger(ColumnWidth(c));
    w.writeString(GridFont.Name);
    w.writeInteger(GridFont.Height);
    w.writeInteger(std::int32_t(TitleColour));
    w.writeString(WordVorlage);
    w.writeString(ExcelVorlage);
}

void TTabelle::ReadFromStream(StreamReader& r, int fileVersion)
{
    TPanelElement::ReadFromStream(r, fileVersion);
    // The position is taken before the read so that the error points at the height itself, not
    // behind it.
    const qint64 heightAt = r.stream().position();
    const int h = r.readRawInt16();
    if (h < 0 || h > display::kMaxSide)
        throw StreamError(StreamError::Kind::BadValue, heightAt, Lang3("Höhe %1", "height %1", "hauteur %1").arg(h));
    const std::int32_t fontColour = r.readRawInt32();
    const std::int32_t cellColour = r.readRawInt32();
    // Files never hold a count outside 1 .. 16; a damaged one is held into
    // it, after as many headers, formats and widths as it names were read.
    const int stored = std::max<int>(0, r.readRawInt16());
    const int channels = std::clamp(stored, 1, int(kMaxChannels));
    QStringList headers;
    // Files before version 2 hold four short headers whatever the count says, so with 6 channels
    // only the first four are set from the file. Up to version 39 the count decides but the
    // strings are still short ones.
    if (fileVersion < 2) {
        for (int i = 0; i < 4; ++i)
            headers << r.readShortString(4);
    } else {
        for (int i = 0; i < stored; ++i)
            headers << (fileVersion < 40 ? r.readShortString(4) : r.readString());
    }
    std::vector<TFormat> formats;
    std::vector<int> widths;
    TFont font = GridFont;
    TColor title = TitleColour;
    QString word = WordVorlage, excel = ExcelVorlage;
    // Older files end before these fields, so formats, widths, font name and height, title colour
    // and templates keep their present values.
    if (fileVersion >= 40) {
        for (int i = 0; i < stored; ++i) {
            TFormat f;
            f.ReadFromStream(r);
            formats.push_back(f);
        }
        for (int i = 0; i < stored + 2; ++i)
            widths.push_back(display::ReadIntIn(r, 0, display::kMaxSide,
                                                Lang3("Spaltenbreite", "column width", "largeur de colonne")));
        font.Name = r.readString();
        font.Height = display::ReadIntIn(r, -kMaxFontHeight, kMaxFontHeight,
                                         Lang3("Schrifthöhe", "font height", "hauteur de police"));
        // Only the height is in the stream; the point size is worked out from it.
        font.Size = display::PointSize(font);
        title = TColor(r.readInteger());
        word = r.readString();
        excel = r.readString();
    }

    // Everything read: the table takes it.
    resize(width(), h);
    // A negative colour value leaves the present colour in place; the cell colour below follows
    // the same rule.
    if (fontColour >= 0)
        font.Color = TColor(fontColour);
    if (cellColour >= 0)
        m_gridColour = TColor(cellColour);
    // The columns must exist first, since SetColumnWidth skips unknown ones.
    SetKanal(channels);
    for (int c = 0; c < channels && c < int(headers.size()); ++c)
        SetHeader(c, headers[c]);
    for (int c = 0; c < channels && c < int(formats.size()); ++c)
        Spaltenformate[size_t(c)] = formats[size_t(c)];
    if (!widths.empty()) {
        for (int c = 0; c < channels && c < stored; ++c)
            SetColumnWidth(c, widths[size_t(c)]);
        // The last two stored widths belong to the columns after the channels, wherever these now
        // end. A stored count of 20 is held to 16 channels, so columns 16 and 17 take widths 20
        // and 21.
        SetColumnWidth(channels, widths[size_t(stored)]);
        SetColumnWidth(channels + 1, widths[size_t(stored) + 1]);
    }
    GridFont = font;
    TitleColour = title;
    WordVorlage = word;
    ExcelVorlage = excel;
    // This comes last because it reads the font and both colours just assigned.
    ApplyLook();
}
