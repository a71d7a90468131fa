#pragma once
// The help window: a Qt Help collection of one language (help/quendrix-<lang>.qhc
// beside the program) with its contents tree, keyword index and full-text
// search beside the page, back and forward. Lives in the help module
// (HelpModule.cpp), which links Qt Help; the program reaches it through
// core/HelpSeam.h.

#include <QPointer>
#include <QString>
#include <QTextBrowser>
#include <QWidget>

#include <memory>

class QHelpContentWidget;
struct QHelpLink;
class QHelpEngine;
class QLineEdit;
class QTranslator;
class QTabWidget;
class QToolButton;

// Loads pages out of the help collection. Its links are followed by the
// window (THelpWindow::FollowLink), not by the browser itself.
class THelpBrowser final : public QTextBrowser {
    Q_OBJECT
public:
    THelpBrowser(QHelpEngine& engine, QWidget* parent);
    QVariant loadResource(int type, const QUrl& name) override;

private:
    QHelpEngine& m_engine;
};

class THelpWindow final : public QWidget {
    Q_OBJECT
public:
    // `collection` is the language's collection file; language 0, 1, 2.
    THelpWindow(const QString& collection, int language, QWidget* parent = nullptr);
    ~THelpWindow() override;

    // False when the collection cannot be opened.
    bool IsUsable() const;
    int LanguageIndex() const { return m_language; }
    QString CollectionFile() const { return m_collection; }

    // The page of the identifier (a class name, "context-<n>"); none when
    // the collection has none.
    QUrl PageFor(const QString& identifier) const;
    QUrl ContentsPage() const;
    void ShowPage(const QUrl& page);
    // A link clicked in a page: a page of the collection (or a heading of
    // one) is shown here, with its place in the history; any other address
    // goes to the desktop, and the user is told when the desktop cannot
    // open it.
    void FollowLink(const QUrl& link);

    THelpBrowser* Browser() const { return m_browser; }
    QTabWidget* Tabs() const { return m_tabs; }
    QHelpEngine& Engine() const { return *m_engine; }

private:
    QString text(const char* german, const char* english, const char* french) const;
    void search();
    // The page the user chooses among those the index word leads to; none
    // when the user cancels.
    QUrl choosePage(const QList<QHelpLink>& links, const QString& word);
    // Selects the contents entry of the page shown, none when it has none.
    void selectShownPage();

    QString m_collection;
    int m_language = 0;
    // Qt's own texts of the help widgets in the window's language.
    std::unique_ptr<QTranslator> m_qtHelpTexts;
    std::unique_ptr<QHelpEngine> m_engine;
    QHelpContentWidget* m_contents = nullptr;
    THelpBrowser* m_browser = nullptr;
    QTabWidget* m_tabs = nullptr;
    QLineEdit* m_indexFilter = nullptr;
    QToolButton* m_back = nullptr;
    QToolButton* m_forward = nullptr;
    bool m_indexed = false;
};

// The collection file of a language in the help folder, as the window
// opens it: in place when the folder can be written (the search index is
// kept beside it), else a copy in the user's cache, refreshed when the
// installed one is newer.
QString UsableHelpCollection(const QString& helpFolder, int language);

// Shows the page in the window of the language, made (or made anew for
// another language) on first use. While a modal dialog is open the window
// belongs to it, so it can be used beside the dialog.
// Returns 0 shown, 1 no page, 2 no collection (core/HelpSeam.h THelpAnswer).
int ShowHelpInWindow(const QString& helpFolder, int language, int context, const QString& className, QString* sought);

// The window last shown, none before the first help.
THelpWindow* CurrentHelpWindow();
