/*
 * Drives printouts from preview to paper or PDF, around one shared QPrinter and one remembered PDF
 * file name. RunPreview selects the stored printer, loads a working copy of the owner's settings
 * into the dialog and binds callbacks, so that each paint of the sheet passes the control values
 * to the owner's Paint function. On printing, the same Paint function draws once more, now through
 * a TPrintDocument, which paints either straight on the printer or into a PDF held in memory. The
 * printer must be selected before a document begins or the sheet is laid out, because page size,
 * orientation and output format are read from the shared printer.
 */
#include "core/ui/PreviewDlg.h"

#include "core/FilePlaces.h"
#include "core/Geometry.h"
#include "core/Globals.h"
#include "core/Messages.h"
#include "core/SystemErrors.h"
#include "core/Translation.h"
#include "core/WholeFile.h"
#include "core/ui/PrintService.h"
#include "core/ui/PropEditors.h"
#include "core/ui/SaveDialog.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPageLayout>
#include <QPageRanges>
#include <QPainter>
#include <QPdfWriter>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrintEngine>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QSaveFile>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

// ================================================================ printer

namespace {

// Used when the shared printer is in PDF format and carries no output file name of its own; while
// it is empty, TPrintDocument::Begin asks the user for a file.
QString g_pdfFile;

// The PDF file cannot be written; `failure` is the error number the
// failing call left.
void reportUnwritablePdf(const QString& file, int failure)
{
    showError(Lang3("Die Datei \"%1\" kann nicht geschrieben werden: %2.", "The file \"%1\" cannot be written: %2.",
                    "Le fichier \"%1\" ne peut pas être écrit : %2.")
                  .arg(QDir::toNativeSeparators(file), WriteFailureText(file, failure)));
}

} // namespace

QPrinter& Printer()
{
    // Lives as long as the program; never freed, so no printout can outlive it.
    static QPrinter* printer = [] {
        auto* p = new QPrinter(QPrinter::HighResolution);
        // Without an installed printer there is no device to supply a paper size, so the format
        // becomes PDF and the page A4. Page size and sheet aspect then have a defined page to work
        // from.
        if (QPrinterInfo::availablePrinterNames().isEmpty()) {
            p->setOutputFormat(QPrinter::PdfFormat);
            p->setPageSize(QPageSize(QPageSize::A4));
        }
        return p;
    }();
    return *printer;
}

// The list is queried anew on each call, so an index stays valid just as long as the installed
// printers and their order do not change.
QStringList InstalledPrinters()
{
    return QPrinterInfo::availablePrinterNames();
}

// Falls back in steps: the indexed name, then the default printer, then the first installed one,
// and PDF when no name is left. With two printers, index 1 takes the second, while -1 or 2 leads
// to the default.
void SelectPrinter(int index, int orientation)
{
    QPrinter& p = Printer();
    // A file the printer dialog chose belongs to the printout it was chosen
    // for: a later printout goes where its own selection and its caption say.
    p.setOutputFileName(QString());
    const QStringList names = InstalledPrinters();
    QString name;
    if (index >= 0 && index < names.size())
        name = names[index];
    else
        name = QPrinterInfo::defaultPrinterName();
    if (name.isEmpty() && !names.isEmpty())
        name = names.first();
    if (name.isEmpty()) {
        // The format is set after the output file name was cleared, because QPrinter returns to
        // the native format when it is given an empty file name. In the opposite order the PDF
        // choice would be lost.
        p.setOutputFormat(QPrinter::PdfFormat);
    } else {
        p.setOutputFormat(QPrinter::NativeFormat);
        p.setPrinterName(name);
    }
    p.setPageOrientation(orientation == 1 ? QPageLayout::Landscape : QPageLayout::Portrait);
}

// A name that is no longer in the list also gives -1, and SelectPrinter turns a stored -1 into its
// fallback choice. A default printer that is in the list yields its own position.
int SelectedPrinterIndex()
{
    const QPrinter& p = Printer();
    if (p.outputFormat() != QPrinter::NativeFormat)
        return -1;
    return int(InstalledPrinters().indexOf(p.printerName()));
}

