#pragma once
// What the oscilloscope's and the logic analyser's components share: the
// controls they read and set on their window, the element that hosts the
// window, and a component that reaches the window through its element,
// gives it its caption and keeps the window's settings in the project.

#include "core/Bt_Front.h"
#include "core/FrontPanelSeam.h"
#include "core/PrintSettings.h"
#include "recorders/components/RecorderRun.h"

#include <QString>

// The controls of an instrument window its component reads and sets.
class IInstrumentControls {
public:
    virtual ~IInstrumentControls() = default;

    virtual void SetInstrumentCaption(const QString& caption) = 0;
    // A sweep or capture is running (the lamp is red).
    virtual bool Aufnahme() const = 0;
    virtual void SetAufnahme(bool running) = 0;
    // The trigger button or hotkey was pressed since the last start.
    virtual bool ManualTrigger() const = 0;
    virtual void SetManualTrigger(bool pressed) = 0;
    // The trigger list's index, -1 without a selection.
    virtual int TriggerIndex() const = 0;
    virtual bool TriggerPositiv() const = 0;
};

// The print settings an instrument starts with: offsets 0, zoom position
// 120, scale 0.5, no headline, colour, centred, without background, default
// printer, portrait.
TPrintSettings InstrumentDefaultPrint();

// What an instrument's element offers: its window, none before it has one.
template <class Window>
class IInstrumentElement {
public:
    virtual ~IInstrumentElement() = default;
    virtual Window* InstrumentWindow() = 0;
};

// An instrument's component with `inputs` inputs and no outputs. Its window
// (a `W`) is its element's, looked up once when the element is set; the
// settings (`S`, taken from and handed to the window through `Get` and
// `Apply`) follow the component data in the stream.
template <class W, class S, S (W::*Get)() const, void (W::*Apply)(const S&)>
class TInstrumentComponent : public TRecorderRun<TBTFront> {
public:
    using Window_t = W;
    using Settings_t = S;

    // A new element: its window gets the caption and the stored settings.
    void SetUpElement(TFP_Element&) override
    {
        UpdateWindowCaption();
        ApplyWindowSettings();
    }
    void SetFPElement(TFP_Element* element) override
    {
        TBTFront::SetFPElement(element);
        m_element = dynamic_cast<IInstrumentElement<W>*>(element);
    }
    // The caption shows the new number.
    void Renumbered() override { UpdateWindowCaption(); }

    // The component data, then the settings (taken from the window when
    // there is one). Reading a damaged stream raises StreamError; the read
    // settings go to the window when there is one already.
    void WriteToStream(StreamWriter& writer) override
    {
        TBTFront::WriteToStream(writer);
        if (const W* w = Window())
            m_settings = (w->*Get)();
        m_settings.Write(writer);
    }
    void ReadFromStream(StreamReader& reader, int fileVersion) override
    {
        TBTFront::ReadFromStream(reader, fileVersion);
        if (InputCount() != m_inputs)
            SetInputCount(m_inputs);
        if (OutputCount() != 0)
            SetOutputCount(0);
        m_settings.Read(reader, fileVersion);
        ApplyWindowSettings();
    }

    // "<title> [n]".
    void UpdateWindowCaption()
    {
        if (W* w = Window())
            w->SetInstrumentCaption(WindowTitle() + QStringLiteral(" [") + QString::number(Number()) +
                                    QLatin1Char(']'));
    }
    // The stored settings into the window.
    void ApplyWindowSettings()
    {
        if (W* w = Window())
            (w->*Apply)(m_settings);
    }

    // The window, none before the element has one.
    W* Window() const { return m_element ? m_element->InstrumentWindow() : nullptr; }
    // The settings as stored (those of the window once written with it).
    const S& StoredSettings() const { return m_settings; }
    S& StoredSettings() { return m_settings; }
    // The next sample of a sweep or capture.
    int SampleIndex() const { return m_sampleIndex; }

protected:
    explicit TInstrumentComponent(int inputs) : m_inputs(inputs)
    {
        SetInputCount(inputs);
        SetOutputCount(0);
    }
    // The window's caption before its number, in the current language.
    virtual QString WindowTitle() const = 0;
    // The capture ends, its lamp goes out; the traces stay.
    void EndRun() override
    {
        if (W* w = Window())
            w->SetAufnahme(false);
    }

    S m_settings;
    int m_sampleIndex = 0;

private:
    IInstrumentElement<W>* m_element = nullptr;
    int m_inputs;
};
