#pragma once
// The helpers of the sheet programs that take pictures of hardware dialogs
// under a window manager (not tests): the arguments <folder> <language 0..2>,
// a picture of the whole screen, and an action run once a modal window of
// a class shows.

#include "core/Globals.h"

#include <QApplication>
#include <QScreen>
#include <QTimer>

#include <cstdio>
#include <functional>

class TFormsSheet {
public:
    // Folder and language from the arguments (Language is set); false
    // without both.
    bool Start(int argc, char** argv)
    {
        if (argc < 3)
            return false;
        m_folder = QString::fromLocal8Bit(argv[1]);
        Language = std::uint8_t(QString::fromLocal8Bit(argv[2]).toInt());
        m_suffix = Language == 0 ? QStringLiteral("_de") : Language == 1 ? QStringLiteral("_en") : QStringLiteral("_fr");
        return true;
    }
    // Saves the screen as <folder>/<name>_<language>.png and prints the path.
    void Shoot(const QString& name) const
    {
        QApplication::processEvents();
        const QString path = m_folder + QLatin1Char('/') + name + m_suffix + QStringLiteral(".png");
        QGuiApplication::primaryScreen()->grabWindow(0).save(path);
        std::printf("%s\n", qPrintable(path));
    }

private:
    QString m_folder;
    QString m_suffix;
};

// Runs `act` on the next modal window of class T once it shows.
template <class T>
void WhenShown(std::function<void(T&)> act)
{
    auto* timer = new QTimer;
    timer->setInterval(300);
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        if (auto* w = qobject_cast<T*>(QApplication::activeModalWidget())) {
            timer->stop();
            timer->deleteLater();
            act(*w);
        }
    });
    timer->start();
}
