#pragma once
// TInfoDlg: the info box (menu "I&nfo...") with the title picture, the
// maker's address and a link to the home page; at start-up the same form,
// in its splash layout, is the splash picture.

#include <QDialog>

class QFrame;
class QLabel;
class QPushButton;

// The maker's home page, shown by the link.
inline constexpr char kHomePage[] = "https://www.quendrix.example/";

class TInfoDlg : public QDialog {
    Q_OBJECT
public:
    explicit TInfoDlg(QWidget* parent = nullptr);

    // The picture from a file; without one the panel shows the program's
    // name.
    void LoadPicture(const QString& fileName);
    // No border; the picture panel at 0,0 and the form as large as the panel.
    void SplashLayout();
    // SB_HomepageClick: opens the home page.
    void SB_HomepageClick();

    QFrame* PicturePanel = nullptr;  // 270 x 150
    QLabel* Titel = nullptr;
    QLabel* AddressLabel = nullptr;
    QLabel* WebLabel = nullptr;
    QPushButton* OkButton = nullptr;  // modal result 1

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// Menu "I&nfo...": the info box with "titel.bmp" from the program folder,
// modal over `parent`.
void ShowInfoBox(QWidget* parent);