int SelectedOrientation()
{
    return Printer().pageLayout().orientation() == QPageLayout::Landscape ? 1 : 0;
}

QString SelectedPrinterName()
{
    const QPrinter& p = Printer();
    return p.outputFormat() == QPrinter::NativeFormat ? p.printerName() : QStringLiteral("PDF");
}

void SetPdfOutputFile(const QString& path)
{
    g_pdfFile = path;
}

QString PdfOutputFile()
{
    return g_pdfFile;
}

// The size depends on the printer's resolution and leaves out the page margins. LayoutSheet uses
// its proportions, and printSelected hands it to the owner as the drawing area.
QSize PrinterPageSize()
{
    const QPrinter& p = Printer();
    return p.pageLayout().paintRectPixels(p.resolution()).size();
}

// Keeps a page choice from being applied twice. If the options hold "page-ranges" with "2-4", the
// result is empty and the owner draws the whole document, from which the service takes pages 2 to
// 4; if the owner skipped pages too, the service would count in an already shortened printout.
QPageRanges PagesToDraw(QPrinter& printer)
{
    if (printer.outputFormat() != QPrinter::NativeFormat)
        return printer.pageRanges();
    // The options Qt's printer engine hands the print service (CUPS), as
    // pairs of name and value.
    constexpr auto serviceOptions = QPrintEngine::PrintEnginePropertyKey(0xfe00);
    const QStringList options = printer.printEngine()->property(serviceOptions).toStringList();
    // Steps over name and value pairs; the bound i + 1 keeps a trailing name without a value from
    // being read past the end.
    for (qsizetype i = 0; i + 1 < options.size(); i += 2)
        if (options[i] == QLatin1String("page-ranges") && !options[i + 1].isEmpty())
            return {};
    return printer.pageRanges();
}

// The scale is logarithmic, so equal steps of the bar multiply the size equally. Position 50 gives
// 10^1.5 / 10, about 3.16, and position 150 gives 10^0.5 / 10, about 0.316.
double PrintScaleFor(int zoomPosition)
{
    return std::pow(10.0, (200 - zoomPosition) / 100.0) / 10.0;
}

TPrintDocument::TPrintDocument(QPrinter& printer) : m_printer(printer), m_painter(std::make_unique<QPainter>()) {}

// Ends a painter left active by an abandoned document while its paint device still exists, since
// m_pdf is destroyed before m_painter. The PDF bytes are dropped with the buffer here, because the
// target file is written in End alone.
TPrintDocument::~TPrintDocument()
{
    if (m_painter->isActive())
        m_painter->end();
}

