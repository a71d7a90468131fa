#pragma once
// Colours as the files store them: 32-bit values with red in the low byte,
// then green, then blue. Values with the top bit set name system colours
// (button face, info background ...), resolved through the palette.

#include <QColor>
#include <QString>

#include <cstdint>

using TColor = std::uint32_t;

constexpr TColor RGB(int r, int g, int b)
{
    return TColor(r & 0xFF) | (TColor(g & 0xFF) << 8) | (TColor(b & 0xFF) << 16);
}
constexpr int GetRValue(TColor c) { return int(c & 0xFF); }
constexpr int GetGValue(TColor c) { return int((c >> 8) & 0xFF); }
constexpr int GetBValue(TColor c) { return int((c >> 16) & 0xFF); }

inline constexpr TColor clBlack = RGB(0, 0, 0);
inline constexpr TColor clMaroon = RGB(128, 0, 0);
inline constexpr TColor clGreen = RGB(0, 128, 0);
inline constexpr TColor clOlive = RGB(128, 128, 0);
inline constexpr TColor clNavy = RGB(0, 0, 128);
inline constexpr TColor clPurple = RGB(128, 0, 128);
inline constexpr TColor clTeal = RGB(0, 128, 128);
inline constexpr TColor clGray = RGB(128, 128, 128);
inline constexpr TColor clSilver = RGB(192, 192, 192);
inline constexpr TColor clRed = RGB(255, 0, 0);
inline constexpr TColor clLime = RGB(0, 255, 0);
inline constexpr TColor clYellow = RGB(255, 255, 0);
inline constexpr TColor clBlue = RGB(0, 0, 255);
inline constexpr TColor clFuchsia = RGB(255, 0, 255);
inline constexpr TColor clAqua = RGB(0, 255, 255);
inline constexpr TColor clWhite = RGB(255, 255, 255);

// System colours (top bit set, low byte the system colour index).
inline constexpr TColor clScrollBar = 0x80000000u;
inline constexpr TColor clBackground = 0x80000001u;
inline constexpr TColor clWindow = 0x80000005u;
inline constexpr TColor clWindowText = 0x80000008u;
inline constexpr TColor clBtnFace = 0x8000000Fu;
inline constexpr TColor clBtnShadow = 0x80000010u;
inline constexpr TColor clGrayText = 0x80000011u;
inline constexpr TColor clBtnText = 0x80000012u;
inline constexpr TColor clBtnHighlight = 0x80000014u;
inline constexpr TColor clInfoText = 0x80000017u;
inline constexpr TColor clInfoBk = 0x80000018u;

// The colour to paint with; system colours map to fixed values of the
// classic Windows scheme, so drawings look the same on every desktop.
QColor toQColor(TColor c);
TColor fromQColor(const QColor& c);

// Each of red, green and blue multiplied by factor, rounded (halves to even)
// and capped at 255; the top byte is dropped.
TColor ScaleColor(TColor c, double factor);

// A font as components and panel elements keep it. Height is in the drawing's
// units (board units on a board); Size is the point size the font dialogs
// edit. Style bits: 1 bold, 2 italic, 4 underline, 8 strike-out.
struct TFont {
    enum Style : std::uint8_t { Bold = 1, Italic = 2, Underline = 4, StrikeOut = 8 };

    QString Name = QStringLiteral("Arial");
    int Height = -11;
    int Size = 8;
    std::uint8_t Style = 0;
    TColor Color = clBlack;

    friend bool operator==(const TFont&, const TFont&) = default;
};

// The point size a stored font height stands for on a 96 dpi screen (a
// negative height is the character height in pixels), at least 1.
int FontSizeOfHeight(int height);
