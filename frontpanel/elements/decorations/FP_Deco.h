#pragma once
// The decorations: elements that belong to no component and only dress a
// panel. A tick scale, a text label, a bevel frame or line, a picture and a
// filled shape. The design creates them from its own menu, duplicates,
// deletes and stores them in its decorations block. Each writes its own
// fields after the element's; their dialogs are in FP_DecoDlg.cpp.

#include "frontpanel/elements/base/FP_Element.h"

#include <QImage>
#include <QLine>

#include <vector>

// A tick scale: n divisions, a long tick every `SKGrossSchritt` from tick
// `SKGrossStart` (ticks counted from 1), along the bottom ("oben": ticks
// point up), the top ("unten"), the left ("rechts") or the right ("links").
class TSkale final : public TPanelElement {
    QX_CLASS(TSkale)

public:
    enum TOrientierung : std::uint8_t { rechts = 0, links = 1, oben = 2, unten = 3 };

    explicit TSkale(QWidget* parent = nullptr);

    int SKTeile() const { return m_teile; }
    int SKGrossSchritt() const { return m_grossSchritt; }
    int SKGrossStart() const { return m_grossStart; }
    TOrientierung SKOrientierung() const { return m_orientierung; }
    // Each is kept within 1..100; each repaints.
    void SetSKTeile(int n);
    void SetSKGrossSchritt(int n);
    void SetSKGrossStart(int n);
    void SetSKOrientierung(TOrientierung o);
    TColor TickColor = clBlack;

    // The tick lines for a size, inside the bevel extent e: per tick the
    // long line (when it is one) and then the short one.
    static std::vector<QLine> TickLines(QSize size, int e, int teile, int schritt, int start, TOrientierung o);

    int EditProperties() override;
    void WriteToStream(StreamWriter& writer) override;
    void ReadFromStream(StreamReader& reader, int fileVersion) override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_teile = 20;
    int m_grossSchritt = 5;
    int m_grossStart = 1;
    TOrientierung m_orientierung = oben;
};

// A line of text (up to 60 characters) in the element's font, left, right
// or centre aligned, vertically centred.
class TBeschriftung final : public TPanelElement {
    QX_CLASS(TBeschriftung)

public:
    // The codes the stream stores.
    enum TAlignment : std::uint8_t { taLeftJustify = 0, taRightJustify = 1, taCenter = 2 };
    static constexpr int MaxText = 60;

    explicit TBeschriftung(QWidget* parent = nullptr);

    QString LabelText() const { return m_text; }
    // Cut to MaxText characters; repaints.
    void SetLabelText(const QString& text);
    TFont Font;
    TAlignment Alignment = taLeftJustify;

    // Where the text's box lies for the element's size and text size.
    QRect TextRect(QSize textSize) const;

    int EditProperties() override;
    void WriteToStream(StreamWriter& writer) override;
    void ReadFromStream(StreamReader& reader, int fileVersion) override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_text = QStringLiteral("Text");
};

// A bevel: a box, a double frame or one line on one side, lowered or raised.
class TRahmen final : public TPanelElement {
    QX_CLASS(TRahmen)

public:
    // The codes the stream stores.
    enum TBevelShape : std::uint8_t { bsBox = 0, bsFrame = 1, bsTopLine = 2, bsBottomLine = 3, bsLeftLine = 4,
                                      bsRightLine = 5 };
    enum TBevelStyle : std::uint8_t { bsLowered = 0, bsRaised = 1 };

    explicit TRahmen(QWidget* parent = nullptr);

    TBevelShape Shape = bsBox;
    TBevelStyle Style = bsLowered;

    int EditProperties() override;
    void WriteToStream(StreamWriter& writer) override;
    void ReadFromStream(StreamReader& reader, int fileVersion) override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// A picture stretched over the element, read from a BMP, GIF or JPEG file;
// without a readable file a crossed 40 x 40 placeholder.
class TLogo final : public TPanelElement {
    QX_CLASS(TLogo)

public:
    static constexpr int MaxFileName = 255;

    explicit TLogo(QWidget* parent = nullptr);

    QString PictureFile() const { return m_file; }
    // Resolves the name as a data file, stores the resolved name and loads
    // the picture from it; a missing or unreadable file gives the
    // placeholder, and the element takes the placeholder's size.
    void LoadPicture(const QString& fileName);
    const QImage& Picture() const { return m_picture; }
    bool ShowsPlaceholder() const { return m_placeholder; }
    // The element takes the picture's size plus its frame.
    void SizeOneToOne();
    static QImage Placeholder();

    QStringList DataFiles() const override;
    int EditProperties() override;
    void EditFrame() override;
    void WriteToStream(StreamWriter& writer) override;
    void ReadFromStream(StreamReader& reader, int fileVersion) override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_file;
    QImage m_picture;
    bool m_placeholder = true;
};

// A filled shape: rectangle, square, circle, ellipse, with or without
// rounded corners, with a pen and a fill colour.
class TFlaeche final : public TPanelElement {
    QX_CLASS(TFlaeche)

public:
    // The codes the stream stores.
    enum TShapeType : std::uint8_t { stRectangle = 0, stSquare = 1, stRoundRect = 2, stRoundSquare = 3,
                                     stEllipse = 4, stCircle = 5 };
    static constexpr int MaxPenWidth = 20;

    explicit TFlaeche(QWidget* parent = nullptr);

    TShapeType Shape = stRectangle;
    TColor PenColor = clBlack;
    int PenWidth = 1;
    TColor BrushColor = clWhite;

    // The outline of the shape in an area of that size (pen centre line).
    QRect ShapeRect(QSize area) const;

    int EditProperties() override;
    void WriteToStream(StreamWriter& writer) override;
    void ReadFromStream(StreamReader& reader, int fileVersion) override;

protected:
    void paintEvent(QPaintEvent* event) override;
};
