#pragma once
// Quick find's word matching: the search text is cut into words at each
// blank (every piece before a blank is a word, even an empty one; the rest
// after the last blank is a word when it is not empty). A caption matches
// when it contains every word, compared in upper case; an empty word
// matches nothing, and an empty text lists every caption.

#include <QString>
#include <QStringList>

QStringList QuickFindWords(const QString& text);
QStringList QuickFindMatches(const QStringList& captions, const QString& text);

#include <memory>

class TBauteil;
class TIOBauteil;

// The class key quick find keeps for a sample: its class name, for a
// hardware component "Hardware" followed by its interface's class name.
QString QuickFindKey(const TIOBauteil& sample);
// A fresh object for a class key, with its defaults: the hardware
// component with a fresh interface (CreateHardwareComponent) for a hardware
// key. Raises StreamError when the class is unknown or not available.
std::unique_ptr<TBauteil> CreateQuickFindComponent(const QString& key);

#include <QObject>

#include <functional>

class QAction;
class QLineEdit;
class QListWidget;
class QMenu;
class QWidget;
class TBibo;

// The quick-find panel of the library: the captions of every sample of the
// category files (each listed once, whatever its letter case), filtered by
// the words typed into the search edit. The chosen caption's class goes to
// AddChosen, through the result list's menu or a double click (handed over
// when the button is released: the board takes the mouse as soon as a
// component hangs at it, and would take this release as the click that
// places it).
class TQuickFind : public QObject {
public:
    // Builds the result list above the search edit in `panel` (hidden until
    // Toggle shows it).
    explicit TQuickFind(QWidget* panel);

    // Collects the lists from the category files in `libraryFolder`, each
    // loaded into the strip through `load`; the strip is hidden meanwhile.
    void BuildLists(TBibo& strip, const QString& libraryFolder, const std::function<bool(const QString&)>& load);
    const QStringList& Captions() const { return m_captions; }

    // The search button: the panel shown (the edit takes the focus) or hidden.
    void Toggle();
    // The edit changed: the matching captions.
    void EditChanged();
    // The menu opens: its item is offered for a selected result.
    void PopupShowing();
    // The chosen result's class key to AddChosen.
    void AddChosenClass();

    // Places a component of the class key (QuickFindKey) on the board shown.
    std::function<void(const QString& classKey)> AddChosen;

    QWidget* Panel;
    QListWidget* ResultList;  // SearchResultListbox
    QLineEdit* Edit;          // SearchEdit
    QMenu* Popup;             // SearchPopup
    QAction* Add;             // SearchAdd

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QStringList m_captions;
    QStringList m_classes;  // the class keys
    bool m_addOnRelease = false;  // a double click waits for the release
};
