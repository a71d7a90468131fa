// Components bound to front-panel elements, and the boards, panel designs,
// panel window and instrument windows that hold them, freed in every order
// with steps and painting between: no component or element reaches a freed
// partner (under AddressSanitizer any such access fails the test), and
// whatever is left is unbound.

#include "core/ClassRegistry.h"
#include "core/CoreClasses.h"
#include "core/ElementBinder.h"
#include "core/Globals.h"
#include "core/Makro.h"
#include "core/ProjectFile.h"
#include "core/Schaltung.h"
#include "core/Stream.h"
#include "frontpanel/FrontPanel.h"
#include "frontpanel/components/BT_LED.h"
#include "frontpanel/components/BT_Listen.h"
#include "frontpanel/components/BT_Schalter.h"
#include "frontpanel/components/BT_Zeiger.h"
#include "frontpanel/components/PanelComponents.h"
#include "frontpanel/design/Design.h"
#include "frontpanel/window/Frontplatte.h"
#include "recorders/FP_Analyser.h"
#include "recorders/FP_Scope.h"
#include "recorders/Recorders.h"
#include "recorders/components/BT_Analyser.h"
#include "recorders/components/BT_Graf.h"
#include "recorders/components/BT_Scope.h"
#include "recorders/components/BT_Tabelle.h"
#include "recorders/components/RecorderComponents.h"
#include "tests/core/EngineTestSupport.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

void registerClasses()
{
    static const bool done = [] {
        registerCoreClasses(BoardObjectClasses());
        registerPanelComponents(BoardObjectClasses());
        registerRecorderComponents(BoardObjectClasses());
        registerFrontPanel();
        registerRecorders();
        return true;
    }();
    (void)done;
}

// An LED, a meter, a switch, a push button, a selection list, a logic
// analyser, an oscilloscope, a Y(t) recorder and a table, and a macro with
// an LED and a meter on a panel design of its own nested in the root
// design; written by the program's writer without elements, so that
// reading it binds a new element to every component.
const QByteArray& projectBytes()
{
    static const QByteArray bytes = [] {
        std::unique_ptr<TDesign> design = CreateDesign();
        TPlatine board;
        board.SetPanelDesign(design.get());
        place<TBTLed>(board, 100, 100);
        place<TBTZeiger>(board, 300, 100);
        place<TBTSchalter>(board, 500, 100);
        place<TBTTaster>(board, 700, 100);
        place<TBTAuswahlliste>(board, 900, 100);
        place<TBT_Analyser>(board, 100, 400);
        place<TBT_Scope>(board, 300, 400);
        place<TBTGraf>(board, 500, 400);
        place<TBTTabelle>(board, 700, 400);
        auto macro = std::make_unique<TMakro>();
        macro->X = 900;
        macro->Y = 400;
        TPlatine& inner = macro->CreateInnerBoard(board);
        macro->EnsurePanelDesign(&board);
        place<TBTLed>(inner, 100, 100);
        place<TBTZeiger>(inner, 300, 100);
        macro->SyncPinsWithInnerBoard();
        macro->LayoutPins();
        board.Insert(std::move(macro));
        const TPanelWindowRecord record;
        return WriteProjectStream({board, *design, record});
    }();
    return bytes;
}

// Every component of the board and of its macros' boards.
std::vector<TIOBauteil*> componentsOf(const TPlatine& board)
{
    std::vector<TIOBauteil*> all;
    for (const auto& o : board.Objects()) {
        if (auto* c = dynamic_cast<TIOBauteil*>(o.get())) {
            all.push_back(c);
            if (const TPlatine* inner = c->InnerBoard(); inner && inner != &board) {
                const std::vector<TIOBauteil*> nested = componentsOf(*inner);
                all.insert(all.end(), nested.begin(), nested.end());
            }
        }
    }
    return all;
}

// The instrument windows of the analyser's and the oscilloscope's elements.
std::vector<QWidget*> instrumentWindows(const TPlatine& board)
{
    std::vector<QWidget*> windows;
    for (TIOBauteil* c : componentsOf(board)) {
        if (auto* a = dynamic_cast<TFP_Analyser*>(c->FPElement()); a && a->Window())
            windows.push_back(a->Window());
        if (auto* s = dynamic_cast<TFP_Scope*>(c->FPElement()); s && s->Window())
            windows.push_back(s->Window());
    }
    return windows;
}

