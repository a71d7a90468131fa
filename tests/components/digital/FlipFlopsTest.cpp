// The six flip-flops: starting state, logic, edges, write on change and the
// state kept across runs.

#include "components/digital/Bt_JKFF.h"
#include "components/digital/Bt_dfff.h"
#include "components/digital/Bt_dffz.h"
#include "components/digital/Bt_rsff.h"
#include "components/digital/Bt_rsfff.h"
#include "components/digital/Bt_rsffz.h"
#include "tests/components/digital/DigitalTestSupport.h"
#include "tests/support/ComponentBench.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Q is output 1, /Q output 0.
bool q(const ComponentBench& b)
{
    return b.OutputHigh(1);
}

void expectQ(ComponentBench& b, bool want)
{
    EXPECT_EQ(b.OutputHigh(1), want);
    EXPECT_EQ(b.OutputHigh(0), !want) << "/Q is the negation of Q";
}

TEST(FlipFlops, EachClassStartsWithItsOwnQ)
{
    struct Case {
        std::unique_ptr<FlipFlopBase> ff;
        bool q;
    };
    Case cases[] = {
        {std::make_unique<TBTRSFF>(), false}, {std::make_unique<TBTRSFFZ>(), true},
        {std::make_unique<TBTRSFFF>(), true}, {std::make_unique<TBTJKFF>(), true},
        {std::make_unique<TBTDFFZ>(), true},  {std::make_unique<TBTDFFF>(), false},
    };
    for (Case& c : cases) {
        ComponentBench bench(*c.ff);
        // Clocks held low, data and controls at rest: only the start counts.
        for (int i = 0; i < c.ff->InputCount(); ++i)
            if (c.ff->Input(i).Name().contains(QLatin1Char('C')))
                bench.SetInputBool(i, false);
        bench.Start();
        EXPECT_EQ(c.ff->Q(), c.q) << c.ff->ClassName().toStdString();
        expectQ(bench, c.q);
        EXPECT_EQ(c.ff->Output(0).Name(), QStringLiteral("/Q"));
        EXPECT_EQ(c.ff->Output(1).Name(), QStringLiteral("Q"));
    }
}

TEST(FlipFlops, PlainAndClockedRsAndTheDLatch)
{
    TBTRSFF rs;
    ComponentBench b(rs);
    b.Start();
    b.Step();
    expectQ(b, false);  // both open read high: R wins
    b.SetInputBool(1, false);
    b.Step();
    expectQ(b, true);  // S alone
    b.SetInputBool(0, false);
    b.Step();
    expectQ(b, true);  // hold
    b.SetInputBool(1, true);
    b.Step();
    expectQ(b, false);

    TBTRSFFZ rsc;  // 1S, C1, 1R
    ComponentBench c(rsc);
    c.SetInputBool(1, true);
    c.Start();
    c.Step();
    expectQ(c, true);  // both high: unchanged from the start
    c.SetInputBool(0, false);
    c.Step();
    expectQ(c, false);  // 1R alone
    c.SetInputBool(1, false);
    c.SetInputBool(0, true);
    c.SetInputBool(2, false);
    c.Step();
    expectQ(c, false);  // clock low: held

    TBTDFFZ d;  // 1D, C1
    ComponentBench l(d);
    l.SetInputBool(0, false);
    l.SetInputBool(1, true);
    l.Start();
    l.Step();
    expectQ(l, false);  // transparent
    l.SetInputBool(0, true);
    l.Step();
    expectQ(l, true);
    l.SetInputBool(1, false);
    l.SetInputBool(0, false);
    l.Step();
    expectQ(l, true);  // frozen
}

// /S, 1J, |C1, 1K, /R
TEST(FlipFlops, JkTogglesOnTheFallingEdge)
{
    TBTJKFF jk;
    ComponentBench b(jk);
    b.SetInputBool(2, false);
    b.Start();
    b.Step();
    expectQ(b, true);
    for (int period = 0; period < 4; ++period) {
        const bool before = q(b);
        b.SetInputBool(2, true);
        b.Step();
        EXPECT_EQ(q(b), before) << "nothing at the rising edge";
        b.SetInputBool(2, false);
        b.Step();
        EXPECT_EQ(q(b), !before) << "toggle at the falling edge";
        b.Step();
        EXPECT_EQ(q(b), !before) << "once per period";
    }

    // J high and K low latched at the rising edge set Q at the falling edge,
    // even when J went low in between.
    b.SetInputBool(0, false);  // /S low: Q = 1 at once
    b.Step();
    b.SetInputBool(4, false);  // both low: /R wins
    b.Step();
    expectQ(b, false);
    b.SetInputBool(0, true);
    b.SetInputBool(4, true);
    b.Step();
    expectQ(b, false);  // released: stays low until a falling edge
    b.SetInputBool(1, true);
    b.SetInputBool(3, false);
    b.SetInputBool(2, true);
    b.Step();
    b.SetInputBool(1, false);
    b.Step();
    b.SetInputBool(2, false);
    b.Step();
    expectQ(b, true);
    EXPECT_FALSE(jk.JLatch() && jk.KLatch());
}

// /S, 1D, |C1, /R
TEST(FlipFlops, MasterSlaveDTakesAtTheRiseAndShowsAtTheFall)
{
    TBTDFFF d;
    ComponentBench b(d);
    b.SetInputBool(2, false);
    b.Start();
    b.SetInputBool(1, true);
    b.SetInputBool(2, true);
    b.Step();
    expectQ(b, false);
    EXPECT_TRUE(d.Master());
    b.SetInputBool(1, false);  // changes between the edges are not seen
    b.Step();
    b.SetInputBool(2, false);
    b.Step();
    expectQ(b, true);
}

