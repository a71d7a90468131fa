#pragma once
// The plug-in component's properties dialog: the library's file name, the
// exports it offers, a button to pick another library and one to open the
// plug-in's own settings ("Configure" on the component's user array, then
// "CConfigure" on its double copy). The dialog loads the library on its own
// and lets it go when it closes; the component loads the chosen one on OK.

#include "components/misc/BT_DLL.h"

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;

class TDLLDlg : public QDialog {
    Q_OBJECT

public:
    TDLLDlg(const QString& fileName, misc::ExtendedArray& user, misc::DoubleArray& doubleUser,
            QWidget* parent = nullptr);

    QString FileName() const { return m_fileName; }
    // Takes another library and lists its exports.
    void SetFileName(const QString& fileName);
    // The settings button's action.
    void Configure();
    void done(int result) override;

    QLabel* FileLabel;
    QPlainTextEdit* Functions;
    QPushButton* ImportButton;
    QPushButton* ConfigureButton;
    QPushButton* OkButton;
    QPushButton* CancelButton;

protected:
    bool event(QEvent* e) override;

private:
    void import();

    QString m_fileName;
    misc::ExtendedArray& m_user;
    misc::DoubleArray& m_doubleUser;
    misc::PluginLibrary m_library;
};
