/*
 * Builds one example project in a chosen language and saves it. The circuit is drawn on a draft
 * board; Bind carries it over to the project's root board by writing it to memory and reading it
 * back, and twinOf then finds the project's counterpart of a drafted object by its position. The
 * global Language is switched for as long as the builder lives.
 */
#include "app/examples/ExampleKit.h"

#include "core/ElementBinder.h"
#include "core/FrontPanelSeam.h"
#include "core/Globals.h"
#include "core/Makro.h"
#include "core/ReadContext.h"
#include "core/Stream.h"
#include "core/Text.h"
#include "frontpanel/window/Frontplatte.h"
#include "workbench/Project.h"

#include <stdexcept>
#include <vector>

// The old global language is kept before it is overwritten, so builders whose lives overlap must
// end in reverse order to restore it properly.
ExampleBuilder::ExampleBuilder(ExampleLanguage language)
    : m_language(language), m_previousLanguage(::Language)
{
    ::Language = std::uint8_t(language);
    m_panel = std::make_unique<TFrontplatte>();
    m_project = std::make_unique<TProject>();
    m_project->SetPanel(m_panel.get());
    m_project->New();
    Record = m_project->CurrentRecord();
    Record.Left = kPanelWindowPlace.x();
    Record.Top = kPanelWindowPlace.y();
    // The draft board has a design of its own, so macros drawn on it
    // nest their designs as they do in a project.
    m_draft = std::make_unique<TPlatine>();
    m_draftDesign = CreateDesign();
    m_draft->SetPanelDesign(m_draftDesign.get());
}

ExampleBuilder::~ExampleBuilder()
{
    // The draft goes while its design, still a member, is alive; the project lets go of the panel
    // before either of them is freed.
    m_draft.reset();
    m_project->SetPanel(nullptr);
    m_project.reset();
    m_panel.reset();
    ::Language = m_previousLanguage;
}

QString ExampleBuilder::Text(const char* german, const char* english, const char* french) const
{
    switch (m_language) {
    case ExampleLanguage::German:
        return QString::fromUtf8(german);
    case ExampleLanguage::English:
        return QString::fromUtf8(english);
    case ExampleLanguage::French:
        break;
    }
    // French stands after the switch so that every path returns a text.
    return QString::fromUtf8(french);
}

void ExampleBuilder::Bind()
{
    // Bind works once per builder; a second call would read the draft into the root board again.
    if (m_bound)
        throw std::logic_error("ExampleBuilder::Bind twice");
    m_bound = true;
    ByteStream out(false);
    StreamWriter writer(out);
    m_draft->WriteObjects(out, writer, false);

    TPlatine& root = *m_project->RootBoard();
    ByteStream in(out.data(), false);
    StreamReader reader(in);
    TReadContext context(kCurrentFileVersion);
    TDesignScope design(context, m_project->RootDesign());
    root.ReadObjects(in, reader, context);
    root.NormalizeAllWires();
    root.SelectAll(false);
}

// Returns the project's object at the same place as the drafted one. For an object at position 2
// inside a macro at position 5 of the draft, path becomes 2, 5; read backwards it leads to object
// 5 of the root board, then to object 2 of its inner board. This holds only while both boards keep
// the order they had at Bind.
TBauteil& ExampleBuilder::twinOf(const TBauteil& drafted) const
{
    if (!m_bound)
        throw std::logic_error("ExampleBuilder: the circuit is not bound yet");
    // The way from the draft board down to the object, as list positions.
    std::vector<int> path;
    const TBauteil* object = &drafted;
    for (TPlatine* board = drafted.Owner; board != m_draft.get(); board = board->ParentBoard) {
        if (!board || !board->OwningMacro)
            throw std::logic_error("ExampleBuilder: the object is not on the draft board");
        path.push_back(board->IndexOf(object));
        object = board->OwningMacro;
    }
    path.push_back(m_draft->IndexOf(object));

    TPlatine* board = m_project->RootBoard();
    TBauteil* twin = nullptr;
    for (auto step = path.rbegin(); step != path.rend(); ++step) {
        if (!board)
            throw std::logic_error("ExampleBuilder: the project differs from the draft");
        twin = board->Object(*step);
        auto* io = dynamic_cast<TIOBauteil*>(twin);
        // An object without an inner board is fine as the last step; if steps remain, the next
        // round throws.
        board = io ? io->InnerBoard() : nullptr;
    }
    return *twin;
}

bool ExampleBuilder::Save(const QString& fileName)
{
    // Applied last, so changes made to Record since construction reach the saved file.
    m_panel->ApplyProjectRecord(Record);
    return m_project->Save(fileName);
}

// --------------------------------------------------------------- drawing

void Wire(TPlatine& board, QPoint a, QPoint b, int x)
{
    // Runs level to column x, along it, then level to b, leaving out legs of no length. From
    // (10,20) to (50,60) with x = 30 the corners are (30,20) and (30,60); with x = 10 the first
    // leg drops out.
    if (a.x() != x)
        board.AddDrawnWire(a, QPoint(x, a.y()));
    if (a.y() != b.y())
        board.AddDrawnWire(QPoint(x, a.y()), QPoint(x, b.y()));
    if (b.x() != x)
        board.AddDrawnWire(QPoint(x, b.y()), b);
}

void Wire(TPlatine& board, const TBauteilPin& from, const TBauteilPin& to, int x)
{
    Wire(board, At(from), At(to), x);
}

void Remark(TPlatine& board, int x, int y, const QString& text)
{
    auto label = std::make_unique<TText>();
    label->X = x;
    label->Y = y;
    label->SetText(text);
    board.Insert(std::move(label));
}

