/*
 * Builds the slide dialog and edits the tray held in Files; the grid only mirrors that list.
 * Adding, deleting and moving change Files first and then call RefreshGrid, which rebuilds the
 * rows and sets the buttons. Rows count from 1 in these methods, while Files and the table count
 * from 0. The current row is kept in the grid alone, so it must be set before any step that reads
 * it through CurrentRow. Files has to be filled before the dialog is shown, because showEvent
 * builds the list from it. OK and Cancel just close the dialog and leave Files as it stands.
 */
#include "frontpanel/dialogs/ProjektorDlg.h"

#include "core/Globals.h"
#include "core/Helpers.h"
#include "core/Messages.h"
#include "core/ui/WindowSupport.h"
#include "frontpanel/elements/base/PictureFiles.h"

#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int kProjectorDlgHelpContext = 18085;

QToolButton* trayButton(const QString& text, QWidget* parent)
{
    auto* b = new QToolButton(parent);
    b->setText(text);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return b;
}

} // namespace

TProjektor_Dlg::TProjektor_Dlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(Lang3("Projektor", "Slide projector", "Projecteur images"));
    setFixedSize(445, 296);
    InstallContextHelp(*this, [] { return kProjectorDlgHelpContext; });
    ChooseFile = [this] {
        // arg applies to the literal alone, before the +, so %1 becomes the caption of the second
        // filter: in English the string starts with "Pictures (" and ends with ";;All (*)".
        return QFileDialog::getOpenFileName(
            this, QString(), QString(),
            Lang3("Bilder", "Pictures", "Images") +
                QStringLiteral(" (*.bmp *.gif *.jpg *.jpeg *.png *.ico);;%1 (*)").arg(Lang3("Alle", "All", "Tous")));
    };

    auto* main = new QGridLayout(this);
    main->setContentsMargins(8, 8, 8, 8);

    GroupBox3 = new QGroupBox(Lang3("Bildermagazin", "Slide tray", "Edition projecteur"), this);
    {
        auto* l = new QGridLayout(GroupBox3);
        Grid = new QTableWidget(GroupBox3);
        Grid->setColumnCount(2);
        Grid->setColumnWidth(0, 32);
        Grid->setColumnWidth(1, 119);
        Grid->verticalHeader()->hide();
        Grid->verticalHeader()->setDefaultSectionSize(16);
        Grid->horizontalHeader()->setStretchLastSection(true);
        Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
        Grid->setSelectionMode(QAbstractItemView::SingleSelection);
        Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
        AddBtn = trayButton(Lang3("Bild hin&zufügen", "&Add slide", "&Ajouter image"), GroupBox3);
        DelBtn = trayButton(Lang3("Bild &löschen", "&Delete slide", "&Effacer image"), GroupBox3);
        UpBtn = trayButton(Lang3("Bild nach oben", "Slide &up", "&Monter image"), GroupBox3);
        DownBtn = trayButton(Lang3("Bild nach unten", "Slide &down", "&Descendre image"), GroupBox3);
        l->addWidget(Grid, 0, 0, 1, 2);
        l->addWidget(AddBtn, 1, 0);
        l->addWidget(DelBtn, 1, 1);
        l->addWidget(UpBtn, 2, 0);
        l->addWidget(DownBtn, 2, 1);
    }
    GroupBox1 = new QGroupBox(Lang3("Vorschau", "Preview", "Vue préliminaire"), this);
    {
        auto* l = new QVBoxLayout(GroupBox1);
        Image1 = new QLabel(GroupBox1);
        Image1->setScaledContents(true);
        Image1->setMinimumSize(160, 120);
        l->addWidget(Image1);
    }
    GB_Hint = new QGroupBox(Lang3("Hinweistext", "Hint", "Commentaire"), this);
    {
        auto* l = new QVBoxLayout(GB_Hint);
        HintEdit = new QLineEdit(GB_Hint);
        l->addWidget(HintEdit);
    }
    cb_Editierbar = new QCheckBox(
        Lang3("Eigenschaften zur Laufzeit einstellbar", "&Editable at run-time", "&Modifiable en mode-RUN"), this);
    OKBtn = new QPushButton(QStringLiteral("&OK"), this);
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(Lang3("&Abbrechen", "&Cancel", "&Annuler"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);

    main->addWidget(GroupBox3, 0, 0, 2, 1);
    main->addWidget(GroupBox1, 0, 1);
    main->addWidget(GB_Hint, 1, 1);
    main->addWidget(cb_Editierbar, 2, 0, 1, 2);
    main->addLayout(buttons, 3, 0, 1, 2);

    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(AddBtn, &QToolButton::clicked, this, &TProjektor_Dlg::AddBtnClick);
    connect(DelBtn, &QToolButton::clicked, this, &TProjektor_Dlg::DelBtnClick);
    connect(UpBtn, &QToolButton::clicked, this, &TProjektor_Dlg::UpBtnClick);
    connect(DownBtn, &QToolButton::clicked, this, &TProjektor_Dlg::DownBtnClick);
    // cellClicked comes from the mouse only, so the row changes made by setRow cannot lead back
    // into SelectRow.
    connect(Grid, &QTableWidget::cellClicked, this, [this](int row, int) { SelectRow(row + 1); });
}

