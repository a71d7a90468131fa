#pragma once
// TPreviewDlg: the print preview of every printout (board, front panel,
// recorders, oscilloscope, logic analyser, pen plotter), with its
// inscription dialog TprTextDlg, and the printer all printouts share.
//
// The dialog draws nothing itself. It shows a white sheet with the aspect of
// the selected printer's page and fires OnPaint whenever the owner must
// draw the printout on it; the owner keeps its own TPrintSettings, loads
// them into the dialog, and stores them back. RunPreview runs that whole
// protocol for an owner.
//
// Where no printer is installed, printouts go to a PDF file.

#include "core/PrintSettings.h"

#include <QBuffer>
#include <QDialog>
#include <QPoint>
#include <QWidget>

#include <functional>
#include <memory>

class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPageRanges;
class QPainter;
class QPdfWriter;
class QPlainTextEdit;
class QPrinter;
class QPushButton;
class QScrollBar;

// ---------------------------------------------------------------- printer

// The printer every printout uses (created on first use).
QPrinter& Printer();
// The names of the installed printers; a printer index counts in this list.
QStringList InstalledPrinters();
// Selects the printer with this index, or the default printer when the index
// is not one of the installed printers (or the PDF file where none is
// installed), and the orientation (0 portrait, 1 landscape). An output file
// the printer dialog chose for an earlier printout is forgotten.
void SelectPrinter(int index, int orientation);
// The index of the selected printer among the installed ones; -1 for the
// default printer or the PDF file.
int SelectedPrinterIndex();
// 0 portrait, 1 landscape.
int SelectedOrientation();
// The selected printer's name, "PDF" for the PDF file.
QString SelectedPrinterName();
// The file a printout goes to where no printer is installed and the
// printer dialog chose none. When empty, printing asks for it.
void SetPdfOutputFile(const QString& path);
QString PdfOutputFile();

// One document on the selected printer. A PDF file is written as a whole
// when the document ends: it then holds all of it, or on any failure (a
// full disk) what it held before, and an abandoned printout leaves no
// file. A new file takes the mode the umask leaves, a replaced one keeps
// its own. A printer that refuses the job is reported with the cause the
// print service gives.
class TPrintDocument {
public:
    // A document on `printer` (the printer every printout uses, unless a
    // window keeps its own).
    explicit TPrintDocument(QPrinter& printer = Printer());
    ~TPrintDocument();
    TPrintDocument(const TPrintDocument&) = delete;
    TPrintDocument& operator=(const TPrintDocument&) = delete;
    // Begins the document titled `title`: true when Painter() is active on
    // the printer. False when the user cancelled the choice of the PDF file
    // or the printer refused (reported).
    bool Begin(const QString& title);
    QPainter& Painter() { return *m_painter; }
    // Begins the next page; false when it could not be begun.
    bool NewPage();
    // Ends the document; false when it could not be finished (reported).
    bool End();

private:
    QPrinter& m_printer;
    std::unique_ptr<QPainter> m_painter;
    // The PDF route: the document in memory, and the file it goes to.
    QBuffer m_buffer;
    std::unique_ptr<QPdfWriter> m_pdf;
    QString m_target;
};
// The page's printable area in device pixels.
QSize PrinterPageSize();
// The pages of a printout on `printer` its owner draws: those the printer
// dialog chose, or all (empty) when it chose none or when the print service
// picks them itself from the whole printout (a page list typed into the
// dialog goes to it).
QPageRanges PagesToDraw(QPrinter& printer);

// The size factor of the printout for a position of the size scroll bar
// (0 .. 200): 10^((200 - position) / 100) / 10, 10 at 0, 1 at 100, 0.1 at 200.
double PrintScaleFor(int zoomPosition);

// ---------------------------------------------------------------- dialogs

// The inscription dialog: headline and remark lines of a printout.
class TprTextDlg : public QDialog {
    Q_OBJECT
public:
    explicit TprTextDlg(QWidget* parent = nullptr);
    void TranslateForm();

    QLabel* Label1 = nullptr;
    QLineEdit* HeadlineEdit = nullptr;  // at most 40 characters
    QLabel* Label2 = nullptr;
    QPlainTextEdit* Memo1 = nullptr;    // remark lines
    QPushButton* OKBtn = nullptr;       // modal result 1

    QStringList Lines() const;
    void SetLines(const QStringList& lines);

protected:
    // Closing the window any other way cancels (2).
    void reject() override { done(2); }
};

