#include "core/BauteilPin.h"

#include "core/Helpers.h"

void TBauteilPin::SetName(const QString& name)
{
    m_name = name.left(kMaxPinNameLength);
    m_text = m_name.startsWith(QLatin1Char('$'));
}

void TBauteilPin::SetString(const QString& text)
{
    StringValue = text;
    Value = TextToNumber(text);
}
