#pragma once
// TText: a free text label on a board, one line in a chosen font, colour and
// size; no pins and no part in the simulation.
//
// Its data after the data version is a raw block of 94 bytes: font name
// (short string of 31), font height (16 bit), style bits, colour (32 bit),
// X and Y (16 bit each), text (short string of 50).

#include "core/Bauteil.h"
#include "core/Colors.h"

#include <functional>

inline constexpr int kMaxLabelTextLength = 50;
inline constexpr int kLabelBlockSize = 94;

class TText : public TBauteil {
    QX_CLASS(TText)

public:
    TText();

    // The label's font: text red while selected, with a red frame.
    // Recomputes Width and Height from the text.
    void Paint(QPainter& painter) override;
    bool HitTest(QPoint pixel, const QTransform& boardToDevice) const override;
    void MoveBy(int dx, int dy) override;
    TRect GetBounds() const override;
    // The position is stored in 16 bits.
    bool PositionStorable() const override;
    void WriteToStream(StreamWriter& writer) override;
    void ReadFromStream(StreamReader& reader, int fileVersion) override;
    // Text, font name and size, style and colour in the property dialog.
    int EditProperties() override;
    // "Text", then the text in double quotes on a line of its own.
    QString GetHint() const override;

    // Width and Height from the text in the label's font (as Paint does).
    void UpdateSize();

    const QString& Text() const { return m_text; }
    // Cut to 50 characters.
    void SetText(const QString& text) { m_text = text.left(kMaxLabelTextLength); }

    // Arial, size 20, no style, black.
    TFont Font;
    // Board units; the text's width + 30 and height, recomputed at every paint.
    int Width = 200;
    int Height = 200;
    // Raised after the dialog; the board repaints the label.
    std::function<void()> OnNeuZeichnen;

private:
    QString m_text = QStringLiteral("Text");
};
