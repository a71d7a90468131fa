#pragma once
// The week-timer dialog: edits a timer's list of switching times, its
// colours, its hint and its run-time flag. With the weekday list hidden it
// edits the day timer's entries (weekday 0).

#include "core/Colors.h"
#include "frontpanel/elements/clocks/SwitchingTimes.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSpinBox;

class TWochenUhr_Dlg : public QDialog {
    Q_OBJECT

public:
    explicit TWochenUhr_Dlg(bool weekly, QWidget* parent = nullptr);

    // The working list; the timer fills it with copies and takes copies
    // back on OK.
    TSwitchingTimes Times;
    int HelpContext = 0;

    void SetColours(TColor text, TColor background);
    TColor TextColour() const { return m_text; }
    TColor BackgroundColour() const { return m_background; }
    void SetHint(const QString& hint);
    QString Hint() const;
    // The run-time check, shown only in edit mode.
    void SetEditable(bool editable, bool editMode);
    bool Editable() const;

    // The controls, for the tests.
    QSpinBox *STD, *MIN, *SEK;
    QComboBox* TagCombo;
    QRadioButton *RB_Ein, *RB_Aus;
    QPushButton *NeuBtn, *DeleteBtn, *DeleteAllBtn, *Button1, *Button2;
    QListWidget* ZeitenListbox;
    QLabel *L_Vorschau, *L_Vorschau2, *S_Zeichen, *S_BK, *S_Vorschau;
    QLineEdit* HintEdit;
    QCheckBox* cb_Editierbar;
    QGroupBox *GroupBox1, *GroupBox2, *GroupBox3, *GB_Hint;

    // Adds the editor's entry, selected; the editor changes no entry until
    // the user chooses a line.
    void NeuBtnClick();
    void DeleteBtnClick();
    void DeleteAllBtnClick();
    // The user chose the current line: the editor shows it and from now on
    // writes its changes into it.
    void ZeitenListboxClick();
    void RefreshList();
    // A colour swatch was clicked: the colour dialog for it.
    void ChooseTextColour();
    void ChooseBackgroundColour();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void readEditor(TSchaltZeit& entry) const;
    void editorChanged();
    void updateButtons();
    void paintSwatches();
    bool m_weekly;
    bool m_loading = false;
    // The editor shows the selected line, chosen by the user, and edits it.
    bool m_chosen = false;
    TColor m_text = clBlack;
    TColor m_background = clSilver;
};
