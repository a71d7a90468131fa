#pragma once
// The properties dialog of the switch element: the representation (stock
// picture, button face, the user's pictures or plastic lamp) with a live,
// blinking preview of the chosen one, the hint, the default state and the
// hotkeys.

#include "frontpanel/elements/switches/GradBtn.h"

#include <QDialog>
#include <QTimer>

class QCheckBox;
class QComboBox;
class QFontComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QToolButton;
class TLampFace;
class TSchalter;

class TSchalterDlg : public QDialog {
    Q_OBJECT

public:
    explicit TSchalterDlg(QWidget* parent = nullptr);
    ~TSchalterDlg() override;

    // Takes the element's settings, and gives them back (the dialog's OK).
    void Load(TSchalter& element);
    void Apply(TSchalter& element) const;

    // The representation list changed: its group shows, the timer runs
    // except for the button face.
    void ShowRepresentation(int index);
    // The blink of the preview: the on look in the on phase.
    void Blink();
    // Turns the stock preview back or forward by a quarter turn.
    void TurnStock(int step);
    // Turns both user pictures (counter-clockwise for -1, clockwise for 1).
    void TurnUser(int step);
    // Loads a file into the user's on or off picture; false and a message
    // when it is no readable bitmap.
    bool LoadUserPicture(bool on, const QString& path);
    // The hotkey editor; its OK changes the hotkeys at once.
    void EditHotkeys();

    bool PreviewPhase = false;
    int Rotation = 0;
    TBitmap OnPicture, OffPicture;
    TSchalter* Element = nullptr;

    QComboBox* TypCombo;
    QGroupBox* DefaultBox;
    QRadioButton* RB_DefOn;
    QRadioButton* RB_DefOff;
    QGroupBox* GB_Bitmap;
    QComboBox* Typ;
    QComboBox* Farbe;
    QLabel* Image1;
    QToolButton* BitBtn1;
    QToolButton* BitBtn2;
    QGroupBox* GB_Button;
    QLineEdit* Text;
    QFontComboBox* cbFontName;
    QComboBox* cbFontSize;
    QToolButton* BoldBtn;
    QToolButton* ItalicBtn;
    QToolButton* UnderlineBtn;
    QToolButton* StrikeoutBtn;
    QComboBox* cbFontFX;
    QToolButton* FontColShape;
    QToolButton* VonColShape;
    QComboBox* cbVerlauf;
    QToolButton* bisColShape;
    TGradBtn* GradBtn1;
    QGroupBox* GB_Btmap3;
    QPushButton* BitBtn3;
    QPushButton* BitBtn4;
    QLabel* Image2;
    QToolButton* BitBtn5;
    QToolButton* BitBtn6;
    QCheckBox* cb_Transparent;
    QGroupBox* GB_Plastik;
    QToolButton* PlastikColShape;
    QComboBox* CB_Form;
    QComboBox* cbWinkel;
    QSpinBox* SE_Rand;
    TLampFace* Lampe;
    QGroupBox* GB_Hint;
    QLineEdit* HintEdit;
    QCheckBox* cb_Editierbar;
    QPushButton* Button1;
    QPushButton* Button2;
    QPushButton* HotBtn;
    QTimer VorschauTimer;

private:
    void refreshStock();
    void refreshUser();
    void applyFontControls();
    void setSwatch(QToolButton* button, TColor colour);
    TColor swatch(const QToolButton* button) const;
};
