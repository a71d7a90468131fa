// TForm1: what the boards report, the panel elements of panel-bound
// components, and the macros' inner boards shown as pages of the board area.

#include "workbench/Main.h"

#include "core/FrontPanelSeam.h"
#include "core/Globals.h"
#include "core/Iobt.h"
#include "core/Makro.h"
#include "core/Schaltung.h"
#include "core/Stream.h"
#include "core/ui/PlatineView.h"
#include "workbench/PanelWindow.h"

#include <QAction>
#include <QFileInfo>
#include <QTabBar>

#include <algorithm>

namespace {

// Sets a value for the lifetime of the scope.
template <class T>
class Scoped {
public:
    Scoped(T& target, T value) : m_target(target), m_saved(target) { m_target = value; }
    ~Scoped() { m_target = m_saved; }

private:
    T& m_target;
    T m_saved;
};

} // namespace

void TForm1::BoardChanged(TPlatine& board)
{
    // The view shows the board's own scroll position; nothing else keeps one.
    if (&board == m_currentBoard && BoardView)
        BoardView->GeometryChanged();
}

void TForm1::ComponentAdded(TPlatine& board, TIOBauteil& component, ByteStream&, StreamReader& reader, int version)
{
    if (!LibraryLoading) {
        if (!component.FPElementClass().isEmpty() && m_currentDesign) {
            TDesign& design = *m_currentDesign;
            const qint64 at = reader.stream().position();
            TFP_Element* element = nullptr;
            try {
                element = &design.AddElement(component.FPElementClass());
            } catch (const StreamError&) {
                // No such element here (the front panel is not part of
                // this build): a component without element data stays
                // without one; element data cannot be skipped.
                if (reader.readBoolean())
                    throw StreamError(StreamError::Kind::UnavailableClass, at, component.FPElementClass());
                element = nullptr;
            }
            if (element) {
                element->SetElementName(component.TypePrefix() + QString::number(component.Number()));
                element->SetOwnerDesign(&design);
                component.SetFPElement(element);
                if (const TPanelElementSetup& setup = PanelElementSetup())
                    setup(component, *element);
                if (reader.readBoolean())
                    design.ReadElement(element, reader, version);
                ShowMacroPanels(board);
                if (m_frontPanel)
                    m_frontPanel->CheckPages();
            }
        } else {
            const qint64 at = reader.stream().position();
            if (reader.readBoolean())
                throw StreamError(StreamError::Kind::BadValue, at,
                                  Lang3("Bedienelement ohne Frontplatte", "panel element without a front panel",
                                        "élément de façade sans façade"));
        }
    }
    if (component.IsMacroPin() && board.OwningMacro)
        board.OwningMacro->SyncPinsWithInnerBoard();
}

void TForm1::ComponentRemoved(TPlatine& board, TIOBauteil& component)
{
    if (auto* macro = dynamic_cast<TMakro*>(&component)) {
        if (TPlatine* inner = macro->InnerBoard()) {
            for (int i = int(m_boards.size()) - 1; i > 0; --i) {
                if (m_boards[size_t(i)] != inner)
                    continue;
                if (m_currentBoard == inner)
                    SwitchBoard(0);
                m_boards.erase(m_boards.begin() + i);
                const QSignalBlocker quiet(TabSet);
                TabSet->removeTab(i);
            }
        }
        if (macro->ParentDesign && macro->PanelDesign)
            macro->ParentDesign->DeleteElement(macro->PanelDesign);
    }
    if (component.IsMacroPin() && board.OwningMacro && board.RemovingMacroPin) {
        TMakro& macro = *board.OwningMacro;
        // The removed pin component is still on the board.
        const int count = std::max(0, board.CountMacroPins() - 1);
        macro.SetPinCount(count);
        for (int k = 1; k <= macro.PinCount(); ++k)
            macro.SetPinName(k, board.GetMacroPinLabel(k));
    }
    if (TFP_Element* element = component.FPElement()) {
        component.SetFPElement(nullptr);
        if (TDesign* owner = element->OwnerDesign())
            owner->DeleteElement(element);
    }
}

void TForm1::WriteFPData(TPlatine&, TIOBauteil& component, ByteStream&, StreamWriter& writer)
{
    TFP_Element* element = component.FPElement();
    if (TDesign* owner = element ? element->OwnerDesign() : nullptr)
        owner->WriteElement(element, writer);
}

void TForm1::MacroAdded(TMakro& macro, ByteStream& stream, StreamReader& reader, TPlatine& board)
{
    const int version = stream.isFileStream() ? board.ReadVersion() : kCurrentFileVersion;
    LoadMacroIntoBoard(&macro, stream, QString(), version, board, reader);
}

