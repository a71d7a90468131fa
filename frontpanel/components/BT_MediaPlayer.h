#pragma once
// The media player component: falling edges on "|RUN", "|STP" and "|RST"
// play, stop, and stop and move to the position on "POS" (percent of the
// medium's length); a change of "POS" seeks; the output "POS" is where the
// medium stands, in percent.

#include "core/Bt_Front.h"
#include "core/Extended.h"

#include <functional>

// What the media player component needs of its element. Positions are
// percent of the medium's length; without a medium, while it loads or
// when its length is 0 there is none.
class IMediaPlayerElement {
public:
    virtual ~IMediaPlayerElement() = default;
    // A run starts: what is reported once a run may be reported again.
    virtual void BeginRun() = 0;
    // Plays from where the medium stands (once it has loaded).
    virtual void PlayMedium() = 0;
    // Stops where the medium stands.
    virtual void StopMedium() = 0;
    // Moves to that percentage of the length, rounded to the medium's unit
    // (halves to even), kept within the medium. Asked while the medium
    // loads, it is done once it has loaded; without a medium, of length 0
    // or for a value that is no number nothing happens.
    virtual void SeekPercent(double percent) = 0;
    // Where the medium stands in percent; 0 without a medium or length.
    virtual double PositionPercent() const = 0;
    // The medium's file as stored (resolved as a data file).
    virtual QString MediaFile() const = 0;
    // What the element's reset hotkey asks for.
    virtual void SetResetHandler(std::function<void()> handler) = 0;
};

class TBTMediaPlayer : public TBTFront {
    QX_CLASS(TBTMediaPlayer)

public:
    enum : int { InRun = 0, InStop = 1, InReset = 2, InPos = 3 };

    TBTMediaPlayer();

    // The reset hotkey seeks to "POS"; the first step seeks to "POS"
    // unless it lies exactly 50 below the last position of the previous
    // run; an input that was low at the end of the last run (or of a new
    // component) and is low at the first step counts as a falling edge.
    void SimStart() override;
    // Leaves the levels and the position as the run left them, for the
    // rules of the next start above.
    void SimStop() override {}
    void Calculate() override;
    // Stops and moves to "POS", not limited to 0..100.
    void SeekToInput();
    // The element's media file (empty without an element).
    QString GetMediaFile() const;

    void SetFPElement(TFP_Element* element) override;
    QString GetTypeName() const override;
    // The symbol: the body inscribed "Media".
    void Paint(QPainter& painter) override;
    // A damaged file cannot give the component other pins.
    void ReadFromStream(StreamReader& reader, int fileVersion) override;

    IMediaPlayerElement* Player() const { return m_player; }

protected:
    void NameInputs() override;
    void NameOutputs() override;

private:
    void seek(Extended percent);

    IMediaPlayerElement* m_player = nullptr;
    bool m_run = false, m_stop = false, m_reset = false;
    Extended m_lastPos = 0;
};
