/*
 * Asks for the program language and stores the choice. ChooseLanguage preselects the stored
 * language, runs the dialog modally and writes the setting only after OK; the dialog itself just
 * holds the combo box and two buttons.
 */
#include "core/ui/LanguageDlg.h"

#include "core/Messages.h"
#include "core/Translation.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>

TDlgSprache::TDlgSprache(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("DlgSprache"));
    setWindowTitle(QStringLiteral("Sprache"));
    setFixedSize(224, 84);

    SpracheCombo = new QComboBox(this);
    SpracheCombo->setObjectName(QStringLiteral("SpracheCombo"));
    SpracheCombo->setEditable(false);
    // The row number serves as the language number both for preselecting and for reading the
    // choice, so the order of the entries must not change.
    SpracheCombo->addItems({QStringLiteral("Deutsch"), QStringLiteral("English"), QStringLiteral("Francaise")});
    SpracheCombo->setGeometry(16, 12, 192, 24);

    OkButton = new QPushButton(QStringLiteral("&OK"), this);
    OkButton->setObjectName(QStringLiteral("OkButton"));
    OkButton->setGeometry(24, 48, 80, 26);
    OkButton->setDefault(true);
    connect(OkButton, &QPushButton::clicked, this, &QDialog::accept);

    CancelButton = new QPushButton(QStringLiteral("&Abbrechen"), this);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    CancelButton->setGeometry(120, 48, 80, 26);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);

    // Comes after setFixedSize because rect() must have its final size.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

std::uint8_t ChooseLanguage(QWidget* parent)
{
    TDlgSprache dialog(parent);
    // Also the return value when the dialog is cancelled.
    std::uint8_t result = LanguageFromStored(ReadLanguage());
    dialog.SpracheCombo->setCurrentIndex(result);
    if (dialog.exec() == QDialog::Accepted) {
        result = LanguageFromStored(dialog.SpracheCombo->currentIndex());
        QString error;
        // A failed write is reported, but the new choice is still returned.
        if (!WriteLanguage(result, &error))
            showError(error);
    }
    return result;
}
