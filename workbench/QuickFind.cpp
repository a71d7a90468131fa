// Quick find: the captions of every sample of every category file, filtered
// by the words typed into the search edit.

#include "workbench/QuickFind.h"

#include "core/ClassRegistry.h"
#include "core/Globals.h"
#include "core/HardwareSeam.h"
#include "core/Helpers.h"
#include "core/Iobt.h"
#include "workbench/Bibo.h"
#include "workbench/LibraryCategories.h"

#include <QAction>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QVBoxLayout>

// Splits at each single space and drops one empty word at the end, so that a space typed after a
// word does not change the result: "led " gives "led". Further empty words stay: "a  b" with two
// spaces gives "a", "" and "b".
QStringList QuickFindWords(const QString& text)
{
    QStringList words = text.split(QLatin1Char(' '));
    if (!words.isEmpty() && words.last().isEmpty())
        words.removeLast();
    return words;
}

// A caption matches when it contains each word somewhere, in any order and regardless of case:
// "led ro" finds "Rote LED". The order of the captions is kept.
QStringList QuickFindMatches(const QStringList& captions, const QString& text)
{
    if (text.isEmpty())
        return captions;
    QStringList words = QuickFindWords(text);
    for (QString& w : words)
        w = w.toUpper();
    QStringList found;
    for (const QString& caption : captions) {
        const QString upper = caption.toUpper();
        bool all = true;
        for (const QString& w : std::as_const(words))
            if (w.isEmpty() || !upper.contains(w)) {
                all = false;
                break;
            }
        if (all)
            found << caption;
    }
    return found;
}

namespace {

const QString kHardwareKey = QStringLiteral("Hardware");

} // namespace

// Hardware samples are identified by their interface class behind a prefix, others by their own
// class name. CreateQuickFindComponent takes the key apart again, so both must change together.
QString QuickFindKey(const TIOBauteil& sample)
{
    if (const auto* host = dynamic_cast<const THardwareHost*>(&sample))
        return kHardwareKey + host->InterfaceClassName();
    return sample.ClassName();
}

std::unique_ptr<TBauteil> CreateQuickFindComponent(const QString& key)
{
    // The prefix alone decides, so a board class whose name starts with it would be taken for
    // hardware.
    if (key.startsWith(kHardwareKey)) {
        const QString interfaceClass = key.mid(kHardwareKey.size());
        if (std::unique_ptr<TIOBauteil> component = CreateHardwareComponent(interfaceClass))
            return component;
        const TClassRegistry<TIOInterface>& interfaces = HardwareInterfaceClasses();
        // Separates two failures: a class the registry does not know, and one it knows but for
        // which no component could be made.
        if (!interfaces.Contains(interfaceClass))
            throwUnknownClass(interfaceClass, 0);
        throwUnavailableClass(interfaces.RegisteredName(interfaceClass), 0);
    }
    return BoardObjectClasses().CreateOrThrow(key, 0);
}

TQuickFind::TQuickFind(QWidget* panel) : QObject(panel), Panel(panel)
{
    // The result list above the search edit.
    auto* sl = new QVBoxLayout(panel);
    sl->setContentsMargins(2, 2, 2, 2);
    sl->setSpacing(2);
    ResultList = new QListWidget(panel);
    ResultList->setObjectName(QStringLiteral("SearchResultListbox"));
    // Sorting makes the rows differ from the order of m_captions, so a row number cannot serve as
    // an index into the lists.
    ResultList->setSortingEnabled(true);
    ResultList->setMinimumHeight(120);
    ResultList->setContextMenuPolicy(Qt::CustomContextMenu);
    Edit = new QLineEdit(panel);
    Edit->setObjectName(QStringLiteral("SearchEdit"));
    sl->addWidget(ResultList);
    sl->addWidget(Edit);
    Popup = new QMenu(ResultList);
    Popup->setObjectName(QStringLiteral("SearchPopup"));
    Add = Popup->addAction(Lang3("Zum Projekt hinzufügen", "Add to project", "Ajouter au projet"));
    Add->setObjectName(QStringLiteral("SearchAdd"));
    connect(Add, &QAction::triggered, this, [this] { AddChosenClass(); });
    connect(Popup, &QMenu::aboutToShow, this, [this] { PopupShowing(); });
    // The position comes in viewport coordinates, so it is mapped from the viewport and not from
    // the list itself.
    connect(ResultList, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { Popup->popup(ResultList->viewport()->mapToGlobal(at)); });
    // The double click just sets the flag; the component is added when the button is released, in
    // eventFilter.
    connect(ResultList, &QListWidget::itemDoubleClicked, this, [this] { m_addOnRelease = true; });
    connect(Edit, &QLineEdit::textChanged, this, [this] { EditChanged(); });
    // Mouse events of a list widget arrive at its viewport, so the filter has to sit there.
    ResultList->viewport()->installEventFilter(this);
}

// Fills m_captions and m_classes in parallel: equal indexes belong together. `load` is expected to
// put the samples of a file into `strip`, from which they are read. The strip is not set back to
// its earlier category afterwards, and the result list is not refreshed here.
void TQuickFind::BuildLists(TBibo& strip, const QString& libraryFolder,
                            const std::function<bool(const QString&)>& load)
{
    m_captions.clear();
    m_classes.clear();
    strip.Busy = true;
    strip.hide();
    for (int c = 0; c < kCategoryCount; ++c) {
        const QString file = libraryFolder + CategoryFile(c);
        if (!QFileInfo(file).isFile())
            continue;
        load(file);
        for (int i = 0; i < strip.SampleCount(); ++i) {
            const TIOBauteil& s = strip.Sample(i);
            const QString caption = TextOnOneLine(s.GetTypeName());
            // The first sample with a caption wins, ignoring case. This keeps the captions unique,
            // which the lookup in AddChosenClass relies on.
            if (m_captions.contains(caption, Qt::CaseInsensitive))
                continue;
            m_captions << caption;
            m_classes << QuickFindKey(s);
        }
    }
    strip.show();
    strip.Busy = false;
}

void TQuickFind::Toggle()
{
    Panel->setVisible(!Panel->isVisible());
    if (Panel->isVisible())
        Edit->setFocus();
}

// The list is refilled from scratch, so a selected entry does not stay selected.
void TQuickFind::EditChanged()
{
    ResultList->clear();
    ResultList->addItems(QuickFindMatches(m_captions, Edit->text()));
}

void TQuickFind::PopupShowing()
{
    // A current item may exist without being selected, so both are checked.
    Add->setEnabled(ResultList->currentItem() && ResultList->currentItem()->isSelected());
}

bool TQuickFind::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ResultList->viewport() && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton && m_addOnRelease) {
        // Cleared before the call, so that a release arriving while the component is being added
        // does not add it again.
        m_addOnRelease = false;
        AddChosenClass();
    }
    return QObject::eventFilter(watched, event);
}

void TQuickFind::AddChosenClass()
{
    const QListWidgetItem* item = ResultList->currentItem();
    if (!item || !AddChosen)
        return;
    // Finds the class by caption, as the sorted list shows captions only.
    const qsizetype index = m_captions.indexOf(item->text());
    if (index >= 0)
        AddChosen(m_classes[index]);
}
