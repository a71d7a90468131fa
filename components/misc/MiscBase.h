#pragma once
// What every miscellaneous component shares: the string components, the
// system information string and the later members of the family (files,
// recorders, plug-ins, messages, sound) build on this file, and through it
// on the component kit (components/common/ComponentKit.h).
//
// Conventions of the miscellaneous family
// ---------------------------------------
// - Class: derived from MiscComponent (a TGrundBT), created by class name,
//   registered in MiscComponents.cpp, which also holds the family's library
//   samples. Constructor, in this order: SetPins (SetInputRange first for a
//   variable input count), the type prefix, HasDialog, the defaults of its
//   own settings. The help context is set by the base.
// - Body label: the common symbol, then the label text (Arial, 38 units,
//   regular, no background) in black, red while selected, centred
//   horizontally on the body, its top 24 units above the body's centre.
// - Dialogs: caption the component's name unless the class says otherwise,
//   the class's own rows, then the standard rows ("Optionen", "Name", "Zur
//   Laufzeit einstellbar": only outside a run and a compiled program);
//   EditProperties returns the modal result; Cancel changes nothing.
// - State: keys in StateSection(boardName) ("MAIN.$BUF3"); LoadState reads
//   every key with its default (empty text) and writes the outputs.
// - Texts: pins whose name begins with "$" carry a QString. Where a member
//   counts character codes, a character's code is its byte in code page
//   1252 (CharCode), a character outside the code page counting as "?".
//   Numbers on text inputs arrive as NumberToText gives them (decimal
//   comma), through GetInputString.
// - Stream: the TIOBauteil part, then the member's own fields; members with
//   a variable pin count write nothing for it (ImposePinCounts puts the
//   counts read back into the class's range).

#include "components/common/ComponentKit.h"

#include <QChar>
#include <QString>
#include <QStringList>

namespace misc {

using kit::ClampCount;
using kit::Texts;

// The help context of the string components.
inline constexpr int kStringHelpContext = 35010;

// The code page 1252 byte of a character; 63 ("?") when the code page has
// no such character.
unsigned char CharCode(QChar c);
// The character of a code page 1252 byte.
QChar CodeChar(unsigned char code);
// Code page 1252 upper case: the upper-case form of c when the code page
// has it, else c itself.
QChar FoldCase(QChar c);

// Names of a stem followed by the numbers first .. first + count - 1
// ("$1", "$2" ...).
QStringList NumberedNames(const QString& stem, int first, int count);

} // namespace misc

class MiscComponent : public KitComponent {
public:
    void Paint(QPainter& painter) override;
    QString GetTypeName() const override { return m_typeName.Get(); }
    const char* BodyLabel() const { return m_label; }

protected:
    MiscComponent(const misc::Texts& typeName, const char* label);

private:
    misc::Texts m_typeName;
    const char* m_label;
};
