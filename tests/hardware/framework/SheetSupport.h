#pragma once
// What the picture sheets of the hardware dialogs share (tools for looking
// at dialogs, not tests): a picture of the whole screen into the sheet's
// folder, and an act on the next modal window once the window manager
// shows it.

#include <QApplication>
#include <QScreen>
#include <QString>
#include <QTimer>

#include <cstdio>
#include <functional>

// The folder the pictures go to, and the language suffix of their names.
inline QString g_folder;
inline QString g_suffix;

// <folder>/<name><suffix>.png of the whole screen; its path is printed.
inline void shoot(const QString& name)
{
    QApplication::processEvents();
    const QString path = g_folder + QLatin1Char('/') + name + g_suffix + QStringLiteral(".png");
    QGuiApplication::primaryScreen()->grabWindow(0).save(path);
    std::printf("%s\n", qPrintable(path));
}

// Runs `act` on the next modal window of class T once it shows.
template <class T>
void whenShown(std::function<void(T&)> act)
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
