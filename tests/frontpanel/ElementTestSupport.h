#pragma once
// Elements for the tests of the element base and the panel: a plain one
// with a number of hotkeys that count their presses and releases and an
// aspect ratio to set, and ones with a value kept in state files; a counter
// of paint events.

#include "core/IniFile.h"
#include "frontpanel/elements/base/FP_Element.h"

#include <QEvent>
#include <QPainter>

// Counts the paint events of the widgets it is installed on.
class PaintCount : public QObject {
public:
    int Paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        Paints += event->type() == QEvent::Paint;
        return false;
    }
};

class TTestElement final : public TPanelElement {
    QX_CLASS(TTestElement)

public:
    explicit TTestElement(QWidget* parent = nullptr, int hotkeys = 0) : TPanelElement(parent)
    {
        for (int i = 0; i < hotkeys; ++i)
            AddHotkey();
    }
    double AspectRatio() const override { return Ratio; }
    int EditProperties() override
    {
        ++Edits;
        return 1;
    }

    double Ratio = 0;
    QString Label;  // drawn inside the frame, over the background
    int Edits = 0;
    int Downs = 0;
    int Ups = 0;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        PaintFrame(p);
        if (!Label.isEmpty())
            p.drawText(rect().adjusted(BevelExtent(), BevelExtent(), -BevelExtent(), -BevelExtent()),
                       Qt::AlignCenter, Label);
    }
    void HotkeyPressed(THotkey&) override { ++Downs; }
    void HotkeyReleased(THotkey&) override { ++Ups; }
};

// An element with one value kept in state files under its section.
class TStateElement : public TPanelElement {
    QX_CLASS(TStateElement)

public:
    int Value = 0;
    void SaveState(IniFile& ini, const QString& section) override
    {
        ini.writeInteger(section + QLatin1Char('.') + ElementName(), QStringLiteral("Value"), Value);
    }
    bool LoadState(IniFile& ini, const QString& section, bool checkOnly) override
    {
        const QString s = section + QLatin1Char('.') + ElementName();
        if (!ini.valueExists(s, QStringLiteral("Value")))
            return false;
        if (!checkOnly)
            Value = ini.readInteger(s, QStringLiteral("Value"), 0);
        return true;
    }
};

// The same value kept in settings files too (its default is 0), and one
// hotkey that counts its presses and releases.
class TValueElement final : public TStateElement {
    QX_CLASS(TValueElement)

public:
    TValueElement() { AddHotkey(); }
    int Downs = 0;
    int Ups = 0;
    void HotkeyPressed(THotkey&) override { ++Downs; }
    void HotkeyReleased(THotkey&) override { ++Ups; }
    void ResetToDefault() override { Value = 0; }
};

// Keeps the panel colour and the cascade of a test to itself.
class PanelGlobalsGuard {
public:
    PanelGlobalsGuard() : m_colour(PanelColour), m_left(CascadeLeft), m_top(CascadeTop) {}
    ~PanelGlobalsGuard()
    {
        PanelColour = m_colour;
        CascadeLeft = m_left;
        CascadeTop = m_top;
    }

private:
    TColor m_colour;
    int m_left, m_top;
};