// /S, 1S, |C1, 1R, /R
TEST(FlipFlops, MasterSlaveRsSetsTheMasterToo)
{
    TBTRSFFF rs;
    ComponentBench b(rs);
    b.SetInputBool(2, true);
    b.SetInputBool(1, false);
    b.SetInputBool(3, true);
    b.Start();
    b.Step();
    b.SetInputBool(4, false);  // /R: Q and master cleared
    b.Step();
    expectQ(b, false);
    b.SetInputBool(4, true);
    b.SetInputBool(0, false);  // /S: Q and master set
    b.Step();
    expectQ(b, true);
    b.SetInputBool(0, true);
    b.SetInputBool(2, false);  // falling edge after /S released: Q stays high
    b.Step();
    expectQ(b, true);
    EXPECT_TRUE(rs.Master());
    // 1S and 1R both high at the rising edge: 1R wins.
    b.SetInputBool(1, true);
    b.SetInputBool(2, true);
    b.Step();
    b.SetInputBool(2, false);
    b.Step();
    expectQ(b, false);
}

TEST(FlipFlops, MasterSlaveTypesWriteOnlyOnChangeTheOthersEveryStep)
{
    TBTJKFF jk;
    TBTRSFF rs;
    ComponentBench bj(jk), br(rs);
    bj.SetInputBool(2, false);
    bj.Start();
    br.Start();
    bj.Step();
    br.Step();
    jk.Output(1).Value = 1.0L;
    rs.Output(1).Value = 1.0L;
    bj.Step();
    br.Step();
    EXPECT_EQ(bj.Output(1), 1.0L) << "unchanged Q: no write";
    EXPECT_EQ(br.Output(1), 0.0L) << "written every step";
}

TEST(FlipFlops, JkStateIsSavedAtStopAndResumedAtTheNextStart)
{
    TBTJKFF jk;
    jk.SetNumber(1);
    ComponentBench b(jk);
    b.SetInputBool(2, false);
    b.SetInputBool(1, true);
    b.SetInputBool(3, false);
    b.Start();
    b.Step();
    b.SetInputBool(0, false);  // reset Q ... by /R
    b.SetInputBool(4, false);
    b.Step();
    b.SetInputBool(0, true);
    b.SetInputBool(4, true);
    b.SetInputBool(2, true);  // latch J = 1, K = 0
    b.Step();
    expectQ(b, false);

    // The run loop saves the states, then stops the components.
    b.SaveState();
    b.Stop();
    IniFile& ini = b.Ini();
    EXPECT_TRUE(ini.sectionExists(QStringLiteral("MAIN.JK1")));
    EXPECT_EQ(ini.readSection(QStringLiteral("MAIN.JK1")),
              (QStringList{QStringLiteral("Q"), QStringLiteral("J1internal"), QStringLiteral("K1internal")}));
    EXPECT_FALSE(ini.readBool(QStringLiteral("MAIN.JK1"), QStringLiteral("Q"), true));
    EXPECT_TRUE(ini.readBool(QStringLiteral("MAIN.JK1"), QStringLiteral("J1internal"), false));
    expectQ(b, true);  // the stop repeats the start

    // Restart: start first, then the states are loaded; the loader writes Q.
    b.Start();
    b.LoadState();
    expectQ(b, false);
    EXPECT_TRUE(jk.JLatch());
    // The latched J acts at the next falling edge (the clock level survived).
    b.SetInputBool(2, false);
    b.Step();
    expectQ(b, true);
}

TEST(FlipFlops, MissingKeysReadTheirDefaults)
{
    struct Case {
        std::unique_ptr<FlipFlopBase> ff;
        bool q;
        bool writesOutputs;
    };
    Case cases[] = {
        {std::make_unique<TBTRSFF>(), false, false}, {std::make_unique<TBTRSFFZ>(), true, false},
        {std::make_unique<TBTRSFFF>(), true, true},  {std::make_unique<TBTJKFF>(), true, true},
        {std::make_unique<TBTDFFZ>(), true, false},  {std::make_unique<TBTDFFF>(), false, true},
    };
    for (Case& c : cases) {
        ComponentBench b(*c.ff);
        c.ff->Output(1).Value = 2.0L;
        b.LoadState();  // empty INI
        EXPECT_EQ(c.ff->Q(), c.q) << c.ff->ClassName().toStdString();
        EXPECT_EQ(c.ff->Output(1).Value != 2.0L, c.writesOutputs) << c.ff->ClassName().toStdString();
    }
}

TEST(FlipFlops, PrefixesFollowTheLanguageAtCreation)
{
    struct Case {
        std::uint8_t language;
        const char *rsz, *rsf, *dz, *df;
    } cases[] = {{0, "RSZ", "RSF", "DZ", "DF"}, {1, "RSC", "RS-MS", "DL", "D-MS"}, {2, "RSC", "RS-MS", "LT", "D-MS"}};
    for (const Case& c : cases) {
        ScopedLanguage lang(c.language);
        EXPECT_EQ(TBTRSFFZ().TypePrefix(), QLatin1String(c.rsz));
        EXPECT_EQ(TBTRSFFF().TypePrefix(), QLatin1String(c.rsf));
        EXPECT_EQ(TBTDFFZ().TypePrefix(), QLatin1String(c.dz));
        EXPECT_EQ(TBTDFFF().TypePrefix(), QLatin1String(c.df));
    }
    ScopedLanguage german(0);
    TBTJKFF jk;
    EXPECT_EQ(jk.GetName(), QStringLiteral("JK-FlipFlop (master-slave)"));
    EXPECT_EQ(jk.Input(2).Name(), QStringLiteral("|C1"));
}

} // namespace