// What a case does; the last three free the board, the design and the
// panel window.
enum class Step {
    // Every bound element is deleted from its design.
    DeleteElements,
    // The elements of the second page are deleted, then the empty page.
    DeletePage,
    // The instrument windows float on their own (no children of their
    // elements any more).
    FloatWindows,
    // The instrument windows are freed before their elements.
    FreeInstrumentWindows,
    // The panel window is closed by the user before it is freed.
    ClosePanel,
    FreeBoard,
    FreeDesign,
    FreePanel,
};

const char* stepName(Step s)
{
    switch (s) {
    case Step::DeleteElements: return "delete elements";
    case Step::DeletePage: return "delete page";
    case Step::FloatWindows: return "float windows";
    case Step::FreeInstrumentWindows: return "free instrument windows";
    case Step::ClosePanel: return "close panel";
    case Step::FreeBoard: return "free board";
    case Step::FreeDesign: return "free design";
    case Step::FreePanel: return "free panel";
    }
    return "";
}

// A read project shown in the panel window.
class Scene {
public:
    Scene()
    {
        registerClasses();
        TProjectContents contents = TProjectReader().Read(projectBytes());
        m_design = std::move(contents.Design);
        m_board = std::move(contents.Board);
        m_panel = std::make_unique<TFrontplatte>();
        m_panel->SetRootDesign(m_design.get());
        m_panel->AddPage(false);
        m_panel->ActivatePage(0);
        m_panel->show();
    }
    ~Scene() { SimulationRunning = false; }
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    void Do(Step step)
    {
        switch (step) {
        case Step::DeleteElements:
            if (m_board)
                for (TIOBauteil* c : componentsOf(*m_board))
                    if (TFP_Element* e = c->FPElement(); e && e->OwnerDesign())
                        e->OwnerDesign()->DeleteElement(e);
            break;
        case Step::DeletePage:
            deletePage();
            break;
        case Step::FloatWindows:
            if (m_board)
                for (QWidget* w : instrumentWindows(*m_board))
                    static_cast<TInstrumentWindow*>(w)->Float(QPoint(20, 20));
            break;
        case Step::FreeInstrumentWindows:
            if (m_board)
                for (QWidget* w : instrumentWindows(*m_board))
                    delete w;
            break;
        case Step::ClosePanel:
            if (m_panel)
                m_panel->close();
            break;
        case Step::FreeBoard:
            m_board.reset();
            break;
        case Step::FreeDesign:
            m_design.reset();
            break;
        case Step::FreePanel:
            m_panel.reset();
            break;
        }
        QApplication::processEvents();
    }

    // A short run of the board, its live display and symbols painted, the
    // panel and every design painted.
    void Exercise()
    {
        if (m_board) {
            m_board->PrepareSimulation();
            SimulationRunning = true;
            for (int i = 0; i < 3; ++i) {
                m_board->SimulationStep();
                m_board->ClockTickAll();
            }
            QImage symbols(400, 300, QImage::Format_RGB32);
            QPainter p(&symbols);
            for (TIOBauteil* c : componentsOf(*m_board)) {
                c->Paint(p);
                (void)c->GetHint();
            }
            p.end();
            m_board->StopAll();
            SimulationRunning = false;
        }
        if (auto* design = dynamic_cast<TPanelDesign*>(m_design.get()))
            (void)design->grab();
        if (m_panel)
            (void)m_panel->PanelImage();
    }

    // Every component's element is in a design that still lives, and
    // names the component as its own.
    void ExpectBindingsHold() const
    {
        if (!m_board)
            return;
        for (TIOBauteil* c : componentsOf(*m_board)) {
            TFP_Element* e = c->FPElement();
            if (!e)
                continue;
            ASSERT_TRUE(m_design) << c->TypePrefix().toStdString();
            EXPECT_EQ(TElementBinder::BoundComponent(e), c) << c->TypePrefix().toStdString();
        }
    }

