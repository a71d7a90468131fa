/*
 * Edits the switching times of a timer, along with its colours, hint and run-time flag. Times is
 * the data; RefreshList redraws the list box from it, so that line i stands for Times[i]. Sorting
 * moves entries, and the Selected flag in each entry is what finds the chosen line again
 * afterwards. m_chosen tells whether a change in the editor goes into the chosen entry or only
 * prepares the next one. m_loading is set while code fills the controls, so that their signals are
 * not taken for input. Times has to be filled before the dialog is shown, as showEvent draws the
 * list.
 */
#include "frontpanel/dialogs/WochenUhrDlg.h"

#include "core/Clock.h"
#include "core/DateTime.h"
#include "core/Globals.h"
#include "core/Helpers.h"
#include "core/Messages.h"
#include "core/Translation.h"
#include "core/ui/ColorChooser.h"
#include "core/ui/WindowSupport.h"
#include "frontpanel/components/BT_Uhren.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

QSpinBox* spin(int max, QWidget* parent)
{
    auto* s = new QSpinBox(parent);
    s->setRange(0, max);
    // Stepping past an end goes round, from 23 or 59 to 0 and back, without carrying into the
    // neighbouring field.
    s->setWrapping(true);
    return s;
}

QString styleOf(TColor colour)
{
    return QStringLiteral("background-color: %1; border: 1px solid black;").arg(toQColor(colour).name());
}

} // namespace

