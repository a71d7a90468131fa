/*
 * Lists the settings files of the project folder and loads the one the operator clicks or reaches
 * by hotkey. RefreshFiles fills the list and stores each file's path with its item;
 * LoadSelectedSet passes that path to the front panel window, then scans the folder again and
 * selects the same row. Selecting a row through SetListIndex loads nothing by itself, so restoring
 * a default or a saved index only moves the mark.
 */
#include "frontpanel/elements/lists/FP_Setliste.h"

#include "core/Globals.h"
#include "core/IniFile.h"
#include "core/Stream.h"
#include "core/Translation.h"
#include "frontpanel/elements/lists/FP_Auswahlliste.h"
#include "core/PanelWindow.h"

#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QListWidget>

TSetliste::TSetliste(QWidget* parent) : TPanelElement(parent)
{
    HintergrundFarbe = clBlack;
    ListBox = new QListWidget(this);
    ListBox->setSelectionMode(QAbstractItemView::SingleSelection);
    ListBox->setFrameShape(QFrame::NoFrame);
    ListBox->installEventFilter(this);
    // Mouse events of an item view arrive at its viewport, focus events at the view itself, so the
    // filter sits on both.
    ListBox->viewport()->installEventFilter(this);
    connect(ListBox, &QListWidget::itemClicked, this, [this] { LoadSelectedSet(); });
    resize(96, 128);
    Recolour();
    SetHint(Lang3("Setliste", "Setlist", "Liste de réglages"));
    for (int i = 0; i < listen::kHotkeys; ++i)
        AddHotkey();
    HotkeyActions = listen::HotkeyActionNames();
}

TSetliste::~TSetliste() = default;

void TSetliste::Recolour()
{
    listen::ApplyColours(*ListBox, m_textColour, HintergrundFarbe);
}

void TSetliste::SetTextColour(TColor colour)
{
    m_textColour = colour;
    Recolour();
}

void TSetliste::SetHintergrundFarbe(TColor colour)
{
    if (colour != HintergrundFarbe) {
        HintergrundFarbe = colour;
        Recolour();
    }
    TPanelElement::SetHintergrundFarbe(colour);
}

QStringList TSetliste::Names() const
{
    QStringList names;
    for (int i = 0; i < ListBox->count(); ++i)
        names << ListBox->item(i)->text();
    return names;
}

int TSetliste::ListIndex() const
{
    return ListBox->currentRow();
}

QString TSetliste::ListText() const
{
    const QListWidgetItem* item = ListBox->currentItem();
    return item ? item->text() : QString();
}

void TSetliste::SetListIndex(int index)
{
    ListBox->setCurrentRow(index >= 0 && index < ListBox->count() ? index : -1);
}

void TSetliste::RefreshFiles()
{
    ListBox->clear();
    // QDir takes an empty path as the current directory, whose files would then be listed.
    if (ProjectFolder.isEmpty())
        return;
    const QDir folder(ProjectFolder);
    const QFileInfoList files =
        folder.entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& file : files) {
        // Only the last extension counts, in any letter case: "take.1.est" passes and is listed as
        // "take.1".
        if (file.suffix().compare(QLatin1String("EST"), Qt::CaseInsensitive) != 0)
            continue;
        // The name without its last extension; the path keeps the file's
        // own letter case.
        auto* item = new QListWidgetItem(file.completeBaseName(), ListBox);
        item->setData(Qt::UserRole, file.absoluteFilePath());
    }
}

void TSetliste::LoadSelectedSet()
{
    const int index = ListBox->currentRow();
    if (index < 0)
        return;
    // Copied out of the item, which RefreshFiles deletes below.
    const QString path = ListBox->item(index)->data(Qt::UserRole).toString();
    if (TFrontPanelWindow* window = FrontPanelWindow()) {
        // The destructor resets SetListLoading even if loading throws, and the block ends before
        // the list is refreshed.
        struct Loading {
            Loading() { SetListLoading = true; }
            ~Loading() { SetListLoading = false; }
        } loading;
        window->LoadSettingsFile(path);
    }
    RefreshFiles();
    // Clearing the list dropped the selection. If it has become too short for this row, none is
    // selected.
    SetListIndex(index);
}

void TSetliste::HotkeyPressed(THotkey& hotkey)
{
    // Without wrapping, INC on the last row returns that row, and its set is loaded again. On an
    // empty list the result is -1 and LoadSelectedSet returns at once.
    SetListIndex(listen::ActionIndex(hotkey.Action, ListBox->currentRow(), ListBox->count(), DefaultIndex, false));
    LoadSelectedSet();
}

void TSetliste::resizeEvent(QResizeEvent* event)
{
    TPanelElement::resizeEvent(event);
    const int e = BevelExtent();
    ListBox->setGeometry(e, e, std::max(0, width() - 2 * e), std::max(0, height() - 2 * e));
}

bool TSetliste::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ListBox && event->type() == QEvent::FocusOut) {
        // The mark goes when the list loses the focus; the event itself still passes on to the
        // base class.
        ListBox->setCurrentRow(-1);
    } else if (watched == ListBox->viewport() && event->type() == QEvent::MouseButtonDblClick &&
               (userEdit || LaufzeitEinstellbar)) {
        EditProperties();
        update();
        return true;
    }
    return TPanelElement::eventFilter(watched, event);
}

// ---- stream and state

void TSetliste::WriteToStream(StreamWriter& w)
{
    TPanelElement::WriteToStream(w);
    // The file names are not stored, since they come from the folder.
    w.writeInteger(std::int32_t(m_textColour));
    w.writeInteger(DefaultIndex);
}

void TSetliste::ReadFromStream(StreamReader& r, int fileVersion)
{
    TPanelElement::ReadFromStream(r, fileVersion);
    const TColor text = TColor(r.readInteger());
    const int preset = r.readInteger();
    SetTextColour(text);
    DefaultIndex = preset;
    // Takes effect only for a row the list already holds; otherwise nothing is selected, while
    // DefaultIndex keeps the stored number.
    SetListIndex(DefaultIndex);
    update();
}

void TSetliste::SaveState(IniFile& ini, const QString& section)
{
    ini.writeInteger(section + QLatin1Char('.') + ElementName(), QStringLiteral("Index"), ListBox->currentRow());
}

bool TSetliste::LoadState(IniFile& ini, const QString& section, bool checkOnly)
{
    const QString s = section + QLatin1Char('.') + ElementName();
    if (checkOnly)
        return ini.valueExists(s, QStringLiteral("Index"));
    const int v = ini.readInteger(s, QStringLiteral("Index"), DefaultIndex);
    // An index past the end leaves the selection as it is, whereas -1, saved when no row was
    // selected, passes the test and clears it. The list has to be filled before this call, as with
    // no rows an index of 0 or more is ignored.
    if (v < ListBox->count())
        SetListIndex(v);
    return true;
}
