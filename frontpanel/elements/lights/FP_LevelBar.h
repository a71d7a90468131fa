#pragma once
// What the LED bar and the luminous bar share: a value between Von and Bis
// sets a level in percent, shown as a bar or a dot in four colour zones
// with three percentage limits, growing up, down, right or left; the level
// rises and falls through their own timers (attack and decay), whose
// intervals of 0 move it at once. The timers are Qt timers in the GUI
// thread; tests call AttackTick and DecayTick instead of waiting.

#include "frontpanel/elements/base/FP_Element.h"
#include "frontpanel/components/BT_LEDBar.h"

#include <QTimer>

class TPropScrollbox;

#include <algorithm>

enum TModus : int { Balken = 0, Punkt = 1 };
enum TOrientation : int { LBoben = 0, LBunten = 1, LBrechts = 2, LBlinks = 3 };

// The percentage of x in the range: Round((x - von) / |bis - von| x 100)
// (halves to even) held into 0..100. Not a number (an empty range at
// x = von included) gives 0; an infinite quotient gives 0 or 100.
int LevelPercent(Extended x, double von, double bis);

// The orientation runs along the vertical axis.
constexpr bool IsVerticalRun(int orientation)
{
    return orientation == LBoben || orientation == LBunten;
}

class TLevelBar : public TPanelElement, public ILevelBarElement {
public:
    explicit TLevelBar(QWidget* parent = nullptr);

    // Zone colours (zone 1 lowest) and the limits between them in percent.
    TColor ZoneColor1 = RGB(128, 255, 0);
    TColor ZoneColor2 = RGB(255, 255, 0);
    TColor ZoneColor3 = RGB(255, 128, 0);
    TColor ZoneColor4 = RGB(255, 0, 0);
    int Limit1 = 40, Limit2 = 60, Limit3 = 80;
    // The values at 0 % and 100 %.
    double Von = 0;
    double Bis = 100;

    // ILevelBarElement
    Extended Wert() const override { return m_wert; }
    // Stores the value and writes its percentage to SetLEDProzent.
    void SetWert(Extended value) override;
    int LEDAttack() const override { return m_attack; }
    void SetLEDAttack(int milliseconds) override;
    int LEDDecay() const override { return m_decay; }
    void SetLEDDecay(int milliseconds) override;

    int LEDProzent() const { return m_percent; }
    // The level algorithm of the bar, p held into 0..100.
    virtual void SetLEDProzent(int p) = 0;
    int LEDModus() const { return m_modus; }
    // Stores the mode and writes the level again.
    void SetLEDModus(int modus);
    int LEDOrientation() const { return m_orientation; }
    virtual void SetLEDOrientation(int orientation) { m_orientation = orientation; }

    // One tick of the rise and of the fall timer.
    virtual void AttackTick() = 0;
    virtual void DecayTick() = 0;
    bool AttackTimerRunning() const { return m_attackTimer.isActive(); }
    bool DecayTimerRunning() const { return m_decayTimer.isActive(); }

    // The dialog of both bars; the LED bar adds its own rows.
    int EditProperties() override;

protected:
    // Shows the level it stands at again (after a change of how it is
    // shown: the level itself may not move, so nothing else redraws it).
    virtual void ShowAgain() { update(); }
    // The percentage without the level algorithm (the subclass runs it).
    void StorePercent(int p) { m_percent = std::clamp(p, 0, 100); }
    void StoreModus(int modus) { m_modus = modus; }
    int HelpContextOfDialog = 0;
    // The LED bar's rows after "Abfallzeit", and what it applies of them
    // before the size is swapped and after the orientation.
    virtual void AddOwnRows(TPropScrollbox& rows) {}
    virtual void ApplyOwnRowsBeforeSwap() {}
    virtual void ApplyOwnRowsAfterOrientation() {}

    // The zone colours (2, 3, 4, 1) and the three limits as both streams
    // hold them; ReadZones reads them into a copy that TakeZones applies
    // once the whole element has been read.
    struct TZones {
        TColor Colours[4];  // zones 2, 3, 4, 1
        int Limits[3];
    };
    void WriteZones(StreamWriter& w) const;
    static TZones ReadZones(StreamReader& r);
    void TakeZones(const TZones& zones);
    // Raw fields of the streams.
    static void WriteRawDouble(StreamWriter& w, double value);
    static double ReadRawDouble(StreamReader& r);
    // A raw byte that must lie in 0..max, else StreamError(BadValue).
    static int ReadRawChoice(StreamReader& r, int max, const QString& what);

private:
    Extended m_wert = 0;
    QTimer m_attackTimer;
    QTimer m_decayTimer;
    int m_percent = 0;
    int m_modus = Balken;
    int m_orientation = LBoben;
    int m_attack = 0;
    int m_decay = 0;
};
