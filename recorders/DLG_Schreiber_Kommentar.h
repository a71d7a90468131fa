#pragma once
// The comment dialog: the text of a chart comment, the point it marks, its
// font, and a button that deletes it. The x and y texts are numbers; a text
// that is no number keeps the dialog open on OK with a message, while
// Cancel and Delete close it whatever the texts say.

#include <QDialog>

class QLineEdit;
class QPushButton;
class QLabel;

class TKommentarDlg : public QDialog {
    Q_OBJECT

public:
    // The modal result of the delete button.
    static constexpr int kDeleteResult = 5;

    // The font button changes `label`'s font at once (also when this dialog
    // is then cancelled).
    explicit TKommentarDlg(QLabel* label, QWidget* parent = nullptr);

    double XValue = 0;
    double YValue = 0;
    QLineEdit* xEdit;
    QLineEdit* yEdit;
    QLineEdit* KommentarEdit;
    QPushButton* defaultBtn;
    QPushButton* FontBtn;
    QPushButton* BitBtn1;
    QPushButton* Button1;
    QPushButton* Button2;

    // The edits show the values.
    void ShowValues();
    // Both edits back into the values; false (with a message) when one is
    // no number.
    bool TakeValues();

    void done(int result) override;

private:
    QLabel* m_label;
};
