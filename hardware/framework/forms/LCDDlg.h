#pragma once
// The character LCD's settings dialog: port address, display type, the 256
// screens with their inserts and a live preview of the screen chosen, the
// clear-on-stop switch, the run-time switch of the hardware component, and
// the pin editor that "erweitert >>>" unfolds on the right. It edits the
// copies in TLCD::Settings; OK leaves them for setKonfigData.

#include "hardware/framework/PinEdit.h"

#include <QDialog>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QStackedWidget;
class TInsert;
class TLCD;
class TLCDFormatDLG;
class TLCDScreen;
class TPinEditView;

// The display panel: the screen's inserts on light green, the selected one
// bold, at the positions LcdPreviewGlyphs gives.
class TLCDPreview : public QWidget {
    Q_OBJECT
public:
    explicit TLCDPreview(QWidget* parent = nullptr);
    void Show(TLCDScreen* screen, int displayType, int selectedInsert);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TLCDScreen* m_screen = nullptr;
    int m_type = 0;
    int m_selected = -1;
};

class TLCDDlg : public QDialog {
    Q_OBJECT
public:
    explicit TLCDDlg(QWidget* parent = nullptr);
    ~TLCDDlg() override;

    // Shows the LCD's settings copies modally; mrOk or mrCancel. On OK the
    // pin editor stores its port first and the controls go back to
    // lcd.Settings.
    int Execute(TLCD& lcd);
    // Fills the controls from the LCD's settings (Execute does it first).
    void Load(TLCD& lcd);
    void Store();
    // Folds or unfolds the pin editor.
    void SetUnfolded(bool unfolded);
    bool Unfolded() const;

    // The insert selected in the program list; none.
    TInsert* SelectedInsert();
    // What every change does: the add button, the panel, the program list
    // (keeping its selection, the first insert when none), the controls.
    void Refresh();
    // ">" and "<".
    void AddInsert();
    void DeleteInsert();
    // "Format...": the format dialog for the selected insert.
    void EditFormat();

    QGroupBox* PortGroup = nullptr;
    QRadioButton* rb_LPT1 = nullptr;
    QRadioButton* rb_LPT2 = nullptr;
    QRadioButton* rb_User = nullptr;
    QRadioButton* rb_None = nullptr;
    QLineEdit* ed_Address = nullptr;
    QGroupBox* TypeGroup = nullptr;
    QComboBox* cb_Type = nullptr;
    QGroupBox* DisplayGroup = nullptr;
    TLCDPreview* Preview = nullptr;
    QGroupBox* ScreenGroup = nullptr;
    QComboBox* cb_Screen = nullptr;
    QGroupBox* ProgramGroup = nullptr;
    QListWidget* lb_Kinds = nullptr;
    QPushButton* btn_Add = nullptr;
    QPushButton* btn_Delete = nullptr;
    QListWidget* lb_Program = nullptr;
    QSpinBox* se_Row = nullptr;
    QSpinBox* se_Column = nullptr;
    QGroupBox* ParameterGroup = nullptr;
    QStackedWidget* ParameterStack = nullptr;
    QLineEdit* ed_Text = nullptr;
    QComboBox* cb_Input = nullptr;
    QPushButton* btn_Format = nullptr;
    QCheckBox* cb_ClearOnStop = nullptr;
    QCheckBox* cb_RuntimeEdit = nullptr;
    QPushButton* btn_Expand = nullptr;
    TPinEditView* PinEdit1 = nullptr;
    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    TLCDFormatDLG* FormatDlg = nullptr;

    // OK with a user-defined address that is no hexadecimal number (an
    // empty one) tells so and keeps the dialog open.
    void done(int result) override;

private:
    TLCDScreen* currentScreen();
    void showInsert();

    TLCD* m_lcd = nullptr;
    TPinEdit m_pinEdit;
    bool m_filling = false;
};
