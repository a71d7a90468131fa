// TSList, the parts list window, and TPartsList, which counts the
// components of a board through the samples of the library files.

#include "workbench/PartsList.h"

#include "core/Cp1252.h"
#include "core/Globals.h"
#include "core/HardwareSeam.h"
#include "core/Helpers.h"
#include "core/IniFile.h"
#include "core/Iobt.h"
#include "core/Makro.h"
#include "core/Messages.h"
#include "core/SystemErrors.h"
#include "core/Schaltung.h"
#include "core/Translation.h"
#include "core/ui/SaveDialog.h"
#include "core/ui/PreviewDlg.h"
#include "workbench/Bibo.h"
#include "workbench/Commands.h"
#include "workbench/LibraryPanel.h"
#include "workbench/MacroLibrary.h"
#include "workbench/MacroPages.h"
#include "workbench/MainSettings.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>

#include <cerrno>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPageRanges>
#include <QPainter>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QRadioButton>
#include <QScrollBar>
#include <QSet>
#include <QShortcut>
#include <QStyle>
#include <QTextLayout>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

namespace {

// The name becomes part of a Qt resource path: "open" gives ":/workbench/icons/open.svg".
QIcon partsIcon(const char* name)
{
    return QIcon(QStringLiteral(":/workbench/icons/%1.svg").arg(QLatin1String(name)));
}

const QString kFilter = QStringLiteral("Text (*.txt) (*.txt *.TXT)");

} // namespace

namespace partslist {

// PlainLine(3, 2, "LED") gives "   2x LED"; an indent of 0 puts the number at the line start.
QString PlainLine(int indent, int n, const QString& name)
{
    return QString(indent, QLatin1Char(' ')) + QString::number(n) + QStringLiteral("x ") + name;
}

// Extends PlainLine, so CountLine(0, 4, "AND", 3, true) gives "4x AND, 3 Eingänge". The pin words
// do not go through Lang3 and stay German in every language.
QString CountLine(int indent, int n, const QString& name, int pins, bool inputs)
{
    return PlainLine(indent, n, name) + QStringLiteral(", ") + QString::number(pins) +
           (inputs ? QStringLiteral(" Eingänge") : QStringLiteral(" Ausgänge"));
}

QString HeadingLine(int indent, const QString& caption)
{
    return QString(indent, QLatin1Char(' ')) + QStringLiteral("--- ") + caption + QStringLiteral(" ---");
}

} // namespace partslist

// ---------------------------------------------------------------- TSList

TSList::TSList(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("SList"));
    setWindowTitle(QStringLiteral("Stückliste"));
    resize(420, 480);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    auto* bar = new QWidget(this);
    auto* bl = new QHBoxLayout(bar);
    bl->setContentsMargins(2, 2, 2, 2);
    // Each call appends to the bar's layout, so the order of the calls is the order of the buttons
    // from left to right.
    const auto button = [&](const char* name, const char* icon, const QString& hint) {
        auto* b = new QToolButton(bar);
        b->setObjectName(QLatin1String(name));
        b->setIcon(partsIcon(icon));
        b->setAutoRaise(true);
        b->setToolTip(hint);
        bl->addWidget(b);
        return b;
    };
    SB_Load = button("SB_Load", "open", QStringLiteral("Öffnen"));
    SB_Save = button("SB_Save", "save", QStringLiteral("Speichern"));
    SB_Print = button("SB_Print", "print", QStringLiteral("Drucken"));
    CB_Makros = new QCheckBox(QStringLiteral("Makros aufschlüsseln"), bar);
    CB_Makros->setObjectName(QStringLiteral("CB_Makros"));
    CB_Gruppen = new QCheckBox(QStringLiteral("Gruppenüberschriften"), bar);
    CB_Gruppen->setObjectName(QStringLiteral("CB_Gruppen"));
    bl->addWidget(CB_Makros);
    bl->addWidget(CB_Gruppen);
    bl->addStretch(1);
    HelpBtn = new QToolButton(bar);
    HelpBtn->setObjectName(QStringLiteral("HelpBtn"));
    HelpBtn->setIcon(style()->standardIcon(QStyle::SP_DialogHelpButton));
    HelpBtn->setAutoRaise(true);
    HelpBtn->setToolTip(Translate(QStringLiteral("Hilfe")) + QStringLiteral(" (F1)"));
    // Hiding the button does not stop the F1 shortcut below, so Help() tests RunTimeMode again.
    HelpBtn->setVisible(!RunTimeMode);
    bl->addWidget(HelpBtn);
    l->addWidget(bar);
    Memo = new QPlainTextEdit(this);
    Memo->setObjectName(QStringLiteral("Memo"));
    Memo->setFrameShape(QFrame::NoFrame);
    Memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo->setTabChangesFocus(false);
    l->addWidget(Memo, 1);

    connect(SB_Load, &QToolButton::clicked, this, [this] { SB_LoadClick(); });
    connect(SB_Save, &QToolButton::clicked, this, [this] { SB_SaveClick(); });
    connect(SB_Print, &QToolButton::clicked, this, [this] { SB_PrintClick(); });
    connect(HelpBtn, &QToolButton::clicked, this, [this] { Help(); });
    auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(f1, &QShortcut::activated, this, [this] { Help(); });
    // The signal is clicked, not toggled, so setting a box from code does not rebuild the list.
    for (QCheckBox* box : {CB_Makros, CB_Gruppen})
        connect(box, &QCheckBox::clicked, this, [this] {
            // The callback is empty until an owner sets it, and calling an empty std::function
            // would throw.
            if (Aktualisieren)
                Aktualisieren();
        });
    // Comes last because it sets texts on widgets that must already exist.
    TranslateForm();
}

