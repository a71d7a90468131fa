#pragma once
// A main window whose file dialogs the test answers, with the test
// components registered so that circuits of them can be saved and read.

#include "tests/workbench/WorkbenchFixture.h"

#include "workbench/Main.h"

#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class TIOBauteil;
class TPlatine;

class ProjectTest : public WorkbenchTest {
public:
    // A constant source wired to an AND gate, at a place of the board.
    static void buildCircuit(TPlatine& board, int x = 1000, int y = 1000);
    // A wire from the first output of `from` to input `input` of `to`.
    static void wire(TPlatine& board, TIOBauteil& from, TIOBauteil& to, int input);

protected:
    void SetUp() override;
    void TearDown() override;

    // A new main window for the program file in the test's folder (the
    // workbench, or by another name a compiled program); `beforeShow` sets
    // it up before it starts.
    std::unique_ptr<TForm1> startWith(const QStringList& args = {},
                                      const std::function<void(TForm1&)>& beforeShow = {},
                                      const QString& program = QStringLiteral("quendrix40"));
    TPlatine& root() const { return *form->RootBoard(); }

    std::unique_ptr<TForm1> form;
    // Answers of the file dialogs in turn (empty: cancelled), and the
    // dialogs asked for.
    QStringList fileAnswers;
    std::vector<TForm1::TFileDialogKind> asked;
};
