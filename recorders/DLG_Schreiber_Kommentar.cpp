/*
 * Edits a comment's point and text in three line edits and closes with a result that tells the
 * caller what to do. XValue and YValue carry the point in and out: ShowValues writes them into the
 * edits, and TakeValues reads them back on OK or when the default text is requested. The comment
 * text simply stays in KommentarEdit, while the font goes straight to the label. The buttons close
 * through done(), which can refuse an OK.
 */
#include "recorders/DLG_Schreiber_Kommentar.h"

#include "core/Globals.h"
#include "core/Messages.h"
#include "core/NumberConventions.h"
#include "core/PropertyDlg.h"
#include "recorders/ChartScale.h"

#include <QFontDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

#include <optional>

namespace {

// A number as the user types it: the desktop's decimal separator, or a
// point; anything else is no number.
std::optional<double> number(const QString& text)
{
    bool ok = false;
    const QString t = text.trimmed();
    // The desktop's reading wins where both would accept the text; the point form is the fallback.
    // An empty text fails both and gives no number.
    double v = DesktopLocale().toDouble(t, &ok);
    if (!ok)
        v = QLocale::c().toDouble(t, &ok);
    if (!ok)
        return std::nullopt;
    return v;
}

} // namespace

TKommentarDlg::TKommentarDlg(QLabel* label, QWidget* parent) : QDialog(parent), m_label(label)
{
    setWindowTitle(Lang3("Beschriftung bearbeiten", "Edit inscription", "Editer inscription"));
    auto* group = new QGroupBox(Lang3("kommentierter Punkt", "Point", "Point"));
    auto* grid = new QGridLayout(group);
    xEdit = new QLineEdit;
    yEdit = new QLineEdit;
    KommentarEdit = new QLineEdit;
    KommentarEdit->setMinimumWidth(260);
    defaultBtn = new QPushButton(Lang3("&Standardtext", "Default inscription", "Inscription par défaut"));
    FontBtn = new QPushButton(Lang3("Schri&ftart...", "&Font...", "&Fonte..."));
    grid->addWidget(new QLabel(Lang3("x-Wert:", "x-value:", "Valeur x:")), 0, 0);
    grid->addWidget(xEdit, 0, 1);
    grid->addWidget(new QLabel(Lang3("y-Wert:", "y-value:", "Valeur y:")), 1, 0);
    grid->addWidget(yEdit, 1, 1);
    grid->addWidget(new QLabel(Lang3("Text:", "Text:", "Texte:")), 2, 0);
    grid->addWidget(KommentarEdit, 2, 1, 1, 2);
    grid->addWidget(defaultBtn, 3, 1);
    grid->addWidget(FontBtn, 3, 2);

    BitBtn1 = new QPushButton(
        Lang3("   Beschriftung &löschen", "      Delete inscription", "      Effacer inscription").trimmed());
    Button1 = new QPushButton(QStringLiteral("&OK"));
    Button1->setDefault(true);
    Button2 = new QPushButton(Lang3("&Abbrechen", "&Cancel", "&Annuler"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(BitBtn1);
    buttons->addStretch();
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(buttons);

    connect(Button1, &QPushButton::clicked, this, [this] { done(QDialog::Accepted); });
    // Cancel closes with 2, whereas Escape gives QDialog::Rejected, which is 0. A caller has to
    // treat both as leaving the comment alone.
    connect(Button2, &QPushButton::clicked, this, [this] { done(2); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { done(kDeleteResult); });
    // The text is built from the edits as they stand now, so XValue and YValue are updated here
    // too and keep the new numbers even if the dialog is then cancelled.
    connect(defaultBtn, &QPushButton::clicked, this, [this] {
        if (!TakeValues())
            return;
        KommentarEdit->setText(QStringLiteral("x=") + chart::FourDigits(XValue) + QStringLiteral(" ; y=") +
                               chart::FourDigits(YValue));
    });
    connect(FontBtn, &QPushButton::clicked, this, [this] {
        bool ok = false;
        const QFont chosen = QFontDialog::getFont(&ok, m_label->font(), this);
        // Cancel hands back the font it was given.
        m_label->setFont(chosen);
        // A new font changes the room the text needs, so the label is resized to fit it.
        m_label->adjustSize();
    });
}

void TKommentarDlg::ShowValues()
{
    // The edits hold four significant digits, and TakeValues reads those back: a value of 1.23456
    // left untouched returns as 1.235 after OK.
    xEdit->setText(chart::FourDigits(XValue));
    yEdit->setText(chart::FourDigits(YValue));
}

bool TKommentarDlg::TakeValues()
{
    // Both texts are checked before either value is assigned, so a refusal leaves XValue and
    // YValue as they were. The first bad text gets the message and the focus.
    for (QLineEdit* edit : {xEdit, yEdit}) {
        if (!number(edit->text())) {
            showError(RefusalMessage(TextRule::Number, edit->text()));
            edit->setFocus();
            return false;
        }
    }
    XValue = *number(xEdit->text());
    YValue = *number(yEdit->text());
    return true;
}

void TKommentarDlg::done(int result)
{
    // Only OK takes the texts; a text that is no number keeps the dialog
    // open then.
    if (result == QDialog::Accepted && !TakeValues())
        return;
    QDialog::done(result);
}
