#include "core/media/MultimediaSound.h"

#include <QApplication>
#include <QFileInfo>
#include <QSoundEffect>
#include <QUrl>

MultimediaSound::MultimediaSound() = default;

MultimediaSound::~MultimediaSound() = default;

void MultimediaSound::PlayFile(const QString& path)
{
    // A new sound replaces the one still playing.
    m_effect.reset();
    if (!QFileInfo(path).isFile()) {
        QApplication::beep();
        return;
    }
    m_effect = std::make_unique<QSoundEffect>();
    // The file loads in the background; one that turns out not to be a
    // playable wave file gives the warning sound instead.
    QObject::connect(m_effect.get(), &QSoundEffect::statusChanged, m_effect.get(), [effect = m_effect.get()] {
        if (effect->status() == QSoundEffect::Error)
            QApplication::beep();
    });
    m_effect->setSource(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
    m_effect->play();
}
