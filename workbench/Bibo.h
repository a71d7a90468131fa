#pragma once
// TBibo: the library strip. It shows one sample of every component of a
// library file (.bib), one under the other, each with its type name, a help
// box "?" and, for hardware components, an information box "i". A mouse
// press on a sample writes a copy of it into a one-object stream and hands
// that to the main window (OnComponentChosen), which pastes it onto the
// board shown like the clipboard; a macro sample is handed over by its file
// instead (OnMacroChosen). A click leaves it hanging at the mouse until a
// click on the board places it; a drag drops it where the button comes up.
//
// Samples are laid out in strip units: the board's mapping at the fixed
// scale 5 (254 units to 80 pixels). Layout, hit tests and the hand-over are
// plain computations, so tests call them without showing the widget.
//
// A library file is the project header and a board object list written in
// library mode (components without element flag and element data); the
// reader stops after the list and ignores whatever follows.

#include "core/Schaltung.h"
#include "core/Stream.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class TIOBauteil;
class TMakro;

class TBibo : public QWidget {
    Q_OBJECT
public:
    static constexpr double kScale = 5.0;
    // The first sample's top in strip units (0 in text-only mode).
    static constexpr int kTopMargin = 20;
    // What one sample takes in text-only mode.
    static constexpr int kTextOnlyStep = 99;

    explicit TBibo(QWidget* parent = nullptr);
    ~TBibo() override;

    // ---- library files

    // Clears the strip, then reads the file. False with a message in the
    // user's language when the file cannot be opened or read; the samples
    // read before a damaged object stay. Unless busy, the strip's height
    // follows the layout and it repaints.
    bool LoadBiboFile(const QString& fileName, QString* error = nullptr);
    // Reads a library stream: the header, then the object list in library
    // mode (core/ReadContext.h; every object must be a component); then
    // LayoutItems. A stream of one byte or less leaves the strip empty.
    // Raises StreamError on a damaged stream.
    void ReadObjects(ByteStream& stream);
    // Frees every sample.
    void Clear();
    const QString& FileName() const { return m_fileName; }
    // The format version byte of the header read last.
    int LibraryVersion = kCurrentFileVersion;

    // ---- samples

    int SampleCount() const { return int(m_samples.size()); }
    TIOBauteil& Sample(int i) const { return *m_samples[size_t(i)]; }
    // The macro file a macro sample stands for (set by the macro library).
    void SetSampleFile(int i, const QString& file);
    QString SampleFile(int i) const;
    QString SampleFile(const TIOBauteil* sample) const;

    // ---- layout (strip units)

    // Resets the cursor, places every sample, sets the strip height.
    void LayoutItems();
    // Places one sample at the layout cursor and advances it.
    void PlaceItem(TIOBauteil& sample);
    // One entry per sample: the strip y at which its area ends.
    const std::vector<int>& Boundaries() const { return m_boundaries; }
    int LayoutCursor() const { return m_cursor; }
    // The pixel width in strip units.
    int StripWidth() const { return m_stripWidth; }
    bool TextOnly() const { return m_textOnly; }
    // Lays out again and repaints.
    void SetTextOnly(bool on);
    // While busy the strip does not paint, and loading a file leaves its
    // height alone.
    bool Busy = false;

    // Strip units and pixels at the fixed scale.
    static int ToDevice(int units);
    static int ToLogical(int pixels);
    // The painter maps strip units to the strip's pixels.
    static void SetMapping(QPainter& painter);

    // ---- hit tests (pixel points)

    // Index of the sample under the point, -1 for none.
    int ItemAt(QPoint pixel) const;
    // Index of the sample whose help box (or information box) holds the
    // point, -1 for none.
    int HelpBoxHit(QPoint pixel) const;
    int InfoBoxHit(QPoint pixel) const;

    // ---- hand-over

    // A mouse press at the pixel (any button; the widget hands a left press
    // over when the button is released): the help box opens the
    // sample's help, the information box of a hardware sample its
    // manufacturer information; anywhere else on a sample the one-object
    // stream is filled and, for the left button, the sample handed over.
    void MouseDown(Qt::MouseButton button, QPoint pixel);
    // The one-object stream of the sample pressed last (valid while the
    // chosen events run).
    ByteStream& HandOverStream() { return m_handOver; }
    // While the chosen events run for a sample dragged out of the strip:
    // the screen point where the button came up, where the sample is
    // dropped. None for a click, after which the sample hangs at the mouse.
    std::optional<QPoint> DropPoint() const { return m_dropPoint; }
    // The macro sample pressed last, until the library menu takes it.
    TMakro* ChosenMacro = nullptr;

    // ---- events

    std::function<void(TBibo&)> OnComponentChosen;
    std::function<void(TBibo&)> OnMacroChosen;
    // A press on the information box of a hardware sample.
    std::function<void(TBibo&, TIOBauteil&)> OnManufacturerInfo;

    // Paints the strip in strip units (what paintEvent draws).
    void PaintStrip(QPainter& painter);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void resetCursor() { m_cursor = m_textOnly ? 0 : kTopMargin; }
    void updateHeight();
    void fillHandOver(TIOBauteil& sample);

    // Macro samples read their inner boards through it; declared before
    // the samples, which refer to it until they go.
    TPlatine m_holder;
    std::vector<std::unique_ptr<TIOBauteil>> m_samples;
    std::vector<QString> m_sampleFiles;
    std::vector<int> m_boundaries;
    ByteStream m_handOver;
    QString m_fileName;
    std::optional<QPoint> m_leftPress;
    std::optional<QPoint> m_dropPoint;
    int m_cursor = kTopMargin;
    int m_stripWidth = 0;
    bool m_textOnly = false;
};

// "The file ... cannot be opened", with the cause (`error`, the error
// number the failed opening left), in the user's language.
QString CannotOpenText(const QString& fileName, int error);

