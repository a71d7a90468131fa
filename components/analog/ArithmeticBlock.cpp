/*
 * Sets up and paints what the arithmetic blocks have in common; a derived class supplies the
 * texts, sign and calculation.
 */
#include "components/analog/ArithmeticBlock.h"

ArithmeticBlock::ArithmeticBlock(const char* prefix, const analog::Texts& typeName, const char* sign,
                                 int helpContext)
    : m_typeName(typeName), m_sign(sign)
{
    SetInputRange(kMinInputs, kMaxInputs);
    // Names E0 to E15 are all supplied although the block starts with two inputs, so each
    // permitted count has its names.
    SetPins(analog::IndexedNames(QStringLiteral("E"), kMaxInputs), {QStringLiteral("A")});
    SetInputCount(kMinInputs);
    SetTypePrefix(QString::fromLatin1(prefix));
    HasDialog = true;
    HelpContext = helpContext;
}

void ArithmeticBlock::Paint(QPainter& painter)
{
    TGrundBT::Paint(painter);
    DrawGlyphText(painter, QString::fromLatin1(m_sign), 80, CentreX() - 20, CentreY() - 50, SymbolColor);
}