// Chooses between two routes by the output format. For PDF it settles the target file and paints
// on a QPdfWriter of its own; otherwise it asks the print service first and then paints on the
// printer. The later calls tell the routes apart by whether m_pdf is set.
bool TPrintDocument::Begin(const QString& title)
{
    QPrinter& p = m_printer;
    p.setDocName(title);
    if (p.outputFormat() == QPrinter::PdfFormat) {
        // The file the printer dialog chose, else the one set for printouts.
        m_target = p.outputFileName().isEmpty() ? g_pdfFile : p.outputFileName();
        if (m_target.isEmpty()) {
            // No printer takes the printout: the user learns why before
            // choosing the file it goes to instead.
            const QString why = printservice::Unreachable();
            showMessage(why.isEmpty()
                            ? Lang3("Es ist kein Drucker eingerichtet. Der Ausdruck wird in eine PDF-Datei geschrieben.",
                                    "No printer is set up. The printout is written to a PDF file.",
                                    "Aucune imprimante n´est installée. L´impression est écrite dans un fichier PDF.")
                            : Lang3("Der Druckdienst (CUPS) antwortet nicht: %1. Der Ausdruck wird in eine PDF-Datei "
                                    "geschrieben.",
                                    "The print service (CUPS) does not answer: %1. The printout is written to a PDF "
                                    "file.",
                                    "Le service d´impression (CUPS) ne répond pas : %1. L´impression est écrite dans "
                                    "un fichier PDF.")
                                  .arg(why));
            // The suggested name is the document title with ".pdf" in the project folder's
            // writable place. A cancelled choice leaves the target empty, and the document then
            // ends here without an error message.
            m_target = AskSaveFileName(
                nullptr, Lang3("Drucken in eine PDF-Datei", "Print to a PDF file", "Imprimer dans un fichier PDF"),
                QDir(WritableFolder(ProjectFolder)).filePath(title + QStringLiteral(".pdf")),
                QStringLiteral("PDF (*.pdf)"), QStringLiteral("pdf"), EndingRule::Always);
        }
        if (m_target.isEmpty())
            return false;
        // The document is made in memory and written as a whole when it
        // ends, so the file holds either all of it or what it held before.
        m_buffer.open(QIODevice::WriteOnly);
        m_pdf = std::make_unique<QPdfWriter>(&m_buffer);
        m_pdf->setTitle(title);
        // Resolution and page layout are copied from the printer so that the area from
        // PrinterPageSize, which the owner draws into, fits the PDF page. With another resolution
        // the drawing would come out at the wrong size.
        m_pdf->setResolution(p.resolution());
        m_pdf->setPageLayout(p.pageLayout());
        return m_painter->begin(m_pdf.get());
    }
    QString reason;
    // Asked before the painter begins, so a refusing printer is reported before anything is drawn.
    // The reason may be empty, which is why there is a message with and one without it.
    if (printservice::Refuses(p.printerName(), &reason)) {
        const QString name = p.printerName();
        showError(reason.isEmpty() ? Lang3("Der Drucker \"%1\" nimmt keine Aufträge an.",
                                           "The printer \"%1\" does not accept jobs.",
                                           "L´imprimante \"%1\" n´accepte pas de travaux.")
                                         .arg(name)
                                   : Lang3("Der Drucker \"%1\" nimmt keine Aufträge an: %2.",
                                           "The printer \"%1\" does not accept jobs: %2.",
                                           "L´imprimante \"%1\" n´accepte pas de travaux : %2.")
                                         .arg(name, reason));
        return false;
    }
    if (!m_painter->begin(&p)) {
        showError(Lang3("Der Drucker \"%1\" kann nicht drucken.", "The printer \"%1\" cannot print.",
                        "L´imprimante \"%1\" ne peut pas imprimer.")
                      .arg(p.printerName()));
        return false;
    }
    return true;
}

// Needs a document that Begin has started; before that, or after End, the painter is inactive and
// the result is false. The new page is begun on the device the painter is drawing on.
bool TPrintDocument::NewPage()
{
    if (!m_painter->isActive())
        return false;
    if (m_pdf)
        return m_pdf->newPage();
    return m_printer.newPage();
}

// Finishes the painter first on both routes, because the job or the PDF is complete just then. A
// second call returns false, as the painter is no longer active.
bool TPrintDocument::End()
{
    if (!m_painter->isActive())
        return false;
    m_painter->end();
    if (!m_pdf) {
        // The printer engine hands the job to the print service as it ends;
        // the service's answer tells whether it took it.
        const QString refusal = printservice::LastRefusal();
        if (refusal.isEmpty())
            return true;
        showError(Lang3("Der Drucker \"%1\" hat den Ausdruck nicht angenommen: %2.",
                        "The printer \"%1\" did not take the printout: %2.",
                        "L´imprimante \"%1\" n´a pas accepté l´impression : %2.")
                      .arg(m_printer.printerName(), refusal));
        return false;
    }
    // The writer is released before the buffer is read, so nothing still refers to the buffer as
    // an output device when its bytes go to the file.
    m_pdf.reset();
    int failure = 0;
    const QByteArray& document = m_buffer.data();
    // A short write counts as a failure: the callback succeeds when the number of bytes written
    // equals the size of the document. The error number comes back in failure for the message.
    if (WriteWholeFile(m_target, [&](QSaveFile& file) { return file.write(document) == document.size(); },
                       &failure))
        return true;
    reportUnwritablePdf(m_target, failure);
    return false;
}

// ================================================================ TprTextDlg

