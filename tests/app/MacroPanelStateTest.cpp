// Two macros of one name, each with a knob on its own panel: the shipped
// "Macro with a panel" example saved, closed and opened again keeps each
// knob's own value in the state file, and each macro's panel carries the
// macro's name.

#include "app/examples/Examples.h"
#include "app/Families.h"
#include "core/FrontPanelSeam.h"
#include "core/Globals.h"
#include "core/IniFile.h"
#include "core/Makro.h"
#include "core/Schaltung.h"
#include "frontpanel/elements/adjustors/FP_Poti.h"
#include "frontpanel/window/Frontplatte.h"
#include "tests/support/TestSupport.h"
#include "workbench/Project.h"

#include <QFile>

#include <gtest/gtest.h>

#include <vector>

namespace {

class MacroPanelState : public ::testing::Test {
protected:
    MacroPanelState()
    {
        RegisterProgramClasses();
        ::Language = 1;
        project.SetPanel(&panel);
        SetFrontPanelWindow(&panel);
    }
    ~MacroPanelState() override
    {
        ::Language = 0;
        SetFrontPanelWindow(nullptr);
        project.SetPanel(nullptr);
    }

    // The macros of the root board, in list order.
    std::vector<TMakro*> macros()
    {
        std::vector<TMakro*> found;
        for (const auto& object : project.RootBoard()->Objects())
            if (auto* m = dynamic_cast<TMakro*>(object.get()))
                found.push_back(m);
        return found;
    }
    // The knob on a macro's inner board.
    static TPoti& knob(TMakro& macro)
    {
        for (const auto& object : macro.InnerBoard()->Objects())
            if (auto* c = dynamic_cast<TIOBauteil*>(object.get()))
                if (auto* poti = dynamic_cast<TPoti*>(c->FPElement()))
                    return *poti;
        throw std::runtime_error("no knob");
    }

    RecordingMessages messages;
    TempExeFolder exe;
    TFrontplatte panel;
    TProject project;
};

TEST_F(MacroPanelState, TwoMacrosOfOneNameKeepTheirOwnKnobValues)
{
    const QString shipped = QStringLiteral(QX_EXAMPLES_DIR "/") + QLatin1String(kExampleFolders[1]) +
                            QStringLiteral("/Macro with a panel.prj");
    const QString copy = exe.file(QStringLiteral("Macro with a panel.prj"));
    ASSERT_TRUE(QFile::copy(shipped, copy));
    ASSERT_TRUE(project.Load(copy)) << messages.texts().join(QLatin1Char('\n')).toStdString();
    ASSERT_EQ(macros().size(), 2u);
    for (TMakro* m : macros()) {
        ASSERT_EQ(m->MacroName(), QStringLiteral("CHANNEL"));
        // The design is named at load, not only when the macro is renamed.
        EXPECT_EQ(m->PanelDesign->ElementName(), QStringLiteral("Makro: CHANNEL"));
    }
    panel.ShowDesign(macros()[0]->PanelDesign);
    EXPECT_EQ(panel.windowTitle(), QStringLiteral("MAKRO: CHANNEL"));
    panel.ShowDesign(project.RootDesign());

    knob(*macros()[0]).SetWert(12);
    knob(*macros()[1]).SetWert(88);
    panel.Options().AutoSave = true;
    project.SaveComponentStates(copy);
    ASSERT_TRUE(project.Save(copy));
    {
        // One section per macro: two macros of one name are told apart by
        // their numbers.
        const IniFile state(TProject::StateFileName(copy));
        for (int i : {0, 1}) {
            const QString section = QStringLiteral("MainModul.Macro with a panel.Makro %1: CHANNEL.").arg(i + 1) +
                                    knob(*macros()[size_t(i)]).ElementName();
            EXPECT_TRUE(state.sectionExists(section)) << section.toStdString();
        }
    }

    project.New();
    ASSERT_TRUE(project.Load(copy)) << messages.texts().join(QLatin1Char('\n')).toStdString();
    ASSERT_EQ(macros().size(), 2u);
    knob(*macros()[0]).SetWert(50);
    knob(*macros()[1]).SetWert(50);
    IniFile state(TProject::StateFileName(copy));
    panel.LoadDefaultSettings(state);
    EXPECT_DOUBLE_EQ(knob(*macros()[0]).Wert(), 12);
    EXPECT_DOUBLE_EQ(knob(*macros()[1]).Wert(), 88);
    EXPECT_TRUE(messages.entries().empty()) << messages.texts().join(QLatin1Char('\n')).toStdString();
}

TEST_F(MacroPanelState, ANewOrRenamedMacroNamesItsPanel)
{
    TMakro macro;
    TDesign& design = macro.EnsurePanelDesign(nullptr);
    macro.SetMacroName(QStringLiteral("FILTER"));
    EXPECT_EQ(design.ElementName(), QStringLiteral("Makro: FILTER"));
    // The macro's name holds 10 characters, the design's 17.
    macro.SetMacroName(QStringLiteral("TIEFPASS12345"));
    EXPECT_EQ(design.ElementName(), QStringLiteral("Makro: TIEFPASS12"));
}

} // namespace