    TPlatine* Board() const { return m_board.get(); }

private:
    void deletePage()
    {
        auto* root = dynamic_cast<TPanelDesign*>(m_design.get());
        if (!root || !m_board)
            return;
        std::vector<TFP_Element*> second;
        for (TIOBauteil* c : componentsOf(*m_board))
            if (TFP_Element* e = c->FPElement(); e && e->OwnerDesign() == root && root->IndexOfElement(e) % 2 == 1)
                second.push_back(e);
        for (TFP_Element* e : second)
            e->SetFrontplattenNR(1);
        if (m_panel)
            m_panel->ActivatePage(1);
        for (TFP_Element* e : second)
            root->DeleteElement(e);
        if (m_panel)
            m_panel->Lschen1Click();
    }

    std::unique_ptr<TDesign> m_design;
    std::unique_ptr<TPlatine> m_board;
    std::unique_ptr<TFrontplatte> m_panel;
};

TEST(ElementLifetime, AnyOrderOfFreeingLeavesNoPartnerBehind)
{
    RecordingMessages messages;
    const std::vector<std::vector<Step>> before = {
        {},
        {Step::DeleteElements},
        {Step::DeletePage},
        {Step::FloatWindows},
        {Step::FreeInstrumentWindows},
        {Step::ClosePanel},
        {Step::FloatWindows, Step::ClosePanel, Step::DeletePage},
    };
    std::vector<Step> owners = {Step::FreeBoard, Step::FreeDesign, Step::FreePanel};
    std::sort(owners.begin(), owners.end());
    do {
        for (const std::vector<Step>& first : before) {
            std::vector<Step> steps = first;
            steps.insert(steps.end(), owners.begin(), owners.end());
            std::string trace;
            for (Step s : steps)
                trace += std::string(stepName(s)) + "; ";
            SCOPED_TRACE(trace);
            Scene scene;
            ASSERT_TRUE(scene.Board());
            ASSERT_EQ(componentsOf(*scene.Board()).size(), 12u);
            scene.Exercise();
            for (Step s : steps) {
                scene.Do(s);
                scene.ExpectBindingsHold();
                scene.Exercise();
            }
        }
    } while (std::next_permutation(owners.begin(), owners.end()));
}

TEST(ElementLifetime, AFailedLoadFreesWhatItBound)
{
    registerClasses();
    const QByteArray& bytes = projectBytes();
    // Cut at places across the whole stream: inside components, inside
    // element data, inside the macro's inner board and its design.
    int cuts = 0, failed = 0;
    for (qsizetype cut = 40; cut < bytes.size(); cut += std::max<qsizetype>(1, bytes.size() / 97)) {
        ++cuts;
        try {
            TProjectReader().Read(bytes.left(cut));
        } catch (const StreamError&) {
            ++failed;
        }
    }
    EXPECT_GT(cuts, 50);
    EXPECT_EQ(failed, cuts);
}

TEST(ElementLifetime, ABoundElementHasOneComponent)
{
    registerClasses();
    TBTLed first, second;
    auto element = std::unique_ptr<TFP_Element>(PanelElementClasses().Create(QStringLiteral("TPLed")));
    ASSERT_TRUE(element);
    first.SetFPElement(element.get());
    EXPECT_EQ(TElementBinder::BoundComponent(element.get()), &first);
    // Bound to another, the element leaves the first.
    second.SetFPElement(element.get());
    EXPECT_EQ(first.FPElement(), nullptr);
    EXPECT_EQ(TElementBinder::BoundComponent(element.get()), &second);
    // Freed, it leaves its component.
    element.reset();
    EXPECT_EQ(second.FPElement(), nullptr);
    // A freed component leaves its element unbound.
    auto element2 = std::unique_ptr<TFP_Element>(PanelElementClasses().Create(QStringLiteral("TPLed")));
    {
        TBTLed third;
        third.SetFPElement(element2.get());
    }
    EXPECT_EQ(TElementBinder::BoundComponent(element2.get()), nullptr);
}

} // namespace