TprTextDlg::TprTextDlg(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("prTextDlg"));
    setFixedSize(369, 312);

    auto* bevel = new QFrame(this);
    bevel->setFrameShape(QFrame::Box);
    bevel->setFrameShadow(QFrame::Sunken);
    bevel->setGeometry(8, 8, 353, 257);

    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(24, 16, 300, 16);
    HeadlineEdit = new QLineEdit(this);
    HeadlineEdit->setObjectName(QStringLiteral("HeadlineEdit"));
    HeadlineEdit->setMaxLength(40);
    HeadlineEdit->setGeometry(24, 34, 301, 22);
    Label1->setBuddy(HeadlineEdit);

    Label2 = new QLabel(this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setGeometry(24, 66, 300, 16);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setGeometry(24, 84, 301, 161);
    // Without wrapping, a line break on screen is one the user typed, so the remark lines look the
    // way they are divided.
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Label2->setBuddy(Memo1);

    OKBtn = new QPushButton(this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setDefault(true);
    OKBtn->setGeometry(104, 274, 161, 27);
    // Result 1 is what EditInscription tests for; closing the window in another way goes through
    // reject and gives 2.
    connect(OKBtn, &QPushButton::clicked, this, [this] { done(1); });

    TranslateForm();
}

void TprTextDlg::TranslateForm()
{
    setWindowTitle(Lang3("Ausdruck beschriften...", "Inscription for printout", "Inscription pour sortie imprimante"));
    Label1->setText(Lang3("Überschrift", "Headline", "En-tête"));
    Label2->setText(Lang3("Kommentar", "Comment", "Commentaire"));
    OKBtn->setText(Lang3("Beschriftung fertigstellen", "&Finished", "&Terminer"));
}

QStringList TprTextDlg::Lines() const
{
    return TMemoPropEditor::Lines(Memo1->toPlainText());
}

void TprTextDlg::SetLines(const QStringList& lines)
{
    Memo1->setPlainText(lines.join(QLatin1Char('\n')));
}

// ================================================================ paint box

TPreviewPaintBox::TPreviewPaintBox(TPreviewDlg& owner, QWidget* parent) : QWidget(parent), m_owner(owner)
{
    setObjectName(QStringLiteral("pvPaintBox"));
    setCursor(Qt::SizeAllCursor);
    // Tells Qt not to clear the background before a paint, which avoids flicker but obliges
    // paintEvent to cover the whole area.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TPreviewPaintBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The callback is empty until RunPreview binds it and again after ClearEvents; the sheet is
    // then plain white.
    if (m_owner.OnPaint)
        m_owner.OnPaint(painter, size());
    else
        painter.fillRect(rect(), Qt::white);
}

// Positions are relative to the paint box. Mouse tracking is left off, so move events arrive while
// a button is held.
void TPreviewPaintBox::mousePressEvent(QMouseEvent* event)
{
    m_owner.DragStart(event->position().toPoint());
}

void TPreviewPaintBox::mouseMoveEvent(QMouseEvent* event)
{
    m_owner.DragMove(event->position().toPoint());
}

void TPreviewPaintBox::mouseReleaseEvent(QMouseEvent*)
{
    m_owner.DragEnd();
}

// ================================================================ TPreviewDlg

namespace {

// The panel left of the button column: lays its sheet out when it resizes.
class PreviewPanel : public QFrame {
public:
    std::function<void()> OnResize;

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QFrame::resizeEvent(event);
        // The callback is set after construction, so a panel without one just resizes as a plain
        // frame.
        if (OnResize)
            OnResize();
    }
};

} // namespace

