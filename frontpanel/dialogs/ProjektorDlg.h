#pragma once
// The slide dialog of the projector: the tray as a numbered list of file
// names, buttons to add, delete and move slides, a preview of the slide
// chosen, the hint and the run-time flag. It works on a copy of the tray.

#include <QDialog>

#include <functional>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QToolButton;

class TProjektor_Dlg : public QDialog {
    Q_OBJECT

public:
    explicit TProjektor_Dlg(QWidget* parent = nullptr);

    // The working tray.
    QStringList Files;
    // Asks for a picture file to add; empty when the user cancels. The file
    // dialog unless replaced.
    std::function<QString()> ChooseFile;

    QGroupBox* GroupBox3;
    QTableWidget* Grid;
    QToolButton* AddBtn;
    QToolButton* DelBtn;
    QToolButton* UpBtn;
    QToolButton* DownBtn;
    QGroupBox* GroupBox1;
    QLabel* Image1;
    QGroupBox* GB_Hint;
    QLineEdit* HintEdit;
    QCheckBox* cb_Editierbar;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;

    // The grid anew from the working tray: a header row and one numbered
    // row per slide (the file name without folder, in lower case), or a
    // row that says no slides are loaded.
    void RefreshGrid();
    // Delete with slides, up above row 1, down above the last row.
    void UpdateButtons();
    // The grid row chosen (1 the first slide); choosing one previews it.
    int CurrentRow() const;
    void SelectRow(int row);
    // Appends the file, chooses its row and previews it.
    void AddFile(const QString& file);
    void AddBtnClick();
    void DelBtnClick();
    void UpBtnClick();
    void DownBtnClick();
    // Loads the file into the preview; a file that cannot be read as a
    // picture is reported to the user and clears the preview.
    bool Preview(const QString& file);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void setRow(int row);
    void exchange(int row, int other);
};
