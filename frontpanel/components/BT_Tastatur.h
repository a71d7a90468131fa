#pragma once
// The keyboard component: puts the code of the last character typed into
// its keyboard field on "D7" .. "D0" and on "CLK" whether a key is held, so
// a circuit can read a keyboard character by character. A falling edge at
// "/CLR" clears the field's text (the code stays).

#include "frontpanel/components/BT_Displays.h"

#include <cstdint>

// What the keyboard component reads and does on its element.
class IKeyboardElement {
public:
    virtual ~IKeyboardElement() = default;
    // The code page 1252 byte of the character typed last.
    virtual std::uint8_t Tastencode() const = 0;
    // From a typed character until a key is released.
    virtual bool TasteGedrueckt() const = 0;
    // Empties the text typed.
    virtual void ClearText() = 0;
};

class TBTTastatur final : public TBTDisplayBase {
    QX_CLASS(TBTTastatur)

public:
    TBTTastatur();
    void SetFPElement(TFP_Element* element) override;
    void SimStart() override { m_lastClear = true; }
    void Calculate() override;
    void Paint(QPainter& painter) override;
    QString GetTypeName() const override;

private:
    IKeyboardElement* m_keyboard = nullptr;
    bool m_lastClear = true;
};
