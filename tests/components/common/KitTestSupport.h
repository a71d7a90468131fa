#pragma once
// Helpers of the component tests of every family: a scripted properties
// dialog, the language and the desktop's locale for a scope, stream data
// with chosen pin counts.

#include "core/DateTime.h"
#include "core/Globals.h"
#include "core/Iobt.h"
#include "core/NumberConventions.h"
#include "core/PropertyDlg.h"
#include "core/Stream.h"

#include <QPainter>

#include <cstdint>
#include <functional>
#include <vector>

// Edits the dialog's rows as a user would (TProp::Change raises the row's
// change event, as the window does) and answers with a fixed result;
// remembers the caption and the row captions it was shown, and the
// captions of the rows visible at each AutoSize of the open dialog.
class ScriptedPresenter final : public PropertyDialogPresenter {
public:
    std::function<void(TDefault_Dlg&)> edit;
    int result = mrOk;
    QString caption;
    QStringList rows;
    int help = 0;
    std::vector<QStringList> autoSized;

    void AutoSize(TDefault_Dlg& d) override
    {
        QStringList visible;
        for (const auto& r : d.PropScrollbox.Rows())
            if (r->Visible)
                visible << r->Caption;
        autoSized.push_back(visible);
    }

    ScriptedPresenter() { TDefault_Dlg::SetPresenter(this); }
    ~ScriptedPresenter() override { TDefault_Dlg::SetPresenter(nullptr); }
    int Present(TDefault_Dlg& d) override
    {
        caption = d.Caption;
        help = d.HelpContext;
        rows.clear();
        for (const auto& r : d.PropScrollbox.Rows())
            rows << r->Caption;
        if (edit)
            edit(d);
        return result;
    }
};

// Sets the language for a scope.
class ScopedLanguage {
public:
    explicit ScopedLanguage(std::uint8_t language) : m_saved(Language) { Language = language; }
    ~ScopedLanguage() { Language = m_saved; }

private:
    std::uint8_t m_saved;
};

// Stands a locale in for the desktop's (DesktopTimeText, DesktopDateText)
// for a scope.
class ScopedDesktopLocale {
public:
    explicit ScopedDesktopLocale(const QLocale& locale) { SetDesktopLocale(locale); }
    ~ScopedDesktopLocale() { SetDesktopLocale(m_saved); }
    ScopedDesktopLocale(const ScopedDesktopLocale&) = delete;
    ScopedDesktopLocale& operator=(const ScopedDesktopLocale&) = delete;

private:
    QLocale m_saved = DesktopLocale();
};

// A German, an American and a French desktop, each with its short date of
// 17 December 2026 (the year in four digits).
struct DesktopDate {
    QLocale desktop;
    const char* date;
};
inline std::vector<DesktopDate> DesktopDatesOf17December2026()
{
    return {{QLocale(QLocale::German, QLocale::Germany), "17.12.2026"},
            {QLocale(QLocale::English, QLocale::UnitedStates), "12/17/2026"},
            {QLocale(QLocale::French, QLocale::France), "17/12/2026"}};
}

// A component's stream data with the given pin counts (file version 41): the
// first input inverted, name "x".
inline QByteArray withPinCounts(const TIOBauteil& c, int inputs, int outputs)
{
    ByteStream s;
    StreamWriter w(s);
    w.writeInteger(c.DataVersion);
    w.writeInteger(c.X);
    w.writeInteger(c.Y);
    w.writeInteger(inputs);
    w.writeInteger(outputs);
    w.writeBoolean(false);
    for (int i = 0; i < inputs + outputs; ++i)
        w.writeBoolean(i == 0);
    w.writeBoolean(false);
    w.writeString(QStringLiteral("x"));
    return s.data();
}

// Paints `c` plain, then selected, mirrored, with inverted inputs and with
// its live levels during a run: a symbol must draw in every state.
inline void PaintInEveryState(TIOBauteil& c, QPainter& p)
{
    c.Paint(p);
    c.SetSelected(true);
    c.SetMirrored(true);
    for (TBauteilPin& pin : c.Inputs())
        pin.Inverted = true;
    c.ShowPinLevels = c.ShowStates = true;
    SimulationRunning = true;
    c.Paint(p);
    SimulationRunning = false;
}