TSList::~TSList() = default;

void TSList::TranslateForm()
{
    // With Language 0 the constructor's German texts stand.
    if (Language == 0)
        return;
    setWindowTitle(Lang3("Stückliste", "Components list", "Liste de composants"));
    SB_Load->setToolTip(Lang3("Öffnen", "Open", "Ouvrir"));
    SB_Save->setToolTip(Lang3("Speichern", "Save", "Sauvegarder"));
    SB_Print->setToolTip(Lang3("Drucken", "Print", "Imprimer"));
    CB_Makros->setText(Lang3("Makros aufschlüsseln", "&Detailed macros", "&Macros détaillées"));
    CB_Gruppen->setText(Lang3("Gruppenüberschriften", "&Group headlines", "&En-têtes groupes"));
}

void TSList::Help()
{
    if (!RunTimeMode)
        ShowHelpContext(kHelpContext);
}

// An empty memo gives an empty list. Splitting the empty text would give one empty entry, and
// lines appended later would start below a blank line.
QStringList TSList::Lines() const
{
    const QString text = Memo->toPlainText();
    return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
}

// Replaces the whole text. No line break follows the last entry, so Lines() returns the same
// entries; only a list of one empty string comes back as an empty list.
void TSList::SetLines(const QStringList& lines)
{
    Memo->setPlainText(lines.join(QLatin1Char('\n')));
}

bool TSList::LoadFromFile(const QString& fileName)
{
    QFile file(fileName);
    // Cleared first so that the message cannot report an error left over from an earlier call.
    errno = 0;
    if (!file.open(QIODevice::ReadOnly)) {
        showError(CannotOpenText(fileName, errno));
        return false;
    }
    QString text = fromCp1252(file.readAll());
    // The memo's lines are split at "\n" alone, so the "\r\n" pairs SaveToFile writes are reduced
    // here.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // SaveToFile ends the last line with a break too. Without dropping one here, each round of
    // saving and loading would add an empty line.
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    Memo->setPlainText(text);
    return true;
}

// Each line, the last included, ends with "\r\n"; an empty memo writes an empty file. On failure
// the message is shown here, so callers need not report it again.
bool TSList::SaveToFile(const QString& fileName)
{
    QString text;
    for (const QString& line : Lines())
        text += line + QStringLiteral("\r\n");
    QString error;
    if (!writeFileAtomically(fileName, toCp1252(text), &error)) {
        showError(error);
        return false;
    }
    return true;
}

void TSList::SB_LoadClick()
{
    QFileDialog dialog(this, QString(), QString(), kFilter);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(QStringLiteral("TXT"));
    // The result of LoadFromFile is not needed, as it shows its own error and leaves the memo as
    // it was on failure.
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        LoadFromFile(dialog.selectedFiles().first());
}

void TSList::SB_SaveClick()
{
    const QString file = AskSaveFileName(this, QString(), QString(), kFilter, QStringLiteral("TXT"));
    // An empty name ends the command without writing.
    if (!file.isEmpty())
        SaveToFile(file);
}