// Builds the sheet on the left and the control column on the right, then connects the controls.
// Start values are set before the connections are made, so they trigger no callback or repaint.
TPreviewDlg::TPreviewDlg(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                          Qt::WindowMaximizeButtonHint)
{
    setObjectName(QStringLiteral("PreviewDlg"));
    resize(481, 379);
    setMinimumSize(300, 300);

    auto* panel = new PreviewPanel;
    pvPanel = panel;
    pvPanel->setObjectName(QStringLiteral("pvPanel"));
    pvPanel->setFrameShape(QFrame::Panel);
    pvPanel->setFrameShadow(QFrame::Sunken);
    pvPanel->setMinimumSize(40, 40);
    // LayoutSheet touches Paper and pvPaintBox, so both must exist before the panel gets its first
    // resize event; they are created just below, ahead of the layout.
    panel->OnResize = [this] { LayoutSheet(); };

    Paper = new QWidget(pvPanel);
    Paper->setObjectName(QStringLiteral("Paper"));
    Paper->setAutoFillBackground(true);
    QPalette white = Paper->palette();
    white.setColor(QPalette::Window, Qt::white);
    Paper->setPalette(white);
    pvPaintBox = new TPreviewPaintBox(*this, Paper);

    auto* column = new QWidget;
    // 97 pixels, or as wide as its widest control's text needs.
    column->setMinimumWidth(97);
    // The column keeps its natural width, and the panel, added with stretch 1, takes the remaining
    // space when the window grows.
    column->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    auto* buttons = new QVBoxLayout(column);
    buttons->setContentsMargins(4, 4, 4, 4);

    BitBtn1 = new QPushButton(QStringLiteral("&Setup..."));
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    // Push buttons in a QDialog are auto-default and would take over Return when focused.
    // Switching that off on the other buttons leaves Return with the print button.
    BitBtn1->setAutoDefault(false);
    buttons->addWidget(BitBtn1);

    GroupBox1 = new QGroupBox;
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    auto* size = new QVBoxLayout(GroupBox1);
    MaxLabel = new QLabel(QStringLiteral("Max"));
    MinLabel = new QLabel(QStringLiteral("Min"));
    ZoomScroller = new QScrollBar(Qt::Vertical);
    ZoomScroller->setObjectName(QStringLiteral("ZoomScroller"));
    // Value 0 is at the top of a vertical bar, beside the Max label, and PrintScaleFor gives its
    // largest factor there; moving down shrinks the printout.
    ZoomScroller->setRange(0, 200);
    ZoomScroller->setPageStep(0);
    ZoomScroller->setMinimumHeight(60);
    size->addWidget(MaxLabel, 0, Qt::AlignHCenter);
    size->addWidget(ZoomScroller, 1, Qt::AlignHCenter);
    size->addWidget(MinLabel, 0, Qt::AlignHCenter);
    buttons->addWidget(GroupBox1, 1);

    TextBtn = new QPushButton;
    TextBtn->setObjectName(QStringLiteral("TextBtn"));
    TextBtn->setAutoDefault(false);
    buttons->addWidget(TextBtn);
    CB_SW = new QCheckBox;
    CB_SW->setObjectName(QStringLiteral("CB_SW"));
    buttons->addWidget(CB_SW);
    CB_Mitte = new QCheckBox;
    CB_Mitte->setObjectName(QStringLiteral("CB_Mitte"));
    CB_Mitte->setChecked(true);
    buttons->addWidget(CB_Mitte);
    cb_Hintergrund = new QCheckBox;
    cb_Hintergrund->setObjectName(QStringLiteral("cb_Hintergrund"));
    cb_Hintergrund->setChecked(true);
    buttons->addWidget(cb_Hintergrund);
    buttons->addSpacing(8);

    CancelBtn = new QPushButton;
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    CancelBtn->setAutoDefault(false);
    buttons->addWidget(CancelBtn);
    BitBtn2 = new QPushButton(QStringLiteral("&OK"));
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn2->setAutoDefault(false);
    buttons->addWidget(BitBtn2);
    OK = new QPushButton;
    OK->setObjectName(QStringLiteral("OK"));
    OK->setDefault(true);
    QPalette maroon = OK->palette();
    maroon.setColor(QPalette::ButtonText, QColor(128, 0, 0));
    OK->setPalette(maroon);
    buttons->addWidget(OK);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(pvPanel, 1);
    layout->addWidget(column);

    // Must be created before TranslateForm runs, which also translates this dialog.
    TextDlg = new TprTextDlg(this);

    connect(BitBtn1, &QPushButton::clicked, this, [this] { SetupPrinter(); });
    connect(TextBtn, &QPushButton::clicked, this, [this] { EditInscription(); });
    // The callback comes before the repaint request so that the owner's scale is already the new
    // one when the sheet is drawn.
    connect(ZoomScroller, &QScrollBar::valueChanged, this, [this] {
        if (OnZoomChange)
            OnZoomChange();
        RepaintPreview();
    });
    // A box changed by the program repaints as well as one clicked.
    for (QCheckBox* box : {CB_SW, CB_Mitte, cb_Hintergrund})
        connect(box, &QCheckBox::toggled, this, [this] { RepaintPreview(); });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { done(ResultCancel); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { done(ResultOk); });
    connect(OK, &QPushButton::clicked, this, [this] { done(ResultPrint); });

    TranslateForm();
    setWindowState(Qt::WindowMaximized);
}

