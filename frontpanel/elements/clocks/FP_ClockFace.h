#pragma once
// What the clock elements share (stopwatch, alarm clock, week and day
// timers): a text colour, and the inside painted as a horizontal gradient
// from the background colour to a slightly darker one, the text drawn
// over it in Arial, clipped to the inside.

#include "frontpanel/elements/base/FP_Element.h"

#include <QFont>

class TPropScrollbox;

class TClockFaceElement : public TPanelElement {
    Q_OBJECT

public:
    explicit TClockFaceElement(QWidget* parent = nullptr);

    TColor TextColour = clBlack;

    // The inside of the frame: the client rectangle shrunk by the bevel
    // extent on each side.
    QRect InnerRect() const;

protected:
    // The frame, the gradient (unless transparent or following the panel),
    // then the painter clipped to the inside with a transparent text
    // background.
    void PaintFace(QPainter& p);
    // The face of two lines: PaintFace, then Arial of half the inside's
    // height less 4; the font height.
    int PaintTwoLineFace(QPainter& p);
    // The x of both lines' first text.
    int LineLeft() const { return BevelExtent() + height() / 6 + 2; }
    // Text with its top-left corner at (x, y), one line of a font height.
    void DrawLine(QPainter& p, int x, int y, int fontHeight, const QString& text) const;
    // Arial of a pixel height.
    static QFont FaceFont(int height);
    // Width, height, text colour and background as raw blocks after the
    // element part.
    void WriteFace(StreamWriter& writer);
    void ReadFace(StreamReader& reader, int fileVersion);
    // The generic dialog's closing rows: "Hotkeys" with a row per hotkey,
    // then "Optionen" with the hint and, in edit mode, the run-time check.
    void AddClosingRows(TPropScrollbox& rows, QString& hint, bool& runTime);
    // A colour row "Hintergrund" when the background neither follows the
    // panel nor is transparent.
    void AddBackgroundRow(TPropScrollbox& rows, TColor& colour);
    // Shows the generic dialog with the element's hint as caption; on OK
    // takes the hint and run-time flag and repaints. The modal result.
    int ShowElementDialog(int helpContext, QString& hint, bool& runTime);
};
