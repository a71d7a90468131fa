#pragma once
// TSList: the parts list window. It shows the list the main window builds
// (how many of each kind of component the board of the current tab holds)
// as text that can be edited, saved, loaded and printed. Either check box
// rebuilds the list at once through Aktualisieren.

#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

class QCheckBox;
class QPlainTextEdit;
class QPrinter;
class QToolButton;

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
    // resolution / 7, three empty lines, then every line after a tab.
    void Print(QPrinter& printer);

    // Raised when either check box is clicked.
    std::function<void()> Aktualisieren;

    // The window's help (not in a compiled program).
    void Help();

    QToolButton *SB_Load, *SB_Save, *SB_Print, *HelpBtn;
    QCheckBox *CB_Makros, *CB_Gruppen;
    QPlainTextEdit* Memo;
};

// The lines of a parts list (TForm1::BuildPartsList).
namespace partslist {
// indent, n, "x ", name
QString PlainLine(int indent, int n, const QString& name);
// indent, n, "x ", name, ", ", j, " Eingänge" (or " Ausgänge")
QString CountLine(int indent, int n, const QString& name, int pins, bool inputs);
// indent, "--- ", caption, " ---"
QString HeadingLine(int indent, const QString& caption);
} // namespace partslist