namespace {

// The list on paper: the memo's font at the printer's horizontal resolution
// / 7, three empty lines, then every line after a tab; a line longer than
// the page goes on in the next lines, at the same tab.
class PrintedList {
public:
    // Does the whole layout at once: each line is cut into pieces that fit the width, and each
    // piece is assigned to a page with its height on it. PageCount and DrawPage then only read the
    // result.
    PrintedList(const QStringList& lines, QFont font, QPaintDevice& device)
    {
        // At 600 dpi this gives 600 / 7 = 85 pixels. The lower bound of 1 is needed because Qt
        // does not accept a pixel size of 0.
        font.setPixelSize(std::max(1, device.logicalDpiX() / 7));
        const QFontMetricsF fm(font, &device);
        m_tab = fm.horizontalAdvance(QLatin1Char(' ')) * 8;
        // At least one average character wide, so a very narrow device cannot give a zero or
        // negative width.
        const qreal width = std::max<qreal>(fm.averageCharWidth(), device.width() - m_tab);
        const qreal height = device.height();
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        option.setTabStopDistance(m_tab);
        // The gap applies to the first page only; later pages start at 0.
        qreal y = 3 * fm.lineSpacing();
        // The first page exists before any line, so back() is valid below and an empty list still
        // counts as one page.
        m_pages.emplace_back();
        for (const QString& line : lines) {
            auto layout = std::make_unique<QTextLayout>(line, font, &device);
            layout->setTextOption(option);
            layout->beginLayout();
            for (QTextLine piece = layout->createLine(); piece.isValid(); piece = layout->createLine()) {
                piece.setLineWidth(width);
                // With a height of 1000, a piece 30 high at y = 980 would end at 1010 and so moves
                // to a new page. The test y > 0 keeps a piece taller than the page from leaving a
                // blank page when it already stands at the top.
                if (y + piece.height() > height && y > 0) {
                    m_pages.emplace_back();
                    y = 0;
                }
                // The piece stays at the layout's origin because DrawPage adds the tab and the
                // page position; a position set here would be added a second time.
                piece.setPosition(QPointF(0, 0));
                // The raw pointer stays valid after the move into m_layouts, since only the
                // unique_ptr moves, not the layout it owns.
                m_pages.back().push_back({layout.get(), piece.lineNumber(), y});
                y += piece.height();
            }
            layout->endLayout();
            m_layouts.push_back(std::move(layout));
        }
    }

    int PageCount() const { return int(m_pages.size()); }

    // The index counts from 0 and must be below PageCount(); it is not checked.
    void DrawPage(QPainter& painter, int index) const
    {
        for (const Piece& piece : m_pages[std::size_t(index)])
            piece.layout->lineAt(piece.line).draw(&painter, QPointF(m_tab, piece.y));
    }

private:
    struct Piece {
        const QTextLayout* layout;
        int line;
        qreal y;
    };
    qreal m_tab = 0;
    // Owns the layouts the pieces in m_pages point to, so entries must not be removed while pages
    // refer to them.
    std::vector<std::unique_ptr<QTextLayout>> m_layouts;
    std::vector<std::vector<Piece>> m_pages;
};

// The printer dialog of the list. Qt's dialog checks a typed page list
// ("1-2", "2", "1,3") against the pages the printer held before, and so
// refused every list: it is checked as typed.
class ListPrintDialog : public QPrintDialog {
public:
    using QPrintDialog::QPrintDialog;

    void accept() override
    {
        // Looks up widgets inside Qt's own dialog by object name. If either is absent, findChild
        // returns null and the base class handles the ranges alone.
        const auto* typed = findChild<QRadioButton*>(QStringLiteral("pagesRadioButton"));
        const auto* list = findChild<QLineEdit*>(QStringLiteral("pagesLineEdit"));
        if (typed && list && typed->isChecked())
            printer()->setPageRanges(QPageRanges::fromString(list->text()));
        QPrintDialog::accept();
    }
};

} // namespace

void TSList::SB_PrintClick()
{
    QPrinter printer;
    ListPrintDialog dialog(&printer, this);
    // The pages the list takes on the printer shown first bound the range.
    dialog.setMinMax(1, PrintedList(Lines(), Memo->font(), printer).PageCount());
    if (dialog.exec() == QDialog::Accepted)
        Print(printer);
}

