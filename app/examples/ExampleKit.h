#pragma once
// ExampleBuilder: what an example project is built with. An example first
// places its components, wires and macros (AddMacro, core/Makro.h) on the
// builder's board, as a user would from the library; Bind() then takes that
// circuit into the project through the board stream, the way a library
// sample is placed, so every component gets its panel element in the design
// it belongs to (the root design, a macro's own design). After Bind() the
// example lays out the elements and the panel window and the builder saves
// the project.
//
// Texts that an example shows are given in German, English and French;
// Text() picks the one of the folder being written.

#include "core/Iobt.h"
#include "core/PanelRecord.h"
#include "core/Schaltung.h"

#include <QPoint>
#include <QString>

#include <memory>

class TDesign;
class TFrontplatte;
class TProject;

enum class ExampleLanguage { German = 0, English = 1, French = 2 };

class ExampleBuilder {
public:
    // A new project in the language (the program's Language is set to it
    // for as long as the builder lives), with the real front panel window.
    explicit ExampleBuilder(ExampleLanguage language);
    ~ExampleBuilder();
    ExampleBuilder(const ExampleBuilder&) = delete;
    ExampleBuilder& operator=(const ExampleBuilder&) = delete;

    ExampleLanguage Language() const { return m_language; }
    QString Text(const char* german, const char* english, const char* french) const;

    // ------------------------------------------------- before Bind()

    // The board the circuit is drawn on.
    TPlatine& Board() { return *m_draft; }

    // ------------------------------------------------- Bind()

    // Takes the drawn circuit into the project: every component gets its
    // element with its defaults and SetUpElement.
    void Bind();

    // The project's copy of an object placed on the draft board (or on a
    // macro's inner board there).
    template <class T>
    T& Twin(T& drafted) const
    {
        return dynamic_cast<T&>(twinOf(drafted));
    }
    // The panel element of a drafted component's copy.
    template <class E>
    E& Element(TIOBauteil& drafted) const
    {
        TFP_Element* element = Twin(drafted).FPElement();
        return dynamic_cast<E&>(*element);
    }

    // ------------------------------------------------- after Bind()

    TProject& Project() { return *m_project; }
    TFrontplatte& Panel() { return *m_panel; }
    // The panel window's record (title, bounds, pages, options), applied to
    // the window when the project is saved; the window opens at
    // kPanelWindowPlace. Keep it inside a screen of 1024 x 768 from there:
    // the workbench moves a window that reaches beyond the screen, and the
    // window would no longer be the shipped one.
    TPanelWindowRecord Record;

    // Writes the project; false after a reported failure.
    bool Save(const QString& fileName);

private:
    TBauteil& twinOf(const TBauteil& drafted) const;

    ExampleLanguage m_language;
    std::uint8_t m_previousLanguage;
    std::unique_ptr<TFrontplatte> m_panel;
    std::unique_ptr<TProject> m_project;
    std::unique_ptr<TDesign> m_draftDesign;
    std::unique_ptr<TPlatine> m_draft;
    bool m_bound = false;
};

// --------------------------------------------------------------- drawing

// A component of class T with its top-left corner at (x, y), pins laid out.
template <class T>
T& Place(TPlatine& board, int x, int y)
{
    auto c = std::make_unique<T>();
    c->X = x;
    c->Y = y;
    c->LayoutPins();
    return board.Insert(std::move(c));
}

inline QPoint At(const TBauteilPin& pin) { return {pin.X, pin.Y}; }

// A wire from a to b, with its vertical run at the column x.
void Wire(TPlatine& board, QPoint a, QPoint b, int x);
// A pin to a pin, the vertical run at the column x.
void Wire(TPlatine& board, const TBauteilPin& from, const TBauteilPin& to, int x);
// A remark on the board.
void Remark(TPlatine& board, int x, int y, const QString& text);
