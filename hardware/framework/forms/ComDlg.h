#pragma once
// The settings form of the serial send and receive blocks and its four
// sub-dialogs. Each shows data of hardware/framework/links/ComDlgModel.h
// and holds no rule of its own. A form works on copies: the values go back
// only when it closes with OK. The sub-dialogs are made when their button
// is pressed, with the form as parent, shown modally and freed afterwards.

#include "hardware/framework/links/ComDlgModel.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTableWidget;
class QVBoxLayout;
class TPinEditView;

// What the three byte-list dialogs share: the syntax help at the top, the
// preview label and memo under the fields, "&Abbrechen" and "&OK" at the
// bottom.
class TByteListDlg : public QDialog {
    Q_OBJECT
public:
    QPlainTextEdit* HelpMemo = nullptr;
    QLabel* PreviewLabel = nullptr;
    QPlainTextEdit* PreviewMemo = nullptr;
    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;

protected:
    // The texts by their names in ComDlgText.
    TByteListDlg(QWidget* parent, const char* objectName, const char* caption, const char* help,
                 const char* previewLabel);
    // A label over an edit field of at most 200 characters, above the
    // preview; every change of the field rebuilds the preview.
    QLineEdit* addField(QLabel*& label, const char* labelName, const char* editName);
    void addField(QWidget* field);
    virtual void UpdatePreview() = 0;
    // Rebuilds the preview, gives the first field the keys and runs the
    // modal loop: mrOk or mrCancel.
    int run();

private:
    void takeKeys(QWidget* field);

    QVBoxLayout* m_layout = nullptr;
    int m_fieldRow = 1;
    QWidget* m_firstField = nullptr;
};

// "Übertragung einrahmen": the prefix and suffix texts.
class TFrame_Dlg : public TByteListDlg {
    Q_OBJECT
public:
    explicit TFrame_Dlg(QWidget* parent = nullptr);
    // Shows the texts; on OK writes them back. mrOk or mrCancel.
    int Execute(QString& prefix, QString& suffix);
    void UpdatePreview() override;

    QLabel* PrefixLabel = nullptr;
    QLineEdit* PrefixEdit = nullptr;
    QLabel* SuffixLabel = nullptr;
    QLineEdit* SuffixEdit = nullptr;
};

// "Bytefolgen definieren": the table of the 256 byte sequences.
class TByte_Dlg : public TByteListDlg {
    Q_OBJECT
public:
    explicit TByte_Dlg(QWidget* parent = nullptr);
    // Column 1 of the table shows the 257-entry list; on OK the column comes
    // back into it. mrOk or mrCancel.
    int Execute(QStringList& sequences);
    // The preview of the current row's column-1 text (of `text` while a
    // cell is being edited).
    void UpdatePreview() override;
    void UpdatePreview(const QString& text);

    // 257 rows and 2 columns; row 0 and column 0 are fixed.
    QTableWidget* Grid = nullptr;
};

// "Synchronzeichen definieren": the sync text of the receiving blocks.
class TSync_Dlg : public TByteListDlg {
    Q_OBJECT
public:
    explicit TSync_Dlg(QWidget* parent = nullptr);
    int Execute(QString& sync);
    void UpdatePreview() override;

    QLabel* SyncLabel = nullptr;
    QLineEdit* SyncEdit = nullptr;
};

// "Zahlenwert formatieren": the number format of the sending block.
class TFormat_Dlg : public QDialog {
    Q_OBJECT
public:
    explicit TFormat_Dlg(QWidget* parent = nullptr);
    // Shows the format; on OK writes it back. mrOk or mrCancel.
    int Execute(TNumberFormatModel& format);

    QGroupBox* FormatGroup = nullptr;
    QRadioButton* FixedRadio = nullptr;
    QLabel* DigitsLabel = nullptr;
    QSpinBox* DigitsSpin = nullptr;
    QLabel* DecimalsLabel = nullptr;
    QSpinBox* DecimalsSpin = nullptr;
    QCheckBox* SuppressZerosBox = nullptr;
    QRadioButton* FloatRadio = nullptr;
    QLabel* FloatLabel = nullptr;
    QLabel* SignificantLabel = nullptr;
    QSpinBox* SignificantSpin = nullptr;
    QRadioButton* ExponentialRadio = nullptr;
    QGroupBox* RangeGroup = nullptr;
    QLabel* FromLabel = nullptr;
    QLabel* ToLabel = nullptr;
    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;

private:
    // The controls from m_format.
    void refresh();
    TNumberFormatModel m_format;
    bool m_filling = false;
};

// The form itself: the port and line settings, the explanation of the
// mode, the buttons of the sub-dialogs, the run-time box and, folded away
// to the right, the pin editor of the block's sub-ports.
class TComDlg : public QDialog {
    Q_OBJECT
public:
    // The pin editor's left edge: the folded width.
    static constexpr int kPinEditLeft = 430;

    explicit TComDlg(QWidget* parent = nullptr);
    // Shows the model; on OK the pin editor takes over its edits and the
    // values go back into the model. mrOk or mrCancel.
    int Execute(TComDlgModel& model);

    bool Folded() const { return m_folded; }
    void SetFolded(bool folded);

    QGroupBox* PortGroup = nullptr;
    QComboBox* PortCombo = nullptr;
    QGroupBox* ParamGroup = nullptr;
    QLabel* BaudLabel = nullptr;
    QComboBox* BaudCombo = nullptr;
    QLabel* DataBitsLabel = nullptr;
    QComboBox* DataBitsCombo = nullptr;
    QLabel* ParityLabel = nullptr;
    QComboBox* ParityCombo = nullptr;
    QLabel* StopBitsLabel = nullptr;
    QComboBox* StopBitsCombo = nullptr;
    QPlainTextEdit* ExplanationMemo = nullptr;
    QPushButton* SyncBtn = nullptr;
    QPushButton* FrameBtn = nullptr;
    QPushButton* SequencesBtn = nullptr;
    QPushButton* FormatBtn = nullptr;
    QCheckBox* cb_RuntimeEdit = nullptr;
    QPushButton* FoldBtn = nullptr;
    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    TPinEditView* PinEdit1 = nullptr;

    // The values the sub-dialogs edit, copied from the model by Execute and
    // back at OK.
    QString Prefix, Suffix, SyncText;
    QStringList Sequences;
    TNumberFormatModel Format;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void accept() override;
    void reject() override;
    TComDlgModel* m_model = nullptr;
    QWidget* m_left = nullptr;
    bool m_folded = true;
};