void TSList::Print(QPrinter& printer)
{
    TPrintDocument document(printer);
    if (!document.Begin(windowTitle()))
        return;
    QPainter& painter = document.Painter();
    // Laid out for the device the painter draws on, so this must follow a successful Begin.
    const PrintedList list(Lines(), Memo->font(), *painter.device());
    const QPageRanges chosen = PagesToDraw(printer);
    bool first = true;
    for (int page = 0; page < list.PageCount(); ++page) {
        // Page ranges count from 1 and the loop from 0, hence page + 1.
        if (!chosen.isEmpty() && !chosen.contains(page + 1))
            continue;
        // A new page is started only before the second and later pages drawn. Choosing "2,4" thus
        // gives two sheets, with no blank one for the skipped page 1.
        if (!first && !document.NewPage())
            return;
        first = false;
        list.DrawPage(painter, page);
    }
    document.End();
}

// ---------------------------------------------------------------- the list

namespace {

// For these classes Build writes one line per input count instead of a single total;
// splitsByOutputs does the same for output counts.
bool splitsByInputs(const QString& className)
{
    static const QSet<QString> gates = {QStringLiteral("TBTAnd"), QStringLiteral("TBTNand"), QStringLiteral("TBTOr"),
                                        QStringLiteral("TBTNor"), QStringLiteral("TBTExor"), QStringLiteral("TBTDAC")};
    return gates.contains(className);
}

bool splitsByOutputs(const QString& className)
{
    return className == QLatin1String("TBTADC");
}

// The class of a hardware component's interface; empty for other objects.
QString hostedInterface(const TBauteil& object)
{
    // The cast gives null for an object that is no hardware host. Two such objects both yield an
    // empty string, so Build's comparison then rests on the class name alone.
    const auto* host = dynamic_cast<const THardwareHost*>(&object);
    return host ? host->InterfaceClassName() : QString();
}

} // namespace

TPartsList::TPartsList(TCommandTable& commands, const TMainSettings& settings, TLibraryPanel& library,
                       TMacroLibrary& macroLibrary, TMacroPages& pages, std::vector<QObject*> controls,
                       QWidget* parent)
    : m_settings(settings), m_library(library), m_macroLibrary(macroLibrary), m_pages(pages)
{
    // A non-null parent owns the window, so the destructor does not delete it. The TPartsList
    // itself gets no QObject parent.
    m_window = new TSList(parent);
    // This callback and the command below capture this, so the object must outlive their use.
    m_window->Aktualisieren = [this] { Show(); };
    commands.Add({QStringLiteral("partsList"), [this] { Show(); }, std::move(controls)});
}

TPartsList::~TPartsList() = default;

void TPartsList::Show()
{
    TSList* SList = m_window;
    TBibo* Bibo = &m_library.Strip();
    // Without a board it returns before the cursor, the window or the strip is touched.
    if (!m_pages.CurrentBoard())
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    SList->show();
    SList->raise();
    SList->Memo->clear();
    // Build appends to the text in the memo, so the title and its empty line must be there before
    // the call.
    SList->SetLines({Lang3("Stückliste", "Components list", "Liste de composants"), QString()});
    Bibo->Busy = true;
    Build(*m_pages.CurrentBoard(), 0);
    Bibo->Busy = false;
    SList->Memo->verticalScrollBar()->setValue(0);
    SList->Memo->moveCursor(QTextCursor::Start);
    QApplication::restoreOverrideCursor();
}

