#pragma once
// The program's sound player: wave files through Qt Multimedia. The program
// installs it at start-up (InstallSound); without it sound is silent, so
// nothing else needs Qt Multimedia.

#include "core/ComponentServices.h"

#include <memory>

class QSoundEffect;

class MultimediaSound final : public SoundService {
public:
    MultimediaSound();
    ~MultimediaSound() override;

    void PlayFile(const QString& path) override;

private:
    std::unique_ptr<QSoundEffect> m_effect;
};