void TPreviewDlg::TranslateForm()
{
    setWindowTitle(Lang3("Schreiber-Druckvorschau", "Preview", "Vue préliminaire"));
    GroupBox1->setTitle(Lang3("Größe", "Size", "Dimensions"));
    TextBtn->setText(Lang3("&Beschriftung...", "&Inscription...", "&Inscription..."));
    // In a button text a single & marks the shortcut key and a doubled one shows as a plain
    // ampersand.
    CB_SW->setText(Lang3("s/w-&Druck", "&Black&&White", "&Noir&&Blanc"));
    OK->setText(Lang3("Drucken", "&Print", "&Imprimer"));
    CancelBtn->setText(Lang3("&Abbrechen", "&Cancel", "&Annuler"));
    CB_Mitte->setText(Lang3("Seitenmitte", "&Center", "&Centrer"));
    cb_Hintergrund->setText(QStringLiteral("&") + Translate(QStringLiteral("Hintergrund")));
    TextDlg->TranslateForm();
}

// The callbacks bound by RunPreview refer to its local variables, so they have to be dropped
// before that function returns; a later paint would otherwise use dead objects.
void TPreviewDlg::ClearEvents()
{
    OnPaint = nullptr;
    OnBeschriftungChange = nullptr;
    OnZoomChange = nullptr;
}

void TPreviewDlg::RepaintPreview()
{
    // Schedules a paint instead of drawing at once, so several requests in a row, as when settings
    // are loaded, are merged by Qt.
    pvPaintBox->update();
}

// Fits the page's proportions into the panel, trying the longer side first and switching when the
// other side overflows. A 2000 x 3000 page in a 300 x 610 panel first gets height 600 and width
// 400, which is too wide; fitting by width then gives 290 x 435 at left 5, top 87.
void TPreviewDlg::LayoutSheet()
{
    const QSize page = PrinterPageSize();
    // At least 1, so that an empty page size cannot cause a division by zero in the ratios below.
    const double pw = std::max(1, page.width());
    const double ph = std::max(1, page.height());
    const int W = pvPanel->width();
    const int H = pvPanel->height();
    int left, top, width, height;
    const auto byHeight = [&] {
        height = H - 10;
        top = 5;
        width = roundEven(pw / ph * height);
        left = (W - width) / 2;
    };
    const auto byWidth = [&] {
        width = W - 10;
        left = 5;
        height = roundEven(ph / pw * width);
        top = (H - height) / 2;
    };
    // A square page is handled like a landscape one, fitted by width first.
    if (pw < ph) {
        byHeight();
        if (width > W)
            byWidth();
    } else {
        byWidth();
        if (height > H)
            byHeight();
    }
    // The 10 pixels taken off for the margins can make a side zero or negative in a tiny panel, so
    // each side is held to at least 1.
    Paper->setGeometry(left, top, std::max(1, width), std::max(1, height));
    pvPaintBox->setGeometry(0, 0, Paper->width(), Paper->height());
    RepaintPreview();
}

