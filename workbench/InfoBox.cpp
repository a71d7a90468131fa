/*
 * Builds a fixed-size dialog by hand: the constructor creates the controls, measures the texts and
 * stacks everything below the picture from those heights. LoadPicture then fills the title label
 * with an image or a text, and SplashLayout can strip the finished dialog down to its picture
 * panel. Clicks on the link reach the dialog through an event filter, because a label with plain
 * text has no click signal.
 */
#include "workbench/InfoBox.h"

#include "core/FileNames.h"
#include "core/Globals.h"

#include <QDesktopServices>
#include <QEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QUrl>

#include <algorithm>

TInfoDlg::TInfoDlg(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("InfoDlg"));
    setWindowTitle(QStringLiteral("Info"));

    PicturePanel = new QFrame(this);
    PicturePanel->setObjectName(QStringLiteral("PicturePanel"));
    PicturePanel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    PicturePanel->setLineWidth(3);
    PicturePanel->setGeometry(10, 10, 270, 150);
    Titel = new QLabel(PicturePanel);
    Titel->setObjectName(QStringLiteral("Titel"));
    // Stretches the picture to the label, whatever its own size; the label fills the panel inside
    // its 3-pixel frame.
    Titel->setScaledContents(true);
    Titel->setGeometry(PicturePanel->contentsRect());

    // The address wraps within the picture panel's width, so no language
    // makes it wider than the box.
    AddressLabel = new QLabel(this);
    AddressLabel->setObjectName(QStringLiteral("AddressLabel"));
    AddressLabel->setAlignment(Qt::AlignCenter);
    AddressLabel->setWordWrap(true);
    AddressLabel->setText(QStringLiteral("Quendrix 4.0\n") +
                          Lang3("Werkbank für Mess- und Steuerschaltungen",
                                "Workbench for measurement and control circuits",
                                "Atelier pour circuits de mesure et de commande"));
    AddressLabel->setFixedWidth(PicturePanel->width());
    // The height of wrapped text depends on the width, so text, wrapping and width must be set
    // before this line.
    AddressLabel->setFixedHeight(AddressLabel->heightForWidth(AddressLabel->width()));

    WebLabel = new QLabel(this);
    WebLabel->setObjectName(QStringLiteral("WebLabel"));
    WebLabel->setText(QString::fromLatin1(kHomePage));
    WebLabel->setCursor(Qt::PointingHandCursor);
    QPalette blue = WebLabel->palette();
    blue.setColor(QPalette::WindowText, Qt::blue);
    WebLabel->setPalette(blue);
    WebLabel->adjustSize();
    WebLabel->installEventFilter(this);

    OkButton = new QPushButton(QStringLiteral("&OK"), this);
    OkButton->setObjectName(QStringLiteral("OkButton"));
    OkButton->setDefault(true);
    connect(OkButton, &QPushButton::clicked, this, [this] { done(1); });

    // The layout: picture panel, the address 14 pixels below it, the link 10
    // pixels below the address, the button 34 pixels below the link's top,
    // the form's height the button's top + 65; texts centred.
    const int width = std::max(290, WebLabel->width() + 20);
    // bottom() of a QRect is top + height - 1, here 10 + 150 - 1 = 159, hence the + 1: the address
    // starts at 174.
    const int addressTop = PicturePanel->geometry().bottom() + 1 + 14;
    AddressLabel->move((width - AddressLabel->width()) / 2, addressTop);
    const int linkTop = addressTop + AddressLabel->height() + 10;
    WebLabel->move((width - WebLabel->width()) / 2, linkTop);
    const int buttonTop = linkTop + 34;
    // The button ends at buttonTop + 25 and the client area at buttonTop + 35, so 10 pixels stay
    // free below it.
    OkButton->setGeometry((width - 75) / 2, buttonTop, 75, 25);
    // Client height: the outer height less a title bar of about 30 pixels.
    setFixedSize(width, buttonTop + 65 - 30);

    // Needs the final size, since rect() supplies the half width and height to subtract.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void TInfoDlg::LoadPicture(const QString& fileName)
{
    const QPixmap picture(fileName);
    // A missing file and an unreadable one both give a null pixmap.
    if (picture.isNull()) {
        // Without its picture the panel names the program.
        Titel->setText(QStringLiteral("Quendrix 4.0"));
        Titel->setAlignment(Qt::AlignCenter);
        QFont font = Titel->font();
        font.setPointSize(20);
        font.setBold(true);
        Titel->setFont(font);
        return;
    }
    Titel->setPixmap(picture);
}

void TInfoDlg::SplashLayout()
{
    // Changing a window's flags hides it in Qt, so this belongs before the dialog is shown. The
    // new flags replace the constructor's, title bar included.
    setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint);
    PicturePanel->move(0, 0);
    AddressLabel->hide();
    WebLabel->hide();
    OkButton->hide();
    setFixedSize(PicturePanel->size());
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void TInfoDlg::SB_HomepageClick()
{
    QDesktopServices::openUrl(QUrl(QString::fromLatin1(kHomePage)));
}

bool TInfoDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == WebLabel) {
        if (event->type() == QEvent::Enter || event->type() == QEvent::Leave) {
            QFont font = WebLabel->font();
            font.setUnderline(event->type() == QEvent::Enter);
            WebLabel->setFont(font);
        } else if (event->type() == QEvent::MouseButtonRelease) {
            SB_HomepageClick();
            // The release is consumed here; entering and leaving only change the underline and
            // still go on to the base class.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// ================================================================ the command

void ShowInfoBox(QWidget* parent)
{
    // Built anew for each call, so its texts follow the language set at that moment.
    TInfoDlg info(parent);
    info.LoadPicture(resolveFileName(QStringLiteral("titel.bmp"), ExeFolder));
    info.exec();
}
