#pragma once
// The program dialog of the I2C master: the program list on the left, one
// button per command on the right (tags 0..10 as the command codes), DELETE,
// UP and DOWN, the loop count and "Internal CLK".

#include <QDialog>

#include <vector>

class QCheckBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QSpinBox;

class TI2C_Dlg : public QDialog {
    Q_OBJECT
public:
    enum EditTag { TagDelete = 11, TagUp = 12, TagDown = 13 };

    explicit TI2C_Dlg(QWidget* parent = nullptr);

    QGroupBox* GroupBox1;
    QListWidget* ListBox1;
    std::vector<QPushButton*> CommandButtons;  // by tag 0..10
    QPushButton* DeleteBtn;
    QPushButton* UpBtn;
    QPushButton* DownBtn;
    QLabel* LoopsLabel;
    QSpinBox* SE_Loops;
    QCheckBox* CB_InternalClk;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;
    int HelpContext = 0;

    void SetProgram(const std::vector<int>& program);
    std::vector<int> Program() const;
    // The one handler of every command and edit button, by tag.
    void ButtonClicked(int tag);

protected:
    bool event(QEvent* event) override;

private:
    // The line the user chose (selected), or -1: commands then go at the end.
    int chosenRow() const;
    void insertLine(int code, int at);
    int indexOf(int code) const;
    std::vector<int> m_program;
};
