/*
 * Shows the program's help in one window: a page browser beside tabs for contents, index and
 * full-text search, fed by one Qt help engine. ShowHelpInWindow picks the collection file, makes
 * or reuses the window, looks up the page for a class name or context number and answers with a
 * THelpAnswer code. Inside the window, links, tree, index and search results lead to ShowPage, and
 * the browser's sourceChanged then updates title and tree selection. The language number (0
 * German, 1 English, 2 French) selects collection, namespace and texts, so ShowHelpInWindow brings
 * it into range first.
 */
#include "workbench/help/HelpWindow.h"

#include "core/HelpSeam.h"
#include "workbench/help/HelpIndexChoice.h"

#include <QApplication>
#include <QDateTime>
#include <QDesktopServices>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHelpContentWidget>
#include <QHelpEngine>
#include <QHelpIndexWidget>
#include <QHelpLink>
#include <QHelpSearchEngine>
#include <QHelpSearchQueryWidget>
#include <QHelpSearchResultWidget>
#include <QHBoxLayout>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QSplitter>
#include <QStandardPaths>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QTranslator>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

namespace {

// Indexed by the language number without a check, so callers must pass 0 to 2. The same codes end
// the help namespace, the collection's file name and the name of Qt's translation file.
const char* const kFolders[] = {"de", "en", "fr"};

// The namespace must match the one registered in the collection: IsUsable looks for it, and
// ContentsPage builds its address from it. Language 2 gives "org.quendrix.help.fr".
QString namespaceOf(int language)
{
    return QStringLiteral("org.quendrix.help.") + QLatin1String(kFolders[language]);
}

// Qt's translations of its help widgets (qt_help_<lang>.qm) hold the texts
// of the search result page ("Your search did not match any documents.")
// under the page's name of older Qt versions; Qt 6 asks under its new one.
class THelpWindowQtTexts final : public QTranslator {
public:
    QString translate(const char* context, const char* source, const char* disambiguation, int n) const override
    {
        // The name Qt asks under goes first, so a translation file that already has the new
        // context wins. If both lookups come back empty, the empty result leaves the text to other
        // translators or to the English source.
        QString shown = QTranslator::translate(context, source, disambiguation, n);
        if (shown.isEmpty() && qstrcmp(context, "QResultWidget") == 0)
            shown = QTranslator::translate("QCLuceneResultWidget", source, disambiguation, n);
        return shown;
    }
};

// The one help window, or null. The QPointer turns null by itself however the window is deleted,
// also when a dialog that became its parent takes it along. It is returned by reference so that
// ShowHelpInWindow can store a new window in it.
QPointer<THelpWindow>& currentWindow()
{
    static QPointer<THelpWindow> window;
    return window;
}

} // namespace

THelpBrowser::THelpBrowser(QHelpEngine& engine, QWidget* parent) : QTextBrowser(parent), m_engine(engine)
{
    // The browser must not follow links itself: a click then only emits anchorClicked, and
    // FollowLink decides between the browser and the desktop.
    setOpenLinks(false);
}

// QTextBrowser asks here for a page and for what the page refers to, such as pictures and style
// sheets. Addresses of the scheme qthelp exist only inside the help files, so the engine has to
// supply their bytes.
QVariant THelpBrowser::loadResource(int type, const QUrl& name)
{
    if (name.scheme() == QLatin1String("qthelp"))
        return m_engine.fileData(name);
    return QTextBrowser::loadResource(type, name);
}

