#pragma once
// The language dialog: one drop-down list with the three languages and
// OK/Abbrechen. Its captions are German in every language, so a user who
// chose the wrong language can still find the way back.

#include <QDialog>

#include <cstdint>

class QComboBox;
class QPushButton;

class TDlgSprache : public QDialog {
    Q_OBJECT
public:
    explicit TDlgSprache(QWidget* parent = nullptr);

    // Items "Deutsch", "English", "Francaise"; the item index is the language index.
    QComboBox* SpracheCombo = nullptr;
    QPushButton* OkButton = nullptr;
    QPushButton* CancelButton = nullptr;
};

// Shows TDlgSprache modally with the stored language selected. OK stores the
// chosen index in SPRACHE.INI and returns it; Abbrechen or closing the window
// changes nothing and returns the stored index (0 when it is no valid language).
// The caller assigns the result to Language.
std::uint8_t ChooseLanguage(QWidget* parent = nullptr);
