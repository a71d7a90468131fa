#include "core/BauteilPin.h"

#include "core/Helpers.h"

void TBauteilPin::SetName(const QString& name)
{
    m_name = name.left(kMaxPinNameLength);
    m_text = m_name.startsWith(QLatin1Char('$'));
}

void TBauteilPin::SetString(const QString& text)
{
    // Text outputs are written in every step, mostly with the text they
    // already hold, whose number is already the value (the empty text's is
    // the 0 a new pin starts with).
    if (text == StringValue)
        return;
    StringValue = text;
    Value = TextToNumber(text);
}