// Builds the whole window; the language must already be in the range 0 to 2, since it indexes
// kFolders here. The page itself is set later by ShowPage.
THelpWindow::THelpWindow(const QString& collection, int language, QWidget* parent)
    : QWidget(parent, Qt::Window), m_collection(collection), m_language(language),
      m_engine(std::make_unique<QHelpEngine>(collection))
{
    setObjectName(QStringLiteral("HelpWindow"));
    setWindowTitle(text("Hilfe", "Help", "Aide"));
    resize(960, 640);
    // Qt's texts in the help widgets (the search button, the hits line)
    // speak the window's language; English is Qt's own.
    if (language != 1) {
        // Installed before the engine's widgets are fetched below, so that they find their texts
        // from the start. The member keeps the translator alive as long as the window; a
        // QTranslator that is destroyed takes itself out of the application.
        auto texts = std::make_unique<THelpWindowQtTexts>();
        if (texts->load(QStringLiteral("qt_help_") + QLatin1String(kFolders[language]),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
            QCoreApplication::installTranslator(texts.get());
            m_qtHelpTexts = std::move(texts);
        }
    }
    // Must come before setupData, which opens the collection. Write access is needed for the
    // search index, which is why UsableHelpCollection looks for a folder that can be written.
    m_engine->setReadOnly(false);
    m_engine->setupData();

    m_browser = new THelpBrowser(*m_engine, this);
    m_browser->setObjectName(QStringLiteral("HelpPage"));
    connect(m_browser, &QTextBrowser::anchorClicked, this, &THelpWindow::FollowLink);

    // The tool row: back, forward, contents.
    auto* tools = new QHBoxLayout;
    const auto button = [&](QStyle::StandardPixmap icon, const QString& tip, const QString& name) {
        auto* b = new QToolButton(this);
        b->setObjectName(name);
        b->setIcon(style()->standardIcon(icon));
        b->setToolTip(tip);
        b->setAutoRaise(true);
        tools->addWidget(b);
        return b;
    };
    m_back = button(QStyle::SP_ArrowBack, text("Zurück (Alt+Links)", "Back (Alt+Left)", "Précédent (Alt+Gauche)"),
                    QStringLiteral("HelpBack"));
    m_forward = button(QStyle::SP_ArrowForward, text("Vor (Alt+Rechts)", "Forward (Alt+Right)", "Suivant (Alt+Droite)"),
                       QStringLiteral("HelpForward"));
    QToolButton* home = button(QStyle::SP_DirHomeIcon, text("Inhalt", "Contents", "Sommaire"), QStringLiteral("HelpHome"));
    tools->addStretch();
    // Nothing has been visited yet; from here on the browser's backwardAvailable and
    // forwardAvailable signals switch the two buttons.
    m_back->setEnabled(false);
    m_forward->setEnabled(false);
    m_back->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Left));
    m_forward->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Right));
    connect(m_back, &QToolButton::clicked, m_browser, &QTextBrowser::backward);
    connect(m_forward, &QToolButton::clicked, m_browser, &QTextBrowser::forward);
    connect(home, &QToolButton::clicked, this, [this] { ShowPage(ContentsPage()); });
    connect(m_browser, &QTextBrowser::backwardAvailable, m_back, &QWidget::setEnabled);
    connect(m_browser, &QTextBrowser::forwardAvailable, m_forward, &QWidget::setEnabled);
    // Runs for each change of page, including back and forward, which do not pass through
    // ShowPage. A page titled "Timer" makes the English window title "Timer - Help"; a page
    // without a title leaves "Help" alone.
    connect(m_browser, &QTextBrowser::sourceChanged, this, [this] {
        selectShownPage();
        const QString title = m_browser->documentTitle();
        setWindowTitle(title.isEmpty() ? text("Hilfe", "Help", "Aide")
                                       : title + QStringLiteral(" - ") + text("Hilfe", "Help", "Aide"));
    });

    // Contents, index, search.
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("HelpTabs"));
    QHelpContentWidget* contents = m_contents = m_engine->contentWidget();
    m_tabs->addTab(contents, text("Inhalt", "Contents", "Sommaire"));
    // An entry opens its page on a single click as well as on Enter.
    connect(contents, &QHelpContentWidget::linkActivated, this, &THelpWindow::ShowPage);
    connect(contents, &QTreeView::clicked, this, [this](const QModelIndex& entry) {
        if (QHelpContentItem* item = m_engine->contentModel()->contentItemAt(entry))
            ShowPage(item->url());
    });
    // The engine fills the contents in the background, so the first page may be shown before the
    // tree has entries. The selection is therefore made again here, once the top level is open.
    connect(m_engine->contentModel(), &QHelpContentModel::contentsCreated, this, [this] {
        m_contents->expandToDepth(0);
        selectShownPage();
    });

    auto* indexPage = new QWidget(this);
    auto* indexLayout = new QVBoxLayout(indexPage);
    indexLayout->setContentsMargins(0, 0, 0, 0);
    m_indexFilter = new QLineEdit(indexPage);
    m_indexFilter->setObjectName(QStringLiteral("HelpIndexFilter"));
    m_indexFilter->setPlaceholderText(text("Stichwort suchen", "Look for a keyword", "Chercher un mot-clé"));
    QHelpIndexWidget* index = m_engine->indexWidget();
    indexLayout->addWidget(m_indexFilter);
    indexLayout->addWidget(index);
    m_tabs->addTab(indexPage, text("Index", "Index", "Index"));
    // The lambda is needed because filterIndices has a second, defaulted parameter, which a direct
    // connection to the signal's single argument cannot fill.
    connect(m_indexFilter, &QLineEdit::textChanged, index, [index](const QString& t) { index->filterIndices(t); });
    // Enter in the filter line opens the current index entry through the same signals as a choice
    // in the list itself.
    connect(m_indexFilter, &QLineEdit::returnPressed, index, &QHelpIndexWidget::activateCurrentItem);
    connect(index, &QHelpIndexWidget::documentActivated, this,
            [this](const QHelpLink& link, const QString&) { ShowPage(link.url); });
    // A word of several pages opens the page it names (a component's type
    // name its page); else the user chooses the page.
    connect(index, &QHelpIndexWidget::documentsActivated, this,
            [this](const QList<QHelpLink>& links, const QString& word) {
                // An invalid address from PageOfIndexWord means that several pages are left.
                // choosePage may in turn return an empty one when the user cancels, and ShowPage
                // ignores that, so the shown page stays.
                const QUrl page = PageOfIndexWord(links, word);
                ShowPage(page.isValid() ? page : choosePage(links, word));
            });

    auto* searchPage = new QWidget(this);
    auto* searchLayout = new QVBoxLayout(searchPage);
    searchLayout->setContentsMargins(0, 0, 0, 0);
    QHelpSearchEngine* searchEngine = m_engine->searchEngine();
    searchLayout->addWidget(searchEngine->queryWidget());
    searchLayout->addWidget(searchEngine->resultWidget(), 1);
    m_tabs->addTab(searchPage, text("Suchen", "Search", "Rechercher"));
    connect(searchEngine->queryWidget(), &QHelpSearchQueryWidget::search, this, &THelpWindow::search);
    connect(searchEngine->resultWidget(), &QHelpSearchResultWidget::requestShowLink, this, &THelpWindow::ShowPage);
    connect(searchEngine, &QHelpSearchEngine::indexingFinished, this, [this] {
        // A query entered while the index was still being built could not see all pages, so it is
        // run again with whatever the query line holds now.
        m_indexed = true;
        if (!m_engine->searchEngine()->queryWidget()->searchInput().isEmpty())
            search();
    });
    // Only schedules the work, which starts from the event loop; the indexingFinished connection
    // above is in place by then.
    searchEngine->scheduleIndexDocumentation();
    // A tab chosen with the mouse takes the typing: the index its keyword
    // line, the search its query line.
    connect(m_tabs, &QTabWidget::currentChanged, this, [this, indexPage, searchPage](int) {
        if (m_tabs->currentWidget() == indexPage)
            m_indexFilter->setFocus();
        else if (m_tabs->currentWidget() == searchPage)
            m_engine->searchEngine()->queryWidget()->setFocus();
    });

    auto* splitter = new QSplitter(this);
    splitter->addWidget(m_tabs);
    splitter->addWidget(m_browser);
    splitter->setStretchFactor(1, 3);
    // The two widths share out the 960 pixels the window starts with: 280 for the tabs and 680 for
    // the page.
    splitter->setSizes({280, 680});
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addLayout(tools);
    layout->addWidget(splitter, 1);
}