class TPreviewDlg;

// The paint box on the sheet: every paint fires the dialog's OnPaint.
class TPreviewPaintBox : public QWidget {
    Q_OBJECT
public:
    explicit TPreviewPaintBox(TPreviewDlg& owner, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    TPreviewDlg& m_owner;
};

class TPreviewDlg : public QDialog {
    Q_OBJECT
public:
    // Modal results.
    enum Result { ResultOk = 1, ResultCancel = 2, ResultPrint = 6 };

    explicit TPreviewDlg(QWidget* parent = nullptr);
    void TranslateForm();

    // The owner's painter: draws the printout with `painter` on the paint
    // box (`size` pixels), reading the check boxes and the preview offsets.
    std::function<void(QPainter& painter, QSize size)> OnPaint;
    // The inscription dialog was confirmed.
    std::function<void()> OnBeschriftungChange;
    // The size scroll bar moved.
    std::function<void()> OnZoomChange;
    void ClearEvents();

    // The printout's position on the sheet in preview pixels.
    int PreviewOffsetX = 0;
    int PreviewOffsetY = 0;

    // Fires OnPaint (the paint box is drawn again).
    void RepaintPreview();
    // Lays the sheet out in pvPanel with the aspect of the printer's page.
    void LayoutSheet();
    // Printer setup (BitBtn1): the printer dialog, then caption and sheet.
    void SetupPrinter();
    // TextBtn: the inscription dialog; on OK OnBeschriftungChange, then OnPaint.
    void EditInscription();
    // The dialog's caption: the selected printer's name.
    void ShowPrinterCaption();

    // The owner protocol (RunPreview): the stored settings into the
    // controls, and back (orientation and printer index from the printer).
    void LoadSettings(const TPrintSettings& settings);
    void StoreSettings(TPrintSettings& settings) const;

    QFrame* pvPanel = nullptr;
    QWidget* Paper = nullptr;
    TPreviewPaintBox* pvPaintBox = nullptr;
    QPushButton* BitBtn1 = nullptr;  // "&Setup..."
    QGroupBox* GroupBox1 = nullptr;  // "Größe"
    QScrollBar* ZoomScroller = nullptr;
    QLabel* MaxLabel = nullptr;
    QLabel* MinLabel = nullptr;
    QPushButton* TextBtn = nullptr;
    QCheckBox* CB_SW = nullptr;
    QCheckBox* CB_Mitte = nullptr;
    QCheckBox* cb_Hintergrund = nullptr;
    QPushButton* CancelBtn = nullptr;  // 2
    QPushButton* BitBtn2 = nullptr;    // "&OK", 1
    QPushButton* OK = nullptr;         // "Drucken", 6
    TprTextDlg* TextDlg = nullptr;

    // Dragging on the sheet.
    void DragStart(QPoint at);
    void DragMove(QPoint at);
    void DragEnd() { m_dragging = false; }
    bool Dragging() const { return m_dragging; }

protected:
    void reject() override { done(ResultCancel); }
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    bool m_dragging = false;
    QPoint m_last;
};

// One owner's printout through the preview.
struct TPrintJob {
    // Draws the printout. `preview` is true on the sheet (the preview
    // offsets and the centre box of the dialog apply, and the painter
    // writes the position it used back into `settings`), false on the
    // printer (the stored print offsets apply).
    std::function<void(QPainter& painter, QSize area, bool preview, TPrintSettings& settings)> Paint;
    QString DocumentTitle;
    bool ShowBlackWhite = true;
    bool ShowBackground = true;
    bool ShowInscription = true;
    // A shown box that does not apply to this printout stays greyed out.
    bool EnableBlackWhite = true;
    bool EnableBackground = true;
};

// The owner protocol: selects the stored printer, loads the settings into
// the dialog, binds its events, shows it modally and, unless cancelled,
// stores the settings back; on "Drucken" prints with them. Cancel keeps
// every stored setting except a headline and remark lines confirmed in the
// inscription dialog. Returns the modal result (1, 2 or 6); 2 as well when
// printing was abandoned before a page was begun.
int RunPreview(TPreviewDlg& dialog, TPrintSettings& settings, const TPrintJob& job);

// Prints one page with the settings, without the preview. False when the
// document could not be begun.
bool PrintPage(const TPrintSettings& settings, const TPrintJob& job);