// The signals are connected after the controls have their first values, so building the dialog
// does not run the editor handlers. With weekly false the day box is hidden and entries get
// weekday 0.
TWochenUhr_Dlg::TWochenUhr_Dlg(bool weekly, QWidget* parent) : QDialog(parent), m_weekly(weekly)
{
    InstallContextHelp(*this, [this] { return HelpContext; });
    setWindowTitle(Lang3("Wochenschaltuhr", "Week timer", "Timer semaine"));

    GroupBox3 = new QGroupBox(Lang3("Schaltzeiten", "Alarm time", "Heure d´alarme"), this);
    auto* label4 = new QLabel(QStringLiteral("H   :   M   :   S"), GroupBox3);
    label4->setStyleSheet(QStringLiteral("color: grey; font-weight: bold; font-style: italic;"));
    STD = spin(23, GroupBox3);
    MIN = spin(59, GroupBox3);
    SEK = spin(59, GroupBox3);
    TagCombo = new QComboBox(GroupBox3);
    // The order is part of the data: readEditor stores the index plus one, so Sonntag is 1 and
    // Samstag is 7.
    for (const char* d : {"Sonntag", "Montag", "Dienstag", "Mittwoch", "Donnerstag", "Freitag", "Samstag"})
        TagCombo->addItem(Translate(QString::fromLatin1(d)));
    TagCombo->setVisible(weekly);
    RB_Ein = new QRadioButton(Lang3("E&IN", "O&N", "O&N"), GroupBox3);
    RB_Ein->setStyleSheet(QStringLiteral("color: maroon; font-weight: bold;"));
    RB_Aus = new QRadioButton(Lang3("A&US", "O&FF", "O&FF"), GroupBox3);
    RB_Aus->setStyleSheet(QStringLiteral("color: navy; font-weight: bold;"));
    // The two buttons exclude each other because they share GroupBox3 as parent; checking one here
    // means that exactly one is on from the start.
    RB_Ein->setChecked(true);
    NeuBtn = new QPushButton(Lang3("&Neu >>>", "&Add >>>", "&Ajouter >>>"), GroupBox3);
    DeleteBtn = new QPushButton(Lang3("&Löschen", "&Delete", "&Effacer"), GroupBox3);
    DeleteAllBtn = new QPushButton(Lang3("&Alle löschen", "&Delete all", "&Effacer tout"), GroupBox3);
    auto* label3 = new QLabel(Lang3("Schaltfolge", "Sequence", "Séquence"), GroupBox3);
    label3->setAlignment(Qt::AlignCenter);
    label3->setStyleSheet(QStringLiteral("color: grey;"));
    ZeitenListbox = new QListWidget(GroupBox3);
    QFont mono(QStringLiteral("Courier New"));
    mono.setStyleHint(QFont::Monospace);
    ZeitenListbox->setFont(mono);
    // Measured in the list's own font from a full line with weekday, so the list is wide enough
    // for text of that length.
    ZeitenListbox->setMinimumWidth(
        QFontMetrics(mono).horizontalAdvance(QStringLiteral("Mo. 00:00:00 ausschalten")) + 32);

    auto* editor = new QGridLayout;
    editor->addWidget(label4, 0, 0, 1, 3);
    editor->addWidget(STD, 1, 0);
    editor->addWidget(MIN, 1, 1);
    editor->addWidget(SEK, 1, 2);
    editor->addWidget(TagCombo, 2, 0, 1, 3);
    editor->addWidget(RB_Ein, 3, 0);
    editor->addWidget(RB_Aus, 3, 1);
    editor->addWidget(NeuBtn, 4, 0, 1, 3);
    editor->addWidget(DeleteBtn, 5, 0, 1, 3);
    editor->addWidget(DeleteAllBtn, 6, 0, 1, 3);
    editor->setRowStretch(7, 1);
    auto* listSide = new QVBoxLayout;
    listSide->addWidget(label3);
    listSide->addWidget(ZeitenListbox);
    auto* times = new QHBoxLayout(GroupBox3);
    times->addLayout(editor);
    times->addLayout(listSide, 1);

    GroupBox1 = new QGroupBox(Lang3("Farben", "Colour", "Couleur"), this);
    S_Zeichen = new QLabel(GroupBox1);
    S_BK = new QLabel(GroupBox1);
    for (QLabel* swatch : {S_Zeichen, S_BK}) {
        swatch->setFixedSize(40, 20);
        // A QLabel has no clicked signal, so eventFilter catches the mouse press on the swatches.
        swatch->installEventFilter(this);
        swatch->setCursor(Qt::PointingHandCursor);
    }
    auto* colours = new QGridLayout(GroupBox1);
    colours->addWidget(new QLabel(Lang3("Zeichenfarbe:", "System time:", "Heure système:"), GroupBox1), 0, 0);
    colours->addWidget(S_Zeichen, 0, 1);
    colours->addWidget(new QLabel(Lang3("Hintergrund:", "Background:", "Fond:"), GroupBox1), 1, 0);
    colours->addWidget(S_BK, 1, 1);

    GroupBox2 = new QGroupBox(Lang3("Vorschau", "Preview", "Pré-visualisation"), this);
    S_Vorschau = new QLabel(GroupBox2);
    S_Vorschau->setMinimumSize(150, 56);
    QFont preview(QStringLiteral("Arial"));
    preview.setPixelSize(16);
    preview.setBold(true);
    // Both labels lie on S_Vorschau without a layout. They are placed by hand below, and showEvent
    // has to fit their size whenever it sets their text.
    L_Vorschau = new QLabel(S_Vorschau);
    L_Vorschau2 = new QLabel(S_Vorschau);
    for (QLabel* l : {L_Vorschau, L_Vorschau2}) {
        l->setFont(preview);
        l->setAttribute(Qt::WA_TranslucentBackground);
    }
    L_Vorschau->move(8, 6);
    L_Vorschau2->move(8, 28);
    auto* previewLayout = new QVBoxLayout(GroupBox2);
    previewLayout->addWidget(S_Vorschau);

    GB_Hint = new QGroupBox(Lang3("Hinweistext", "Hint", "Commentaire"), this);
    HintEdit = new QLineEdit(GB_Hint);
    auto* hintLayout = new QVBoxLayout(GB_Hint);
    hintLayout->addWidget(HintEdit);
    cb_Editierbar = new QCheckBox(
        Lang3("Eigenschaften zur Laufzeit einstellbar", "&Editable at run-time", "&Modifiable en mode-RUN"), this);

    Button1 = new QPushButton(QStringLiteral("&OK"), this);
    Button1->setDefault(true);
    Button2 = new QPushButton(Lang3("&Abbrechen", "&Cancel", "&Annuler"), this);

    auto* right = new QVBoxLayout;
    right->addWidget(GroupBox1);
    right->addWidget(GroupBox2);
    right->addStretch(1);
    auto* top = new QHBoxLayout;
    top->addWidget(GroupBox3, 1);
    top->addLayout(right);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cb_Editierbar);
    buttons->addStretch(1);
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    auto* all = new QVBoxLayout(this);
    all->addLayout(top, 1);
    all->addWidget(GB_Hint);
    all->addLayout(buttons);
    resize(469, 302);

    connect(NeuBtn, &QPushButton::clicked, this, &TWochenUhr_Dlg::NeuBtnClick);
    connect(DeleteBtn, &QPushButton::clicked, this, &TWochenUhr_Dlg::DeleteBtnClick);
    connect(DeleteAllBtn, &QPushButton::clicked, this, &TWochenUhr_Dlg::DeleteAllBtnClick);
    // Needed besides the selection signal: clicking a line that is already selected changes no
    // selection. After Add the new line is selected but not chosen, and only this click lets the
    // user choose it.
    connect(ZeitenListbox, &QListWidget::itemClicked, this, &TWochenUhr_Dlg::ZeitenListboxClick);
    // A line selected with the keys is chosen as a clicked one is.
    connect(ZeitenListbox, &QListWidget::itemSelectionChanged, this, [this] {
        if (!m_loading)
            ZeitenListboxClick();
    });
    // valueChanged and currentIndexChanged also fire when code sets a value, which is why
    // editorChanged tests m_loading. The radio buttons use clicked, which setChecked does not
    // emit.
    for (QSpinBox* s : {STD, MIN, SEK})
        connect(s, &QSpinBox::valueChanged, this, &TWochenUhr_Dlg::editorChanged);
    connect(TagCombo, &QComboBox::currentIndexChanged, this, &TWochenUhr_Dlg::editorChanged);
    connect(RB_Ein, &QRadioButton::clicked, this, &TWochenUhr_Dlg::editorChanged);
    connect(RB_Aus, &QRadioButton::clicked, this, &TWochenUhr_Dlg::editorChanged);
    // exec returns 1 for OK and 2 for the Cancel button, while QDialog's own rejection gives 0, so
    // a caller should test for 1 and not for a value other than 0.
    connect(Button1, &QPushButton::clicked, this, [this] { done(1); });
    connect(Button2, &QPushButton::clicked, this, [this] { done(2); });
    paintSwatches();
    updateButtons();
}