THelpWindow::~THelpWindow() = default;

QString THelpWindow::text(const char* german, const char* english, const char* french) const
{
    // Any number other than 0 and 1 gives the French text. The literals are UTF-8, hence fromUtf8.
    return QString::fromUtf8(m_language == 0 ? german : m_language == 1 ? english : french);
}

// Serves both the query widget's own signal and the repeat after indexing. The hits appear in the
// engine's result widget, so nothing is returned here.
void THelpWindow::search()
{
    QHelpSearchEngine* engine = m_engine->searchEngine();
    engine->search(engine->queryWidget()->searchInput());
}

// Asks the user in a modal dialog which page of the word to open. Returns an empty address on
// cancel, which the caller may hand to ShowPage as it is.
QUrl THelpWindow::choosePage(const QList<QHelpLink>& links, const QString& word)
{
    QDialog chooser(this);
    chooser.setObjectName(QStringLiteral("HelpPageChooser"));
    chooser.setWindowTitle(text("Seite wählen", "Choose a page", "Choisir une page"));
    auto* layout = new QVBoxLayout(&chooser);
    auto* label = new QLabel(text("Das Stichwort \u201E%1\u201C steht auf diesen Seiten:",
                                  "The keyword \u201C%1\u201D is found on these pages:",
                                  "Le mot-clé \u00AB\u00A0%1\u00A0\u00BB figure sur ces pages :")
                                 .arg(word),
                             &chooser);
    // The word is put into the label's text, so characters such as "<" in a keyword must not be
    // taken for markup.
    label->setTextFormat(Qt::PlainText);
    auto* list = new QListWidget(&chooser);
    label->setBuddy(list);
    // Each page once, by title; pages of one title (variants of a device)
    // told apart by their file names.
    QList<QHelpLink> pages;
    for (const QHelpLink& link : links)
        if (std::none_of(pages.begin(), pages.end(), [&](const QHelpLink& p) { return p.url == link.url; }))
            pages << link;
    std::sort(pages.begin(), pages.end(), [](const QHelpLink& a, const QHelpLink& b) {
        return QString::localeAwareCompare(a.title, b.title) < 0;
    });
    for (const QHelpLink& page : pages) {
        // Counts the pages with this title, the page itself included, so more than 1 means that
        // the title is shared. Two pages "Timer" in timer1.html and timer2.html are listed as
        // "Timer (timer1)" and "Timer (timer2)".
        const bool shared = std::count_if(pages.begin(), pages.end(), [&](const QHelpLink& p) { return p.title == page.title; }) > 1;
        auto* item = new QListWidgetItem(shared ? QStringLiteral("%1 (%2)").arg(page.title, QFileInfo(page.url.path()).baseName())
                                                : page.title,
                                         list);
        // The address travels with the entry, because the text in the list need not identify the
        // page.
        item->setData(Qt::UserRole, page.url);
    }
    // With the first entry current and "Show" as the default button, Enter alone opens a page. An
    // empty list has no current item, which the check after exec covers.
    list->setCurrentRow(0);
    auto* buttons = new QDialogButtonBox(&chooser);
    buttons->addButton(text("Anzeigen", "Show", "Afficher"), QDialogButtonBox::AcceptRole)->setDefault(true);
    buttons->addButton(text("Abbrechen", "Cancel", "Annuler"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, &chooser, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &chooser, &QDialog::reject);
    connect(list, &QListWidget::itemActivated, &chooser, &QDialog::accept);
    layout->addWidget(label);
    layout->addWidget(list);
    layout->addWidget(buttons);
    if (chooser.exec() != QDialog::Accepted || !list->currentItem())
        return {};
    return list->currentItem()->data(Qt::UserRole).toUrl();
}

// Tells whether the collection really holds the documentation of the window's language.
// ShowHelpInWindow asks this before it looks for a page and reports the help as not installed
// otherwise.
bool THelpWindow::IsUsable() const
{
    return m_engine->registeredDocumentations().contains(namespaceOf(m_language));
}

// The identifier is a class name or "context-" with a number. When several pages carry it, the
// first the engine lists is taken; when none does, the address is empty and thus invalid.
QUrl THelpWindow::PageFor(const QString& identifier) const
{
    const QList<QHelpLink> links = m_engine->documentsForIdentifier(identifier);
    return links.isEmpty() ? QUrl() : links.front().url;
}

QUrl THelpWindow::ContentsPage() const
{
    // In a qthelp address the namespace stands in the host's place, followed by the virtual
    // folder, here "doc", and the path inside the help file.
    return QUrl(QStringLiteral("qthelp://%1/doc/pages/index.html").arg(namespaceOf(m_language)));
}

void THelpWindow::ShowPage(const QUrl& page)
{
    if (!page.isValid())
        return;
    // Loads the page through loadResource; when the address changes, sourceChanged follows and
    // sets title and selection.
    m_browser->setSource(page);
    // The same page again changes no source, but the user may have moved
    // the selection meanwhile.
    selectShownPage();
}

void THelpWindow::FollowLink(const QUrl& link)
{
    // A relative link, also a bare "#heading", counts from the page now shown. Only the full
    // address has the scheme that decides where the link goes.
    const QUrl target = link.isRelative() ? m_browser->source().resolved(link) : link;
    if (target.scheme() == QLatin1String("qthelp"))
        return ShowPage(target);
    if (QDesktopServices::openUrl(target))
        return;
    QMessageBox::warning(this, text("Hilfe", "Help", "Aide"),
                         text("Die Adresse %1 lässt sich nicht öffnen: Der Desktop hat kein Programm dafür.",
                              "The address %1 cannot be opened: the desktop has no program for it.",
                              "L'adresse %1 ne peut pas être ouverte : le bureau n'a aucun programme pour elle.")
                             .arg(target.toDisplayString()));
}

// Makes the contents tree point at the page now shown. Setting the current entry is neither a
// click nor an activation, so it does not lead back into ShowPage.
void THelpWindow::selectShownPage()
{
    // The entry of the very address (a category of the components page
    // differs by its heading alone), else the entry of the page.
    const QUrl shown = m_browser->source();
    QHelpContentModel* model = m_engine->contentModel();
    QModelIndex entry;
    // Walks the tree depth first; a std::function, because the lambda calls itself. The first
    // match fills entry, and the loops on all levels then stop by their condition.
    const std::function<void(const QModelIndex&)> find = [&](const QModelIndex& parent) {
        for (int row = 0; row < model->rowCount(parent) && !entry.isValid(); ++row) {
            const QModelIndex child = model->index(row, 0, parent);
            const QHelpContentItem* item = model->contentItemAt(child);
            if (item && item->url() == shown)
                entry = child;
            else
                find(child);
        }
    };
    // The walk is needed only when the address names a heading; without one, indexOf finds the
    // page's entry.
    if (shown.hasFragment())
        find(QModelIndex());
    if (!entry.isValid())
        entry = m_contents->indexOf(shown);
    if (entry.isValid()) {
        m_contents->setCurrentIndex(entry);
        m_contents->scrollTo(entry);
    } else {
        // A page without an entry must leave neither a selection nor a current entry, or the tree
        // would point at another page.
        m_contents->clearSelection();
        m_contents->setCurrentIndex(QModelIndex());
    }
}

// Gives the path of the collection to open: the installed one when its folder can be written, else
// a copy in the user's cache. The path is returned even if no such file exists, so the caller has
// to check it and can name it in its message.
QString UsableHelpCollection(const QString& helpFolder, int language)
{
    const QString name = QStringLiteral("quendrix-%1").arg(QLatin1String(kFolders[language]));
    const QDir folder(helpFolder);
    const QString installed = folder.filePath(name + QStringLiteral(".qhc"));
    if (!QFileInfo(installed).isFile() || QFileInfo(helpFolder).isWritable())
        return installed;
    // A copy in the user's cache, where the search index can be written.
    const QDir cache(QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/help"));
    cache.mkpath(QStringLiteral("."));
    for (const QString& suffix : {QStringLiteral(".qch"), QStringLiteral(".qhc")}) {
        const QString from = folder.filePath(name + suffix);
        const QString to = cache.filePath(name + suffix);
        // Each file is judged by itself: it is copied when the cache has none or when the cached
        // one is older than the installed one. A copy of the same age or newer stays.
        if (!QFileInfo(to).isFile() || QFileInfo(to).lastModified() < QFileInfo(from).lastModified()) {
            // QFile::copy does not overwrite an existing file, so the old copy has to go first.
            QFile::remove(to);
            QFile::copy(from, to);
            // The search index lies beside the collection in a hidden folder of its name, for
            // example ".quendrix-de". It was built from the old texts, so it is dropped and the
            // search engine builds it anew.
            QDir(cache.filePath(QLatin1Char('.') + name)).removeRecursively();
        }
    }
    return cache.filePath(name + QStringLiteral(".qhc"));
}

// Null before the first help window is made and after it has been deleted.
THelpWindow* CurrentHelpWindow()
{
    return currentWindow();
}

// Returns a THelpAnswer as int. When nothing can be shown, sought receives what was missing, the
// collection's path or the help context, for the caller's message; when the page is shown, sought
// is left untouched.
int ShowHelpInWindow(const QString& helpFolder, int language, int context, const QString& className, QString* sought)
{
    // Values outside 0 to 2, such as -1 or 7, become 0, German. This keeps the unchecked uses of
    // kFolders within the array.
    language = language >= 0 && language <= 2 ? language : 0;
    const QString collection = UsableHelpCollection(helpFolder, language);
    if (!QFileInfo(collection).isFile()) {
        *sought = QDir::toNativeSeparators(QFileInfo(collection).absoluteFilePath());
        return int(THelpAnswer::NotInstalled);
    }
    QPointer<THelpWindow>& window = currentWindow();
    // Texts, engine and namespace are fixed when the window is built, so another language or
    // collection needs a new window. Deleting it sets the QPointer to null, and the next step
    // builds the new one.
    if (window && (window->LanguageIndex() != language || window->CollectionFile() != collection))
        delete window.data();
    if (!window) {
        window = new THelpWindow(collection, language);
        // Gone before the program ends, with the threads of its search.
        static const bool once = [] {
            // The static makes this connection once per run, however many windows follow. It
            // deletes whichever window exists at the end; deleting null does nothing.
            QObject::connect(qApp, &QCoreApplication::aboutToQuit, qApp, [] { delete currentWindow().data(); });
            return true;
        }();
        Q_UNUSED(once);
    }
    if (!window->IsUsable()) {
        *sought = QDir::toNativeSeparators(QFileInfo(collection).absoluteFilePath());
        // The unusable window is not kept, so the next call opens the collection afresh.
        delete window.data();
        return int(THelpAnswer::NotInstalled);
    }

    QUrl page;
    if (context == kHelpContents && className.isEmpty())
        page = window->ContentsPage();
    else {
        // The class name goes before the number. With "TTimer" and 120, the page of "TTimer" is
        // taken if there is one, else the page of "context-120".
        if (!className.isEmpty())
            page = window->PageFor(className);
        if (!page.isValid())
            page = window->PageFor(QStringLiteral("context-%1").arg(context));
    }
    // An address alone is not enough: the help file must also hold data for it. The window is kept
    // for the next call, and one already open goes on showing its page.
    if (!page.isValid() || window->Engine().fileData(page).isEmpty()) {
        // Puts together what was looked for: context 120 with class "TTimer" reads "120 (TTimer)",
        // and the contents page reads "index".
        const QString what = context == kHelpContents ? QStringLiteral("index") : QString::number(context);
        *sought = QString::fromUtf8(language == 0 ? "Hilfekontext %1 in %2"
                                    : language == 1 ? "help context %1 in %2"
                                                    : "contexte d'aide %1 dans %2")
                      .arg(className.isEmpty() ? what : what + QStringLiteral(" (") + className + QLatin1Char(')'),
                           QDir::toNativeSeparators(QFileInfo(collection).absoluteFilePath()));
        return int(THelpAnswer::NoPage);
    }

    // Beside a modal dialog the window belongs to the dialog, or the dialog
    // would block it.
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == window)
        modal = nullptr;
    if (window->parentWidget() != modal) {
        // setParent with window flags hides the window and may move it, so its place is saved
        // before and restored after; show below brings it back. Without a modal dialog the parent
        // becomes null again, and the window stands alone.
        const QRect place = window->geometry();
        window->setParent(modal, Qt::Window);
        window->setGeometry(place);
    }
    // The page is set before the window is shown, so that it does not appear empty or with the
    // previous page.
    window->ShowPage(page);
    window->show();
    window->raise();
    window->activateWindow();
    return int(THelpAnswer::Shown);
}
