#pragma once
// The hex display: one digit 0..F, scaled to the element's height.

#include "frontpanel/elements/base/FP_Element.h"
#include "frontpanel/components/DisplayElements.h"

class THexDisplay final : public TPanelElement, public IHexElement {
    Q_OBJECT
    QX_CLASS(THexDisplay)

public:
    explicit THexDisplay(QWidget* parent = nullptr);

    // IHexElement
    int Stand() const override { return m_stand; }
    void SetStand(int value) override;
    QChar ShownChar() const override { return m_shownChar; }

    TColor ZeichenFarbe() const { return m_zeichenFarbe; }
    void SetZeichenFarbe(TColor colour);
    // The character of a value: 0..9, A..F; none for other values.
    static QChar CharOf(int value);

    void WriteToStream(StreamWriter& writer) override;
    void ReadFromStream(StreamReader& reader, int fileVersion) override;
    int EditProperties() override;
    bool GetBisteHSkalierbar() const override { return true; }
    bool GetBisteVSkalierbar() const override { return true; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_stand = 0;
    TColor m_zeichenFarbe = RGB(0, 255, 0);
    QChar m_shownChar = QLatin1Char('0');
};