void TWochenUhr_Dlg::SetColours(TColor text, TColor background)
{
    m_text = text;
    m_background = background;
    paintSwatches();
}

void TWochenUhr_Dlg::paintSwatches()
{
    S_Zeichen->setStyleSheet(styleOf(m_text));
    S_BK->setStyleSheet(styleOf(m_background));
    S_Vorschau->setStyleSheet(QStringLiteral("background-color: %1;").arg(toQColor(m_background).name()));
    // A style sheet without a selector also reaches child widgets, so the labels state their own
    // transparent background and let that of S_Vorschau show.
    const QString fore = QStringLiteral("color: %1; background: transparent;").arg(toQColor(m_text).name());
    L_Vorschau->setStyleSheet(fore);
    L_Vorschau2->setStyleSheet(fore);
}

void TWochenUhr_Dlg::SetHint(const QString& hint)
{
    HintEdit->setText(hint);
}

QString TWochenUhr_Dlg::Hint() const
{
    return HintEdit->text();
}

void TWochenUhr_Dlg::SetEditable(bool editable, bool editMode)
{
    cb_Editierbar->setChecked(editable);
    // Outside edit mode the box is only hidden; it keeps its state, and Editable still returns the
    // value set here.
    cb_Editierbar->setVisible(editMode);
}

bool TWochenUhr_Dlg::Editable() const
{
    return cb_Editierbar->isChecked();
}

void TWochenUhr_Dlg::showEvent(QShowEvent* event)
{
    // The time is read once per showing, so the preview stands still while the dialog is open.
    const QDateTime now = Clock::instance().now();
    L_Vorschau->setText(DesktopDateText(now.date()));
    L_Vorschau2->setText(uhren::TimeText(uhren::SecondOfDay(now.time())));
    L_Vorschau->adjustSize();
    L_Vorschau2->adjustSize();
    // Going back to the first day emits currentIndexChanged, which must not be written into an
    // entry that was chosen in an earlier showing.
    m_loading = true;
    TagCombo->setCurrentIndex(0);
    m_loading = false;
    // An entry in Times may still be flagged and is then shown selected, but the editor leaves it
    // alone until the user chooses a line.
    m_chosen = false;
    RefreshList();
    QDialog::showEvent(event);
}


