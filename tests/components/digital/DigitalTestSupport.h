#pragma once
// Helpers of the digital component tests.

#include "core/Globals.h"
#include "core/Iobt.h"
#include "core/PropertyDialog.h"
#include "core/Stream.h"

#include <cstdint>
#include <functional>
#include <vector>

// Edits the dialog's rows as a user would and answers with a fixed result;
// remembers the caption and the row captions it was shown.
class ScriptedPresenter final : public PropertyDialogPresenter {
public:
    std::function<void(TDefault_Dlg&)> edit;
    int result = mrOk;
    QString caption;
    QStringList rows;
    int help = 0;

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

// The word on `bits` outputs listed highest bit first from `first` on.
inline std::uint32_t outputWord(const TIOBauteil& c, int first, int bits)
{
    std::uint32_t word = 0;
    for (int k = 0; k < bits; ++k)
        if (c.Output(first + bits - 1 - k).Value >= kThreshold)
            word |= std::uint32_t(1) << k;
    return word;
}

// Two components clocked from one pin and stepped in a given list order, as
// the board steps them when the clock net is written before both; the
// caller wires the rest. Starts both.
class ClockedPair {
public:
    ClockedPair(TIOBauteil& a, TIOBauteil& b, bool aFirst, int clockInput)
        : m_list(aFirst ? std::vector<TIOBauteil*>{&a, &b} : std::vector<TIOBauteil*>{&b, &a})
    {
        for (TIOBauteil* c : m_list) {
            c->Input(clockInput).Source = &m_clock;
            c->SimStart();
        }
    }
    // One clock period: high and a step of the list, low and another.
    void Period()
    {
        for (Extended level : {kHigh, kLow}) {
            m_clock.Value = level;
            for (TIOBauteil* c : m_list)
                c->Calculate();
        }
    }

private:
    TBauteilPin m_clock;
    std::vector<TIOBauteil*> m_list;
};
