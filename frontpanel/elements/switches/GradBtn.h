#pragma once
// Two building blocks of the switch element.
//
// TGradBtn: a button face that paints a colour gradient, a 3-D frame and a
// 3-D caption. The switch uses it as its "Schaltfläche" face and drives its
// pressed look with SetPressed; its dialog shows one as a preview.
//
// TBitmap and the rotations: a picture as bitmap files hold it (the image
// at its stored bit depth, with its palette), turned by quarter and half
// turns without changing depth or palette, and read and written as complete
// bitmap file images inside a project stream.

#include "core/Colors.h"

#include <QImage>
#include <QWidget>

class StreamReader;
class StreamWriter;

// Stores a value and repaints the widget when it differs.
template <typename T>
void AssignAndRepaint(QWidget& widget, T& field, T value)
{
    if (field == value)
        return;
    field = value;
    widget.update();
}

// Fields of panel element streams: a raw byte code up to `max`, a side of
// an element, a rim depth; a value outside raises StreamError(BadValue).
int ReadByteCode(StreamReader& reader, int max, const QString& what);
int ReadElementSide(StreamReader& reader);
int ReadRimDepth(StreamReader& reader);

enum TGradientStyle : std::uint8_t { gsHorizontal, gsVertical, gsElliptic, gsRectangle, gsVertCenter, gsHorizCenter };
enum TTextStyle : std::uint8_t { tsNormal, tsRaised, tsInset };
enum TShadeType : std::uint8_t { stLight, stHeavy };
enum TJustification : std::uint8_t { jLeft, jCenter, jRight };

class TGradBtn : public QWidget {
    Q_OBJECT

public:
    explicit TGradBtn(QWidget* parent = nullptr);

    TColor BeginColor() const { return m_begin; }
    TColor EndColor() const { return m_end; }
    TGradientStyle GradientStyle() const { return m_style; }
    TTextStyle TextStyle() const { return m_textStyle; }
    TShadeType TextShadeType() const { return m_shade; }
    TJustification Justification() const { return m_justification; }
    TColor BtnHiliteClr() const { return m_btnHilite; }
    TColor BtnShadowClr() const { return m_btnShadow; }
    TColor TxtHiliteClr() const { return m_txtHilite; }
    TColor TxtShadowClr() const { return m_txtShadow; }
    TColor DisabledColor() const { return m_disabled; }
    int BtnFrameSize() const { return m_frameSize; }
    const QString& Caption() const { return m_caption; }
    const TFont& Font() const { return m_font; }
    bool PressedLook() const { return m_pressedLook; }

    // Each stores the value and repaints when it differs.
    void SetBeginColor(TColor c);
    void SetEndColor(TColor c);
    void SetGradientStyle(TGradientStyle s);
    void SetTextStyle(TTextStyle s);
    void SetTextShadeType(TShadeType s);
    void SetJustification(TJustification j);
    void SetBtnHiliteClr(TColor c);
    void SetBtnShadowClr(TColor c);
    void SetTxtHiliteClr(TColor c);
    void SetTxtShadowClr(TColor c);
    void SetDisabledColor(TColor c);
    void SetCaption(const QString& caption);
    void SetFont(const TFont& font);
    // Taken only when it is at most width / 2 - 5 and height / 2 - 5;
    // returns whether it was taken.
    bool SetBtnFrameSize(int size);

    // A press swaps the gradient colours until the release.
    bool SwapColors = true;
    // A focus rectangle while focused.
    bool ShowFocus = false;
    // The face of a switch: its own press, release and click handling is
    // off; the switch drives the look with SetPressed.
    bool BisteKnopf = false;

    // The switch's state: on every change the gradient colours change
    // places (twice more with SwapColors), and the pressed look follows.
    void SetPressed(bool pressed);

    // The caption without accelerator marks: every "&" that is not followed
    // by another "&" is dropped (the last character is always kept).
    static QString StripAccelerators(const QString& caption);
    // The gradient colour of band i of n between two colours (the product
    // first, the division truncating).
    static QColor GradientColor(TColor begin, TColor end, int i, int n);

signals:
    // Presses and releases of any mouse button, whatever BisteKnopf says.
    void pressed(QMouseEvent* event);
    void released(QMouseEvent* event);
    void doubleClicked();
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void swapColors();
    void paintGradient(QPainter& p) const;
    void paintCaption(QPainter& p, int offset) const;

    TColor m_begin = clNavy;
    TColor m_end = clAqua;
    TGradientStyle m_style = gsVertCenter;
    TTextStyle m_textStyle = tsRaised;
    TShadeType m_shade = stLight;
    TJustification m_justification = jCenter;
    TColor m_btnHilite = clBtnHighlight;
    TColor m_btnShadow = clBtnShadow;
    TColor m_txtHilite = clBtnHighlight;
    TColor m_txtShadow = clBtnShadow;
    TColor m_disabled = clGrayText;
    int m_frameSize = 1;
    QString m_caption;
    TFont m_font;
    bool m_pressedLook = true;
    bool m_lastPressed = false;
    bool m_clickPending = false;
};

// ---------------------------------------------------------------- pictures

// A picture as a bitmap file holds it. BitsPerPixel is the depth it is
// written at (1, 4, 8, 24 or 32); an empty image is an empty picture.
struct TBitmap {
    QImage Image;
    int BitsPerPixel = 24;

    bool IsEmpty() const { return Image.isNull(); }
    int Width() const { return Image.width(); }
    int Height() const { return Image.height(); }
};

// A quarter turn counter-clockwise: the pixel at column x, row y (from the
// top) lands at column y, row W - 1 - x. Depth and palette stay.
void RotateBitmap90(TBitmap& bitmap);
// A half turn.
void RotateBitmap180(TBitmap& bitmap);
// A quarter turn clockwise (RotateBitmap90, then RotateBitmap180).
void RotateBitmap270(TBitmap& bitmap);
// Turns by quarter turns clockwise (0 to 3).
void RotateQuarters(TBitmap& bitmap, int quarters);

// The complete bitmap file image (file header, info header, palette, rows
// bottom-up) at the picture's own depth. An empty picture gives a valid
// image of 0 x 0 pixels that reads back as an empty picture.
QByteArray BitmapFileImage(const TBitmap& bitmap);
// The picture of a bitmap file image; an empty picture when it is none.
TBitmap BitmapFromFileImage(const QByteArray& bytes);
// A bitmap file image at the stream's position. Its own length is checked
// against the bytes left before anything is read; a damaged image raises
// StreamError.
TBitmap ReadBitmapFileImage(StreamReader& reader);
void WriteBitmapFileImage(StreamWriter& writer, const TBitmap& bitmap);
// A bitmap file; an empty picture and the reason when it cannot be read.
TBitmap LoadBitmapFile(const QString& path, QString* error);