bool TWochenUhr_Dlg::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        if (watched == S_Zeichen) {
            ChooseTextColour();
            // Returning true ends the handling of the press; other events go on to the base class.
            return true;
        }
        if (watched == S_BK) {
            ChooseBackgroundColour();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TWochenUhr_Dlg::ChooseTextColour()
{
    m_text = ChooseColor(m_text, this);
    paintSwatches();
}

void TWochenUhr_Dlg::ChooseBackgroundColour()
{
    m_background = ChooseColor(m_background, this);
    paintSwatches();
}

void TWochenUhr_Dlg::readEditor(TSchaltZeit& e) const
{
    e.Hour = std::uint16_t(STD->value());
    e.Minute = std::uint16_t(MIN->value());
    e.Second = std::uint16_t(SEK->value());
    // The weekday runs from 1 to 7, so Mittwoch at index 3 is stored as 4; 0 marks an entry
    // without a day. Selected is not touched here, so callers set it themselves.
    e.Weekday = m_weekly ? std::uint16_t(TagCombo->currentIndex() + 1) : 0;
    e.SwitchOn = RB_Ein->isChecked();
}

void TWochenUhr_Dlg::NeuBtnClick()
{
    TSchaltZeit e;
    readEditor(e);
    // Only the new entry may carry the flag, because its place after sorting is not known here and
    // RefreshList looks for it by the flag.
    for (TSchaltZeit& t : Times)
        t.Selected = false;
    e.Selected = true;
    Times.push_back(e);
    SortSwitchingTimes(Times);
    // The new line is shown selected, but the editor goes on making the next
    // entry until the user chooses a line.
    m_chosen = false;
    RefreshList();
}

void TWochenUhr_Dlg::DeleteBtnClick()
{
    const int row = ZeitenListbox->currentRow();
    // A line can be current without being selected, so both are tested before the row is used as
    // an index into Times.
    if (row >= 0 && ZeitenListbox->currentItem() && ZeitenListbox->currentItem()->isSelected())
        DeleteSwitchingTime(Times, row);
    SortSwitchingTimes(Times);
    // Without this, the next change in the editor could overwrite whichever entry is selected
    // after the deletion.
    m_chosen = false;
    RefreshList();
}

void TWochenUhr_Dlg::DeleteAllBtnClick()
{
    const int answer = showMessage(Lang3("Liste mit Schaltzeiten komplett löschen?", "Delete all times from list?",
                                         "Effacer toutes les heures de la liste ?"),
                                   Msg::Icon::Question, Msg::YesNo);
    // Any answer but Yes leaves the list as it was.
    if (answer != Msg::Yes)
        return;
    Times.clear();
    m_chosen = false;
    RefreshList();
}

void TWochenUhr_Dlg::RefreshList()
{
    // The old value is put back at the end instead of false, so a caller that is itself loading
    // stays guarded.
    const bool loading = m_loading;
    // setCurrentRow below emits itemSelectionChanged. Unguarded, that would run
    // ZeitenListboxClick, which sets m_chosen and so undoes the reset that NeuBtnClick made just
    // before.
    m_loading = true;
    ZeitenListbox->clear();
    int selected = -1;
    for (int i = 0; i < int(Times.size()); ++i) {
        ZeitenListbox->addItem(ListLine(Times[size_t(i)], m_weekly));
        // If several entries are flagged, the last one is selected; if none is, the list stays
        // without a selection.
        if (Times[size_t(i)].Selected)
            selected = i;
    }
    if (selected >= 0)
        ZeitenListbox->setCurrentRow(selected);
    m_loading = loading;
    updateButtons();
}

void TWochenUhr_Dlg::updateButtons()
{
    DeleteBtn->setEnabled(!ZeitenListbox->selectedItems().isEmpty());
    DeleteAllBtn->setEnabled(ZeitenListbox->count() > 0);
}

void TWochenUhr_Dlg::ZeitenListboxClick()
{
    // Each setValue below would otherwise run editorChanged with the fields half filled. With
    // 22:15:10 in the editor and an entry of 08:30:00 chosen, setting the hour would write
    // 08:15:10 into that entry before its minutes were read.
    m_loading = true;
    // The list makes its first line current when it gets the focus, without
    // selecting it: only a selected line is one the user chose.
    const QListWidgetItem* item = ZeitenListbox->currentItem();
    const int row = item && item->isSelected() ? ZeitenListbox->currentRow() : -1;
    // A row of -1 matches no index, so having no selected line clears every flag and leaves
    // m_chosen false.
    for (int i = 0; i < int(Times.size()); ++i)
        Times[size_t(i)].Selected = i == row;
    m_chosen = row >= 0 && row < int(Times.size());
    if (m_chosen) {
        const TSchaltZeit& e = Times[size_t(row)];
        if (m_weekly)
            TagCombo->setCurrentIndex(std::clamp(int(e.Weekday) - 1, 0, 6));
        STD->setValue(e.Hour);
        MIN->setValue(e.Minute);
        SEK->setValue(e.Second);
        (e.SwitchOn ? RB_Ein : RB_Aus)->setChecked(true);
    }
    updateButtons();
    m_loading = false;
}

// Writes the whole editor into the chosen entry at each change, so there is no separate button to
// apply it. When no line is chosen it returns early, and the values just wait for NeuBtnClick.
void TWochenUhr_Dlg::editorChanged()
{
    const int row = ZeitenListbox->currentRow();
    if (m_loading || !m_chosen || row < 0 || row >= int(Times.size()) || ZeitenListbox->selectedItems().isEmpty())
        return;
    // The flag is set before sorting, since the entry may move and row is out of date afterwards.
    // RefreshList selects it at its new place, and m_chosen stays true, so further steps of a spin
    // box go on changing the same entry.
    for (int i = 0; i < int(Times.size()); ++i)
        Times[size_t(i)].Selected = i == row;
    readEditor(Times[size_t(row)]);
    SortSwitchingTimes(Times);
    RefreshList();
}