void TPreviewDlg::ShowPrinterCaption()
{
    // The printer's name; without a printer the printout goes to a PDF
    // file, and the caption says so after the dialog's own. The paper and
    // a printer's copies follow: the printer keeps them from one printout
    // to the next.
    const QPrinter& p = Printer();
    const bool native = p.outputFormat() == QPrinter::NativeFormat;
    // A printer set to three A4 copies is shown as its name followed by "(A4, 3 copies)"; on the
    // PDF route the English caption is "Preview - PDF (A4)".
    QString details = p.pageLayout().pageSize().name();
    if (native && p.copyCount() > 1)
        details += QStringLiteral(", ") + Lang3("%1 Kopien", "%1 copies", "%1 copies").arg(p.copyCount());
    setWindowTitle((native ? p.printerName()
                           : Lang3("Schreiber-Druckvorschau", "Preview", "Vue préliminaire") + QStringLiteral(" - PDF")) +
                   QStringLiteral(" (") + details + QLatin1Char(')'));
}

// The dialog works directly on the shared printer, so its choices apply to the printout that
// follows. Its result is not examined: caption and sheet are refreshed from the printer's state
// however it was closed.
void TPreviewDlg::SetupPrinter()
{
    QPrintDialog dialog(&Printer(), this);
    dialog.exec();
    ShowPrinterCaption();
    LayoutSheet();
}

void TPreviewDlg::EditInscription()
{
    if (TextDlg->exec() != 1)
        return;
    if (OnBeschriftungChange)
        OnBeschriftungChange();
    RepaintPreview();
}

// Fills the controls but leaves printer and orientation alone; SelectPrinter has to have applied
// those beforehand.
void TPreviewDlg::LoadSettings(const TPrintSettings& s)
{
    TextDlg->HeadlineEdit->setText(s.Headline);
    TextDlg->SetLines(s.Remarks);
    CB_Mitte->setChecked(s.Centred);
    CB_SW->setChecked(s.BlackWhite);
    cb_Hintergrund->setChecked(s.Background);
    {
        // The owner computes the scale itself once everything is loaded.
        const QSignalBlocker quiet(ZoomScroller);
        // Clamped to the bar's range, so a stored 250 becomes 200. With signals blocked, the owner
        // has to work out the scale itself afterwards.
        ZoomScroller->setValue(std::clamp(s.ZoomPosition, 0, 200));
    }
    PreviewOffsetX = s.PreviewX;
    PreviewOffsetY = s.PreviewY;
}

// Printer and orientation are read back from the shared printer, so a change made in its set-up is
// kept. The scale is not written here; RunPreview keeps it up to date in its working copy.
void TPreviewDlg::StoreSettings(TPrintSettings& s) const
{
    s.Orientation = SelectedOrientation();
    s.PrinterIndex = SelectedPrinterIndex();
    s.Centred = CB_Mitte->isChecked();
    s.BlackWhite = CB_SW->isChecked();
    s.Background = cb_Hintergrund->isChecked();
    s.ZoomPosition = ZoomScroller->value();
    s.Headline = TextDlg->HeadlineEdit->text();
    s.Remarks = TextDlg->Lines();
    s.PreviewX = PreviewOffsetX;
    s.PreviewY = PreviewOffsetY;
}

// Clears the centre box, since a centred printout and one placed by hand exclude each other. The
// dragged offsets then decide the position.
void TPreviewDlg::DragStart(QPoint at)
{
    CB_Mitte->setChecked(false);
    m_dragging = true;
    m_last = at;
}

void TPreviewDlg::DragMove(QPoint at)
{
    if (!m_dragging)
        return;
    // Adds the movement since the last event: from (100, 50) to (107, 46) changes the offsets by
    // +7 and -4. The last point must then move along, or the same distance would be counted again.
    PreviewOffsetX += at.x() - m_last.x();
    PreviewOffsetY += at.y() - m_last.y();
    m_last = at;
    RepaintPreview();
}

void TPreviewDlg::showEvent(QShowEvent* event)
{
    // The keys start on "Drucken", the default button, which Return presses.
    OK->setFocus(Qt::ActiveWindowFocusReason);
    QDialog::showEvent(event);
    // The selected printer may have changed since the dialog was built or last shown, so the
    // caption and the sheet's proportions are taken from it again on each show.
    ShowPrinterCaption();
    LayoutSheet();
}

