#pragma once
// TPartsList: the parts list command ("&Stückliste" and its tool button).
// It counts the components of the board shown through the samples of the
// library files (loaded into the library strip one after the other, the
// category shown coming back afterwards) and shows the list in its window.
//
// TSList: the parts list window. It shows the list the main window builds
// (how many of each kind of component the board of the current tab holds)
// as text that can be edited, saved, loaded and printed. Either check box
// rebuilds the list at once through Aktualisieren.

#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <vector>

class QCheckBox;
class QPlainTextEdit;
class QPrinter;
class QToolButton;
class TCommandTable;
class TLibraryPanel;
class TMacroLibrary;
class TMacroPages;
class TMainSettings;
class TPlatine;

class TSList : public QWidget {
    Q_OBJECT
public:
    explicit TSList(QWidget* parent = nullptr);
    ~TSList() override;

    static constexpr int kHelpContext = 12000;

    // Captions and hints in the current language.
    void TranslateForm();

    // The list text, one entry per line.
    QStringList Lines() const;
    void SetLines(const QStringList& lines);

    // The tool buttons: a file dialog, then LoadFromFile / SaveToFile; the
    // print dialog, then Print.
    void SB_LoadClick();
    void SB_SaveClick();
    void SB_PrintClick();
    // The memo's lines from or to a text file (code page 1252). False with
    // a message when the file cannot be read or written.
    bool LoadFromFile(const QString& fileName);
    bool SaveToFile(const QString& fileName);
    // The text on the printer: the memo's font at the printer's horizontal
    // resolution / 7, three empty lines, then every line after a tab; a line
    // longer than the page goes on in the next lines. Only the pages the
    // printer's page ranges name, all when they name none.
    void Print(QPrinter& printer);

    // Raised when either check box is clicked.
    std::function<void()> Aktualisieren;

    // The window's help (not in a compiled program).
    void Help();

    QToolButton *SB_Load, *SB_Save, *SB_Print, *HelpBtn;
    QCheckBox *CB_Makros, *CB_Gruppen;
    QPlainTextEdit* Memo;
};

class TPartsList : public QObject {
    Q_OBJECT
public:
    // The window is a child of `parent`; the command "partsList" runs
    // through the controls given.
    TPartsList(TCommandTable& commands, const TMainSettings& settings, TLibraryPanel& library,
               TMacroLibrary& macroLibrary, TMacroPages& pages, std::vector<QObject*> controls, QWidget* parent);
    ~TPartsList() override;

    TSList& Window() const { return *m_window; }
    // Shows the window with the list of the board shown.
    void Show();
    // Appends the board's list, indented; with the macros' boards when the
    // window asks for them.
    void Build(TPlatine& board, int indent);

private:
    const TMainSettings& m_settings;
    TLibraryPanel& m_library;
    TMacroLibrary& m_macroLibrary;
    TMacroPages& m_pages;
    TSList* m_window = nullptr;
};

// The lines of a parts list (TPartsList::Build).
namespace partslist {
// indent, n, "x ", name
QString PlainLine(int indent, int n, const QString& name);
// indent, n, "x ", name, ", ", j, " Eingänge" (or " Ausgänge")
QString CountLine(int indent, int n, const QString& name, int pins, bool inputs);
// indent, "--- ", caption, " ---"
QString HeadingLine(int indent, const QString& caption);
} // namespace partslist
