#pragma once
// TBauteil: the root class of every object that lies on a board (components,
// wire segments, text labels).
//
// Coordinates are integers in board units. Painting happens on a QPainter
// whose world transform the board has set to map board units to device
// pixels (254 board units to round(Zoom x 16) pixels); hit tests take a point
// in device pixels and that same mapping.
//
// Every concrete class names itself for the board stream with QX_CLASS and is
// created by that name through the class registry (core/ClassRegistry.h).

#include "core/Geometry.h"

#include <QPoint>
#include <QString>
#include <QTransform>

#include <memory>
#include <optional>

class IniFile;
class QPainter;
class StreamReader;
class StreamWriter;
class TBauteilPin;
class TPlatine;

// Declares the class's name for the board stream and the class registry.
// Put it first in the class body; like Q_OBJECT it leaves the access private.
#define QX_CLASS(Name)                                                       \
public:                                                                      \
    static QString StaticClassName() { return QStringLiteral(#Name); }       \
    QString ClassName() const override { return StaticClassName(); }         \
                                                                             \
private:

class TBauteil {
public:
    TBauteil();
    virtual ~TBauteil();
    TBauteil(const TBauteil&) = delete;
    TBauteil& operator=(const TBauteil&) = delete;

    static QString StaticClassName() { return QStringLiteral("TBauteil"); }
    // The name under which the board stream stores the object.
    virtual QString ClassName() const { return StaticClassName(); }

    // ---- virtual operations

    // Draw in board units; nothing in the base.
    virtual void Paint(QPainter& painter);
    // The board that lists the object keeps count of its selection.
    virtual void SetSelected(bool selected);
    virtual bool GetSelected() const { return m_selected; }
    // Whether the point (device pixels) hits the object; false in the base.
    virtual bool HitTest(QPoint pixel, const QTransform& boardToDevice) const;
    // The connection point of a pin within reach of the board point (stub
    // wires only); none in the base.
    virtual std::optional<QPoint> HitWireEnd(QPoint boardPoint) const;
    // The pin whose inversion spot lies under the board point; none in the base.
    virtual TBauteilPin* HitInvertMark(QPoint boardPoint);
    virtual void MoveBy(int dx, int dy);
    // Everything the object draws, in board units; empty in the base.
    virtual TRect GetBounds() const;
    // The position can be written so that reading takes it back (the
    // reader refuses positions beyond what a field holds); true in the base,
    // which stores no position.
    virtual bool PositionStorable() const;
    // The base writes and reads the data version.
    virtual void WriteToStream(StreamWriter& writer);
    // fileVersion: the format byte of the stream header (41 for files written
    // now) or 255 for an in-memory settings copy, which passes every test.
    virtual void ReadFromStream(StreamReader& reader, int fileVersion);
    // Every 50 ms during a run when WantsClockTick is set.
    virtual void ClockTick();
    // The object's dialog; the modal result (1 OK). Only called when HasDialog.
    virtual int EditProperties();
    // The hover text; empty in the base.
    virtual QString GetHint() const;
    // Run-time state in the section the class forms from the board name
    // ("MAIN", "MAIN_MCR1"); nothing in the base.
    virtual void SaveState(IniFile& ini, const QString& boardName);
    virtual void LoadState(IniFile& ini, const QString& boardName);

    // Gives another object of the same class this object's settings, when the
    // user applies one object's settings to every selected object. The base
    // writes the object's data into a memory stream and reads it into the
    // target at version 255; the target keeps its position. A class whose
    // data holds more than its settings (a macro's inner circuit) overrides
    // this and copies only what is meant to be shared.
    virtual void CopySettingsTo(TBauteil& target);

    // ---- fields

    int X = 0;
    int Y = 0;
    // Set by the board when it adds or reads the object.
    TPlatine* Owner = nullptr;
    // Written first into the object's data; a class with data of its own
    // sets its current version in its constructor.
    int DataVersion = 0;
    // The unit by which pins are spaced.
    int PinPitch = 20;
    // The board calls ClockTick every 50 ms during a run.
    bool WantsClockTick = false;
    // The object has a properties dialog (EditProperties).
    bool HasDialog = false;
    // Live display switches, set by the board.
    bool ShowPinLevels = false;
    bool ShowStates = false;
    // Redraw mark of the live display.
    bool LevelsDirty = false;
    // Only while the board paints a black-and-white printout.
    bool BlackWhite = false;
    int HelpContext = 0;

private:
    friend class TPlatine;
    bool m_selected = false;
    // The board whose list holds the object; none before it is appended and
    // after it was taken out.
    TPlatine* m_listedOn = nullptr;
};

// The file version of the in-memory copy that applies one object's settings
// to others; it passes every version test of the readers.
inline constexpr int kSettingsCopyVersion = 255;

// A board rectangle in device pixels under a mapping: each corner mapped and
// rounded, the result normalised.
TRect MapToDevice(const TRect& r, const QTransform& boardToDevice);
