#pragma once
// The format dialog of one LCD insert: field width, decimals, the Boolean
// texts and the sign, zero and alignment switches, each enabled for the
// kinds that use it. OK writes every value back to the insert; Cancel
// changes nothing.

#include <QDialog>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QSpinBox;
class TInsert;

// "&OK" (the default, answering mrOk) and "&Abbrechen" (mrCancel) of the
// LCD's dialogs.
void MakeOkCancel(QDialog& dialog, QPushButton*& ok, QPushButton*& cancel);

class TLCDFormatDLG : public QDialog {
    Q_OBJECT
public:
    explicit TLCDFormatDLG(QWidget* parent = nullptr);

    // Fills the controls from the insert; the width of a %BAR or STRING
    // insert goes up to the display type's columns.
    void Load(const TInsert& insert, int displayType);
    // Every value back to the insert (LeadingZeros := not the check box).
    void Store(TInsert& insert) const;
    // Load, show modally, Store on OK; mrOk or mrCancel.
    int Execute(TInsert& insert, int displayType);

    QGroupBox* FormatGroup = nullptr;
    QSpinBox* se_Places = nullptr;
    QSpinBox* se_Decimals = nullptr;
    QLineEdit* ed_High = nullptr;
    QLineEdit* ed_Low = nullptr;
    QCheckBox* cb_Signed = nullptr;
    QCheckBox* cb_NoLeadingZero = nullptr;
    QCheckBox* cb_RightAligned = nullptr;
    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
};