int TProjektor_Dlg::CurrentRow() const
{
    // The table reports -1 when no cell is current, which becomes 0 here; callers treat 0 as no
    // row.
    return Grid->currentRow() + 1;
}

void TProjektor_Dlg::setRow(int row)
{
    const QSignalBlocker block(Grid);
    Grid->setCurrentCell(row - 1, 0);
}

void TProjektor_Dlg::RefreshGrid()
{
    // Read before the rebuild, since shrinking the table can take the current row away.
    const int row = CurrentRow();
    const QSignalBlocker block(Grid);
    Image1->setVisible(!Files.isEmpty());
    if (Files.isEmpty()) {
        Grid->setHorizontalHeaderLabels({QString(), QString()});
        // The placeholder is a real row, so the table has at least one row in both branches and
        // the clamp below gets valid bounds.
        Grid->setRowCount(1);
        Grid->setItem(0, 0, new QTableWidgetItem);
        Grid->setItem(0, 1, new QTableWidgetItem(Lang3("keine Bilder geladen", "No slides loaded", "Aucune image chargée")));
    } else {
        Grid->setHorizontalHeaderLabels(
            {Lang3("Bild", "Slide", "Image"), Lang3("Datei", "File", "Fichier")});
        Grid->setRowCount(int(Files.size()));
        for (int i = 0; i < Files.size(); ++i) {
            // The table owns its items and deletes the one that was in the cell before.
            Grid->setItem(i, 0, new QTableWidgetItem(QString::number(i + 1)));
            Grid->setItem(i, 1, new QTableWidgetItem(QFileInfo(Files[i]).fileName().toLower()));
        }
    }
    // Keeps the row number where it can: with three slides and row 3 current, deleting one leaves
    // two rows and the choice falls to row 2. A row of 0 is raised to 1.
    setRow(std::clamp(row, 1, int(Grid->rowCount())));
    UpdateButtons();
}

void TProjektor_Dlg::UpdateButtons()
{
    // With an empty tray the placeholder is row 1, and neither 1 > 1 nor 1 < 0 holds, so both move
    // buttons go off without a case of their own.
    const int row = CurrentRow();
    DelBtn->setEnabled(!Files.isEmpty());
    UpBtn->setEnabled(row > 1);
    DownBtn->setEnabled(row < Files.size());
}

bool TProjektor_Dlg::Preview(const QString& file)
{
    QString error;
    const QImage picture = ReadPictureFile(file, &error);
    if (picture.isNull()) {
        Image1->clear();
        showError(error);
        return false;
    }
    Image1->setPixmap(QPixmap::fromImage(picture));
    return true;
}

void TProjektor_Dlg::SelectRow(int row)
{
    // A click on the placeholder row ends here, as Files is empty then.
    if (Files.isEmpty() || row < 1 || row > Files.size())
        return;
    // Must come before RefreshGrid, which takes the row to keep from the grid.
    setRow(row);
    Preview(Files[row - 1]);
    RefreshGrid();
}

void TProjektor_Dlg::AddFile(const QString& file)
{
    Files.append(file);
    RefreshGrid();
    // The new row exists only after the rebuild, and RefreshGrid set the buttons for the old row.
    // With two slides and row 1 current, it leaves Down enabled for the new total of three; after
    // the move to row 3 the second UpdateButtons turns it off.
    setRow(int(Files.size()));
    UpdateButtons();
    Preview(file);
}

void TProjektor_Dlg::AddBtnClick()
{
    const QString file = ChooseFile ? ChooseFile() : QString();
    if (!file.isEmpty())
        AddFile(file);
}

void TProjektor_Dlg::DelBtnClick()
{
    const int row = CurrentRow();
    if (row < 1 || row > Files.size())
        return;
    Files.removeAt(row - 1);
    // The row number stays, so the following slide moves into the gap: deleting row 2 of three
    // shows the former third slide. For an emptied tray RefreshGrid hides the picture, and no
    // preview is needed.
    RefreshGrid();
    if (!Files.isEmpty())
        Preview(Files[CurrentRow() - 1]);
}

void TProjektor_Dlg::exchange(int row, int other)
{
    // This check also covers the ends of the tray: moving row 1 up asks for row 0, and moving the
    // last row down asks for one past the end; both do nothing.
    if (row < 1 || other < 1 || row > Files.size() || other > Files.size())
        return;
    Files.swapItemsAt(row - 1, other - 1);
    // The choice follows the moved slide, and RefreshGrid then sets the buttons for its new place.
    // The preview still shows the same slide and is not loaded again.
    setRow(other);
    RefreshGrid();
}

void TProjektor_Dlg::UpBtnClick()
{
    exchange(CurrentRow(), CurrentRow() - 1);
}

void TProjektor_Dlg::DownBtnClick()
{
    exchange(CurrentRow(), CurrentRow() + 1);
}

void TProjektor_Dlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    RefreshGrid();
    // RefreshGrid keeps the row of an earlier showing, so the first slide is chosen after it and
    // the buttons are worked out once more.
    setRow(1);
    UpdateButtons();
    if (!Files.isEmpty())
        Preview(Files[0]);
}