TMakro* TForm1::LoadMacroIntoBoard(TMakro* macro, ByteStream& stream, const QString& fileName, int version,
                                   TPlatine& target, StreamReader& reader)
{
    std::unique_ptr<TMakro> created;
    if (!macro) {
        created = std::make_unique<TMakro>();
        macro = created.get();
        if (!fileName.isEmpty())
            macro->SetMacroName(QFileInfo(fileName).completeBaseName());
    }
    TDesign& design = macro->EnsurePanelDesign(&target);
    macro->OnRename = [this](TMakro& m) { MacroRenamed(m); };
    macro->OnShowBoard = [this](TMakro& m) { ShowMacroBoard(m); };
    {
        // The inner components' elements land in the macro's design.
        Scoped<TDesign*> current(m_currentDesign, &design);
        macro->LoadInner(stream, reader, target, version);
    }
    const TRect bounds = design.GetElementsBounds();
    QRect place = design.ElementBounds();
    place.setSize(QSize(bounds.Width() + 12, bounds.Height() + 12));
    design.SetElementBounds(place);
    design.RestoreZOrder();
    if (TPlatine* inner = macro->InnerBoard())
        inner->SetView(nullptr);
    if (created)
        target.InsertObject(std::move(created));
    if (design.ElementCount() == 0)
        design.SetisVisible(false);
    return macro;
}

void TForm1::ShowMacroPanels(TPlatine& board)
{
    for (TPlatine* b = &board; b && b->OwningMacro; b = b->ParentBoard) {
        if (TDesign* design = b->OwningMacro->PanelDesign)
            design->SetisVisible(true);
    }
}

void TForm1::MacroRenamed(TMakro& macro)
{
    if (m_currentBoard)
        m_currentBoard->InvalidateObject(macro);
    for (size_t i = 1; i < m_boards.size(); ++i) {
        if (m_boards[i] == macro.InnerBoard())
            TabSet->setTabText(int(i), macro.MacroName());
    }
    if (macro.PanelDesign)
        macro.PanelDesign->SetElementName((QStringLiteral("Makro: ") + macro.MacroName()).left(17));
}

// ---------------------------------------------------------------- pages

void TForm1::ShowMacroBoard(TMakro& macro)
{
    TPlatine* inner = macro.InnerBoard();
    if (!inner)
        return;
    const auto it = std::find(m_boards.begin(), m_boards.end(), inner);
    if (it != m_boards.end()) {
        TabSet->setCurrentIndex(int(it - m_boards.begin()));
        return;
    }
    inner->SelectAll(false);
    inner->SetMode(m_currentBoard ? m_currentBoard->Mode() : TBoardMode::Select);
    m_boards.push_back(inner);
    {
        const QSignalBlocker quiet(TabSet);
        TabSet->addTab(macro.MacroName());
    }
    SwitchBoard(int(m_boards.size()) - 1);
    inner->ZoomToFit(false);
}

void TForm1::SwitchBoard(int index)
{
    if (index < 0 || index >= int(m_boards.size()))
        return;
    m_pinUnderCursor = nullptr;
    HideHint();
    m_currentBoard = m_boards[size_t(index)];
    BoardView->SetBoard(m_currentBoard);
    m_currentDesign = m_currentBoard->OwningMacro && m_currentBoard->OwningMacro->PanelDesign
                          ? m_currentBoard->OwningMacro->PanelDesign
                          : RootDesign();
    if (m_frontPanel)
        m_frontPanel->ShowDesign(m_currentDesign);
    if (TabSet->currentIndex() != index) {
        const QSignalBlocker quiet(TabSet);
        TabSet->setCurrentIndex(index);
    }
    m_currentBoard->Repaint();
    UpdateTools();
}

void TForm1::TabSetChange(int index)
{
    SwitchBoard(index);
}

void TForm1::Makrofensterschliessen1Click()
{
    const int closing = TabSet->currentIndex();
    if (closing <= 0)
        return;
    const int next = closing + 1 < TabSet->count() ? closing + 1 : closing - 1;
    SwitchBoard(next);
    m_boards.erase(m_boards.begin() + closing);
    {
        const QSignalBlocker quiet(TabSet);
        TabSet->removeTab(closing);
    }
    SwitchBoard(TabSet->currentIndex());
}

void TForm1::closeMacroPages()
{
    if (m_boards.size() > 1)
        SwitchBoard(0);
    const QSignalBlocker quiet(TabSet);
    while (TabSet->count() > 1)
        TabSet->removeTab(TabSet->count() - 1);
    if (!m_boards.empty())
        m_boards.resize(1);
}