// Uses the memo as the running result: it reads the lines so far, adds its own and writes them
// back. It calls itself for the boards inside macros, and only the outermost call, with indent 0,
// brings back the library strip.
void TPartsList::Build(TPlatine& board, int indent)
{
    TSList* SList = m_window;
    TBibo* Bibo = &m_library.Strip();
    // The category and file are noted before the loop below loads other files into the strip; at
    // the end they tell what to show again.
    const int shownCategory = m_library.CurrentCategory();
    const QString shownFile = Bibo->FileName();
    Bibo->Busy = true;
    Bibo->hide();

    QStringList lines = SList->Lines();
    const bool groups = SList->CB_Gruppen->isChecked();
    // Holds the number of lines just after the latest heading. If the count is still the same at
    // the end, nothing was written under that heading.
    qsizetype lastHeading = -1;
    const auto addHeading = [&](const QString& text) {
        lines << QString() << text;
        lastHeading = lines.size();
    };

    // Categories that name the same file are listed once.
    QSet<QString> filesListed;
    for (int c = 0; c < kCategoryCount; ++c) {
        const QString file = m_settings.LibraryFolder() + CategoryFile(c);
        if (!QFileInfo(file).isFile() || filesListed.contains(CategoryFile(c).toLower()))
            continue;
        // Noted before loading, so a file that fails to load is not tried again for another
        // category.
        filesListed.insert(CategoryFile(c).toLower());
        // The heading waits for the first sample with a match, so a category without parts on the
        // board gets none.
        bool headed = false;
        if (!m_library.LoadLibraryFile(file))
            continue;
        for (int i = 0; i < Bibo->SampleCount(); ++i) {
            const TIOBauteil& s = Bibo->Sample(i);
            const QString className = s.ClassName();
            // A hardware sample counts only the components hosting its
            // interface class.
            const QString interfaceClass = hostedInterface(s);
            // The search runs from sample to board, so a component whose class has no sample in
            // the files gets no line in this part.
            std::vector<const TIOBauteil*> same;
            for (const auto& o : board.Objects())
                if (o->ClassName() == className && hostedInterface(*o) == interfaceClass)
                    if (auto* c2 = dynamic_cast<const TIOBauteil*>(o.get()))
                        same.push_back(c2);
            const int n = int(same.size());
            if (n == 0)
                continue;
            if (groups && !headed) {
                // A doubled ampersand stands for one in Qt captions; the memo shows plain text, so
                // it is reduced here.
                addHeading(partslist::HeadingLine(indent, CategoryCaption(c).replace(QStringLiteral("&&"),
                                                                                     QStringLiteral("&"))));
                headed = true;
            }
            const QString name = TextOnOneLine(s.GetTypeName());
            const bool byInputs = splitsByInputs(className);
            if (byInputs || splitsByOutputs(className)) {
                // Five gates with 2, 2, 2, 3 and 3 inputs give two lines, "3x" with 2 and "2x"
                // with 3. Counts outside 2 to 16 get no line.
                for (int j = 2; j <= 16; ++j) {
                    int k = 0;
                    for (const TIOBauteil* o : same)
                        k += (byInputs ? o->InputCount() : o->OutputCount()) == j;
                    if (k > 0)
                        lines << partslist::CountLine(indent, k, name, j, byInputs);
                }
            } else {
                lines << partslist::PlainLine(indent, n, name);
            }
        }
    }

    if (groups)
        addHeading(QString(indent, QLatin1Char(' ')) + Lang3("--- Makros ---", "--- Macros ---", "--- Macros ---"));
    // Must be written back before the macros, because from here on this call and the nested ones
    // add directly to the memo.
    SList->SetLines(lines);

    std::vector<TMakro*> macros;
    for (const auto& o : board.Objects())
        if (auto* m = dynamic_cast<TMakro*>(o.get()))
            macros.push_back(m);
    // Marks macros already counted under an earlier one of the same name. For the names A, B, A
    // the first pass counts 2 and marks the third entry, the second counts 1, and the third is
    // skipped.
    std::vector<bool> listed(macros.size(), false);
    for (size_t i = 0; i < macros.size(); ++i) {
        if (listed[i])
            continue;
        listed[i] = true;
        int n = 1;
        for (size_t k = i + 1; k < macros.size(); ++k)
            if (!listed[k] && macros[k]->MacroName() == macros[i]->MacroName()) {
                listed[k] = true;
                ++n;
            }
        SList->SetLines(SList->Lines() << partslist::PlainLine(indent, n, macros[i]->MacroName()));
        // The inner board of the first macro with this name stands for all of them. Its parts are
        // listed once, not multiplied by n.
        if (SList->CB_Makros->isChecked() && macros[i]->InnerBoard()) {
            Build(*macros[i]->InnerBoard(), indent + 3);
            SList->SetLines(SList->Lines() << QString());
        }
    }

    // A heading that got no lines goes again, with its empty line.
    lines = SList->Lines();
    // With groups on, the macro heading is this call's last. If 4 lines became 6 with it and the
    // count is still 6, the heading and the empty line before it are removed, leaving 4.
    if (groups && lines.size() == lastHeading && lastHeading >= 2) {
        lines.removeLast();
        lines.removeLast();
        SList->SetLines(lines);
    }

    // Nested calls leave the strip hidden and busy, since the outer call may still have macros to
    // list.
    if (indent == 0) {
        Bibo->show();
        Bibo->Busy = false;
        // The macro library is brought back through its own object, not as a file; if no file was
        // loaded before, nothing is reloaded.
        if (shownCategory == kMacroLibraryTag)
            m_macroLibrary.Show();
        else if (!shownFile.isEmpty())
            m_library.LoadLibraryFile(shownFile);
    }
}
