// The run context: resources shared by type and key for one run, freed at
// its end with the last made first, and the idle step it hands out.

#include "core/RunContext.h"

#include <gtest/gtest.h>

namespace {

// Notes its name in a shared log when it is freed.
struct Port {
    Port(QString name, QStringList& log) : Name(std::move(name)), Log(log) {}
    ~Port() { Log << Name; }
    QString Name;
    QStringList& Log;
};

struct Lists {
    int Count = 0;
};

TEST(RunContext, SharesOneResourcePerTypeAndKey)
{
    QStringList freed;
    int made = 0;
    TRunContext run;
    auto port = [&](const QString& name) {
        return run.Shared<Port>(name, [&] {
            ++made;
            return std::make_unique<Port>(name, freed);
        });
    };
    Port* com1 = port(QStringLiteral("COM1"));
    Port* com2 = port(QStringLiteral("COM2"));
    EXPECT_EQ(port(QStringLiteral("COM1")), com1);
    EXPECT_NE(com1, com2);
    EXPECT_EQ(made, 2);
    EXPECT_EQ(run.Find<Port>(QStringLiteral("COM2")), com2);
    EXPECT_EQ(run.Find<Port>(QStringLiteral("COM3")), nullptr);

    // Another type under the same key is another resource.
    auto* lists = run.Shared<Lists>(QStringLiteral("COM1"), [] { return std::make_unique<Lists>(); });
    ASSERT_NE(lists, nullptr);
    EXPECT_EQ(run.Find<Lists>(QStringLiteral("COM1")), lists);
    EXPECT_EQ(run.ResourceCount(), 3);

    // What cannot be had is asked for once per run.
    int tries = 0;
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(run.Shared<Port>(QStringLiteral("COM9"), [&] {
            ++tries;
            return std::unique_ptr<Port>();
        }),
                  nullptr);
    EXPECT_EQ(tries, 1);

    run.ReleaseResources();
    EXPECT_EQ(freed, (QStringList{QStringLiteral("COM2"), QStringLiteral("COM1")}));
    EXPECT_EQ(run.ResourceCount(), 0);
    EXPECT_EQ(run.Find<Port>(QStringLiteral("COM1")), nullptr);
}

TEST(RunContext, FreesWhatIsLeftWhenItEndsAndHandsOutItsIdleStep)
{
    QStringList freed;
    int steps = 0;
    {
        TRunContext run([&] { ++steps; });
        run.Shared<Port>(QStringLiteral("A"), [&] { return std::make_unique<Port>(QStringLiteral("A"), freed); });
        ASSERT_TRUE(run.IdleStep());
        run.IdleStep()();
    }
    EXPECT_EQ(steps, 1);
    EXPECT_EQ(freed, QStringList{QStringLiteral("A")});
    EXPECT_FALSE(TRunContext().IdleStep());
}

} // namespace
