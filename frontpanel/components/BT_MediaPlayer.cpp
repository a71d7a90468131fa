/*
 * Turns input levels into commands for a media element and reports the medium's position.
 * Calculate compares each control input with its level from the step before and acts on a change
 * from high to low. SimStart prepares those stored levels and the last position so that the first
 * step of a run can act, and seek is the one place that moves the medium and records where to.
 */
#include "frontpanel/components/BT_MediaPlayer.h"

#include "core/ElementBinder.h"
#include "core/FrontPanelSeam.h"
#include "core/Globals.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

TBTMediaPlayer::TBTMediaPlayer()
{
    SetInputCount(4);
    SetOutputCount(1);
    NameInputs();
    NameOutputs();
    SetFPElementClass(QStringLiteral("TMediPlayer"));
    SetTypePrefix(QStringLiteral("MPL"));
    HelpContext = 18087;
}

void TBTMediaPlayer::SetFPElement(TFP_Element* element)
{
    TBTFront::SetFPElement(element);
    m_player = dynamic_cast<IMediaPlayerElement*>(element);
}

void TBTMediaPlayer::NameInputs()
{
    const char* names[] = {"|RUN", "|STP", "|RST", "POS"};
    for (int i = 0; i < InputCount() && i < 4; ++i)
        Input(i).SetName(QString::fromLatin1(names[i]));
}

void TBTMediaPlayer::NameOutputs()
{
    if (OutputCount() > 0)
        Output(0).SetName(QStringLiteral("POS"));
}

void TBTMediaPlayer::ReadFromStream(StreamReader& reader, int fileVersion)
{
    TBTFront::ReadFromStream(reader, fileVersion);
    SetInputCount(4);
    SetOutputCount(1);
}

QString TBTMediaPlayer::GetTypeName() const
{
    return Lang3("Medienwiedergabe", "Media player", "Lecteur Media");
}

QString TBTMediaPlayer::GetMediaFile() const
{
    return m_player ? m_player->MediaFile() : QString();
}

void TBTMediaPlayer::SimStart()
{
    // The element's reset acts only while the component lives and is bound
    // to it.
    if (m_player) {
        m_player->BeginRun();
        // The binding is looked up through the captured element before any member is touched, so a
        // handler left behind by an unbound component does nothing.
        m_player->SetResetHandler([this, element = FPElement()] {
            if (TElementBinder::BoundComponent(element) == this)
                SeekToInput();
        });
    }
    // Makes the next position look changed: a last position of 30 becomes -20, which no limited
    // input can equal.
    m_lastPos -= 50;
    // A stored low becomes high, so a low input at the first step is a falling edge; a stored high
    // becomes low, so it is none.
    m_run = !m_run;
    m_stop = !m_stop;
    m_reset = !m_reset;
}

void TBTMediaPlayer::seek(Extended percent)
{
    if (m_player)
        m_player->SeekPercent(double(percent));
    m_lastPos = percent;
}

void TBTMediaPlayer::SeekToInput()
{
    if (m_player)
        m_player->StopMedium();
    seek(GetInputValue(InPos));
}

void TBTMediaPlayer::Calculate()
{
    const bool run = GetInputBool(InRun), stop = GetInputBool(InStop), reset = GetInputBool(InReset);
    const Extended in = GetInputValue(InPos);
    // NaN is replaced first because it would differ from m_lastPos in every step and seek each
    // time.
    const Extended pos = std::isnan(in) ? 0 : std::clamp<Extended>(in, 0, 100);
    if (m_player) {
        if (m_run && !run)
            m_player->PlayMedium();
        if (m_stop && !stop)
            m_player->StopMedium();
        if (m_reset && !reset) {
            m_player->StopMedium();
            // Records pos as the last position, so the comparison at the end of the step does not
            // seek again.
            seek(pos);
        }
    }
    m_run = run;
    m_stop = stop;
    m_reset = reset;
    // Read before the seek below, so a changed input position shows here in a later step.
    SetOutputValue(0, m_player ? Extended(m_player->PositionPercent()) : 0);
    if (pos != m_lastPos)
        seek(pos);
}

void TBTMediaPlayer::Paint(QPainter& painter)
{
    TBTFront::Paint(painter);
    DrawCaption(painter, QStringLiteral("Media"), SymbolColor);
}
