#pragma once
// The counter display: 1 to 8 decimal digits in cells like a mechanical
// counter, counting up and down with wrap-around, a preset that reset
// restores, hotkeys, and a count kept in the panel's state files.

#include "frontpanel/elements/base/FP_Element.h"
#include "frontpanel/components/DisplayElements.h"

#include <vector>

class TCounter;

// The digits, drawn over the whole element.
class TZiffern : public QWidget {
    Q_OBJECT

public:
    explicit TZiffern(TCounter& counter);
    // Left edge of cell i (0 .. digits), in the paint box.
    int CellX(int i) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TCounter& m_counter;
};

class TCounter final : public TPanelElement, public ICounterElement {
    Q_OBJECT
    QX_CLASS(TCounter)

public:
    enum Action { ActNone = 0, ActZero = 1, ActPreset = 2, ActUp = 3, ActDown = 4 };
    static constexpr int kMaxDigits = 8;

    explicit TCounter(QWidget* parent = nullptr);

    // ICounterElement
    int Count() const override { return m_count; }
    // Values above the largest count give 0, below 0 the largest count.
    void SetCount(int value) override;
    void Increment() override { SetCount(m_count + 1); }
    void Decrement() override { SetCount(m_count - 1); }
    int Preset() const override { return Vorgabe; }
    const QString& LastDigits() const override { return m_lastDigits; }

    int Digits() const { return m_digits; }
    // 1..8; the width follows. A count that no longer fits keeps its last
    // digits (150 with two digits counts on from 50).
    void SetDigits(int digits);
    // 10^digits - 1.
    int MaxCount() const;
    // The width for the height and the digit count.
    void FitWidth();
    // The digit text: the count in `Digits` places, zeros in front.
    QString DigitText() const;

    int Vorgabe = 0;
    TColor ZiffernFarbe = clWhite;
    bool ZiffernTransparent = false;

    // The rectangles invalidated by count changes (tests, the bench).
    void SetInvalidationLog(std::vector<QRect>* log) { m_log = log; }

    void WriteToStream(StreamWriter& writer) override;
    void ReadFromStream(StreamReader& reader, int fileVersion) override;
    int EditProperties() override;
    void SetBisteTransparent(bool transparent) override;
    // The width fits the new frame.
    void EditFrame() override;
    void ResetToDefault() override { SetCount(Vorgabe); }
    bool GetBisteHSkalierbar() const override { return true; }
    bool GetBisteVSkalierbar() const override { return true; }
    void SaveState(IniFile& ini, const QString& section) override;
    bool LoadState(IniFile& ini, const QString& section, bool checkOnly) override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void HotkeyPressed(THotkey& hotkey) override;

private:
    friend class TZiffern;
    void UpdateDigits();

    TZiffern* m_box;
    int m_digits = 4;
    int m_count = 0;
    QString m_lastDigits;
    std::vector<QRect>* m_log = nullptr;
    bool m_fitting = false;
};
