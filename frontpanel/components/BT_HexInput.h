#pragma once
// The hex selector component: puts the digit its element shows (0 to 15) on
// "D3" .. "D0" and, as one hexadecimal character, on "$". It writes only
// when the digit changed since its last write.

#include "frontpanel/components/BT_Displays.h"

#include <QChar>

// What the hex selector component reads of its element.
class IHexInputElement {
public:
    virtual ~IHexInputElement() = default;
    // The digit selected, 0 .. 15.
    virtual int Stand() const = 0;
    // The character of that digit ("0" .. "9", "A" .. "F").
    virtual QChar ShownChar() const = 0;
};

class TBTHexInput final : public TBTDisplayBase {
    QX_CLASS(TBTHexInput)

public:
    TBTHexInput();

    void SetFPElement(TFP_Element* element) override;
    void Calculate() override;
    // "$" is named only when there are more than four outputs (older files
    // have four).
    void NameOutputs() override;
    // Four or five outputs as stored; anything else is put back to five.
    void ReadFromStream(StreamReader& reader, int fileVersion) override;
    // No inputs; four or five outputs.
    bool AllowsPinCounts(int inputs, int outputs) const override;
    void Paint(QPainter& painter) override;
    void DrawPinStates(QPainter& painter) override;
    QString GetTypeName() const override;

    // The digit written last (0 when made, so a first run at 0 writes
    // nothing).
    int LastStand() const { return m_lastStand; }

private:
    void drawFace(QPainter& painter) const;
    IHexInputElement* m_hex = nullptr;
    int m_lastStand = 0;
    QChar m_symbolChar = QLatin1Char('0');
};