void TPreviewDlg::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    LayoutSheet();
}

// ================================================================ owner protocol

namespace {

// Prints one page on the printer as it is selected now.
bool printSelected(const TPrintSettings& settings, const TPrintJob& job)
{
    TPrintDocument document;
    if (!document.Begin(job.DocumentTitle))
        return false;
    // Paint takes its settings by non-const reference and may change them, so it gets a copy and
    // the caller's settings stay as they were.
    TPrintSettings used = settings;
    job.Paint(document.Painter(), PrinterPageSize(), false, used);
    return document.End();
}

} // namespace

// Always applies the stored printer first, which also clears an output file chosen earlier. The
// result is false as well when the document could not be finished.
bool PrintPage(const TPrintSettings& settings, const TPrintJob& job)
{
    SelectPrinter(settings.PrinterIndex, settings.Orientation);
    return printSelected(settings, job);
}

// The printer is selected first, because loading, caption and layout rely on it. The callbacks
// hold references to the local working copy and to the caller's settings, so they are valid just
// while the dialog runs here.
int RunPreview(TPreviewDlg& dialog, TPrintSettings& settings, const TPrintJob& job)
{
    SelectPrinter(settings.PrinterIndex, settings.Orientation);
    // The dialog works on a copy, so that Cancel keeps what was stored.
    TPrintSettings work = settings;
    dialog.LoadSettings(work);
    dialog.CB_SW->setVisible(job.ShowBlackWhite);
    dialog.cb_Hintergrund->setVisible(job.ShowBackground);
    dialog.TextBtn->setVisible(job.ShowInscription);
    dialog.CB_SW->setEnabled(job.EnableBlackWhite);
    dialog.cb_Hintergrund->setEnabled(job.EnableBackground);

    // Data goes both ways on each paint: the boxes and offsets are copied into the working
    // settings, the owner draws, and the position it settled on returns to the dialog. A drag thus
    // starts from where the printout was last drawn, also when it had been centred.
    dialog.OnPaint = [&](QPainter& painter, QSize size) {
        work.BlackWhite = dialog.CB_SW->isChecked();
        work.Centred = dialog.CB_Mitte->isChecked();
        work.Background = dialog.cb_Hintergrund->isChecked();
        work.PreviewX = dialog.PreviewOffsetX;
        work.PreviewY = dialog.PreviewOffsetY;
        job.Paint(painter, size, true, work);
        dialog.PreviewOffsetX = work.PreviewX;
        dialog.PreviewOffsetY = work.PreviewY;
    };
    dialog.OnBeschriftungChange = [&] {
        // A confirmed inscription goes into the caller's settings as well as the working copy, so
        // it survives a cancelled preview.
        for (TPrintSettings* s : {&work, &settings}) {
            s->Headline = dialog.TextDlg->HeadlineEdit->text();
            s->Remarks = dialog.TextDlg->Lines();
        }
    };
    dialog.OnZoomChange = [&] { work.Scale = PrintScaleFor(dialog.ZoomScroller->value()); };
    // Called once by hand because LoadSettings moved the bar with its signals blocked; without
    // this the first paint would use the stored scale instead of the one matching the bar.
    dialog.OnZoomChange();

    int result = dialog.exec();
    // Folds results other than OK and print into cancel, so callers have three values to deal
    // with.
    if (result != TPreviewDlg::ResultOk && result != TPreviewDlg::ResultPrint)
        result = TPreviewDlg::ResultCancel;
    dialog.ClearEvents();
    if (result == TPreviewDlg::ResultCancel)
        return result;
    // The controls are read into the working copy, which then replaces the caller's settings
    // whole. That also carries over the scale and whatever the owner's Paint changed in it.
    dialog.StoreSettings(work);
    settings = work;
    // On the printer the preview showed, with what its set-up chose for
    // this printout (a PDF file among them).
    if (result == TPreviewDlg::ResultPrint)
        printSelected(settings, job);
    return result;
}
