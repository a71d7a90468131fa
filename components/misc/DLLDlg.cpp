/*
 * Lets the user pick a plug-in library, see its exports and open its own settings. The constructor
 * builds the widgets and then calls SetFileName(), which loads the library and fills them;
 * import() goes the same way for another file. Configure() calls into the library held in
 * m_library, so it depends on the load done there. Closing the dialog unloads the library, while
 * the chosen name stays readable through FileName().
 */
#include "components/misc/DLLDlg.h"

#include "core/Globals.h"
#include "core/Helpers.h"
#include "core/PropertyDlg.h"

#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWhatsThis>

namespace {
constexpr int kDllDlgHelpContext = 18515;
}

// The two arrays are kept by reference and belong to the caller, so they must outlive the dialog.
// What the plug-in changes in them through Configure() is changed in the caller's data at once.
TDLLDlg::TDLLDlg(const QString& fileName, misc::ExtendedArray& user, misc::DoubleArray& doubleUser,
                 QWidget* parent)
    : QDialog(parent), m_user(user), m_doubleUser(doubleUser)
{
    setWindowTitle(Lang3("DLL-Import", "DLL import", "Import DLL"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, true);
    auto* layout = new QVBoxLayout(this);

    auto* fileBox = new QGroupBox(Lang3("DLL-Datei", "DLL file", "Fichier DLL"), this);
    FileLabel = new QLabel(fileBox);
    FileLabel->setWordWrap(true);
    (new QVBoxLayout(fileBox))->addWidget(FileLabel);
    layout->addWidget(fileBox);

    auto* functionBox = new QGroupBox(Lang3("Importierte Funktionen", "Imported functions", "Fonctions importées"), this);
    Functions = new QPlainTextEdit(functionBox);
    Functions->setReadOnly(true);
    Functions->setEnabled(false);
    (new QVBoxLayout(functionBox))->addWidget(Functions);
    layout->addWidget(functionBox);

    auto* buttons = new QHBoxLayout;
    ImportButton = new QPushButton(Lang3("&DLL importieren...", "&Import DLL...", "&Importer DLL..."), this);
    ConfigureButton = new QPushButton(Lang3("&Einstellungen...", "&Configure...", "&Configurer..."), this);
    OkButton = new QPushButton(QStringLiteral("&OK"), this);
    CancelButton = new QPushButton(Lang3("&Abbrechen", "&Cancel", "&Annuler"), this);
    OkButton->setDefault(true);
    // Nothing to type into: the keys start on OK, which Return presses.
    OkButton->setFocus();
    for (QPushButton* b : {ImportButton, ConfigureButton, OkButton, CancelButton})
        buttons->addWidget(b);
    layout->addLayout(buttons);

    // OK and Cancel go through done() with the program's own mrOk and mrCancel, so the caller
    // tests the result against these.
    connect(ImportButton, &QPushButton::clicked, this, &TDLLDlg::import);
    connect(ConfigureButton, &QPushButton::clicked, this, &TDLLDlg::Configure);
    connect(OkButton, &QPushButton::clicked, this, [this] { done(mrOk); });
    connect(CancelButton, &QPushButton::clicked, this, [this] { done(mrCancel); });
    // Comes last because SetFileName() writes to the label, the list and the settings button,
    // which must exist by then.
    SetFileName(fileName);
}

void TDLLDlg::SetFileName(const QString& fileName)
{
    m_fileName = fileName;
    m_library.Load(fileName);
    FileLabel->setText(fileName.isEmpty()
                           ? Lang3("Keine DLL-Datei geladen.", "No DLL file loaded.", "Aucun fichier DLL chargé.")
                           : fileName);
    const QStringList lines = m_library.ExportList();
    Functions->setPlainText(lines.isEmpty() ? Lang3("Keine Funktionen importiert.", "No functions imported.",
                                                    "Aucune fonction importée.")
                                            : lines.join(QLatin1Char('\n')));
    // Puts the cursor at the start, so that a long list shows its first exports.
    Functions->moveCursor(QTextCursor::Start);
    const misc::PluginExports& e = m_library.Exports();
    // Either of the two entry points is enough to enable the button; Configure() tests each again
    // before calling it.
    ConfigureButton->setEnabled(e.Configure_ || e.CConfigure_);
}

void TDLLDlg::Configure()
{
    const misc::PluginExports& e = m_library.Exports();
    // A library that offers both entry points gets both calls, one after the other, each with its
    // own array.
    if (e.Configure_)
        e.Configure_(m_user.data());
    if (e.CConfigure_)
        e.CConfigure_(m_doubleUser.data());
}

void TDLLDlg::import()
{
    // The file dialog starts in the folder of the current library; with no library the folder is
    // left empty for Qt to choose.
    const QString folder = m_fileName.isEmpty() ? QString() : QFileInfo(m_fileName).absolutePath();
    const QString chosen =
        QFileDialog::getOpenFileName(this, ImportButton->text().remove(QLatin1Char('&')), folder,
                                     QStringLiteral("Shared libraries (*.so)"));
    // An empty name means the user cancelled, and the library loaded before stays in place.
    if (!chosen.isEmpty())
        SetFileName(chosen);
}

// Qt's accept() and reject() end in done() too, so the library is also released when Esc closes
// the dialog.
void TDLLDlg::done(int result)
{
    m_library.Unload();
    QDialog::done(result);
}

bool TDLLDlg::event(QEvent* e)
{
    // The title bar's question mark would normally wait for a click on a widget. That mode is left
    // at once and the help topic for the whole dialog opens instead.
    if (e->type() == QEvent::EnterWhatsThisMode) {
        QWhatsThis::leaveWhatsThisMode();
        ShowHelpContext(kDllDlgHelpContext);
        return true;
    }
    return QDialog::event(e);
}
