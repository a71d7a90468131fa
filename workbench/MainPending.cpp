// TForm1: the calls into subsystems that come after the main window. Each
// one does what can be done without its subsystem and says clearly when
// the rest is not there yet; its subsystem replaces the body.

#include "workbench/Main.h"

#include "core/Globals.h"
#include "core/Messages.h"
#include "core/Schaltung.h"

#include <QDir>
#include <QToolButton>

void TForm1::reportUnavailable(const QString& what)
{
    showMessage(Lang3("%1 ist in dieser Version noch nicht verfügbar.", "%1 is not available in this version yet.",
                      "%1 n´est pas encore disponible dans cette version.")
                    .arg(what),
                Msg::Icon::Information);
}

// ---- project files

bool TForm1::LoadProject(const QString& fileName)
{
    reportUnavailable(Lang3("Das Öffnen von Projekten (\"%1\")", "Opening projects (\"%1\")",
                            "L´ouverture de projets (\"%1\")")
                          .arg(QDir::toNativeSeparators(fileName)));
    return false;
}

void TForm1::NewProject()
{
    // Nothing can be loaded yet, so the project is only its name.
    SetProjectCaption(QString());
}

void TForm1::Speichern1Click()
{
    reportUnavailable(Lang3("Das Speichern von Projekten", "Saving projects", "La sauvegarde de projets"));
}

bool TForm1::QuerySaveChanges()
{
    if (RunTimeMode || !RootBoard() || RootBoard()->ObjectCount() == 0)
        return true;
    const int answer = showMessage(Lang3("Möchten Sie die aktuelle Schaltung speichern?", "Save changes?",
                                         "Sauvegarder modifications ?"),
                                   Msg::Icon::Question, Msg::YesNoCancel, QStringLiteral("Quendrix"));
    if (answer == Msg::Cancel)
        return false;
    if (answer == Msg::Yes) {
        // Without project files the circuit cannot be saved: keep it.
        if (!IsCommandAvailable(Speichern1)) {
            Speichern1Click();
            return false;
        }
        Speichern1Click();
    }
    return true;
}

// ---- run control

void TForm1::StartSimulation()
{
    reportUnavailable(Lang3("Der Start der Simulation", "Starting a run", "Le démarrage de la simulation"));
}

void TForm1::SB_StopClick()
{
    // The stop sequence comes with the run control; until then no run is
    // ever in progress, so there is nothing to stop.
}

void TForm1::StartByKey()
{
    if (SimulationRunning || !SB_Start->isEnabled())
        return;
    SB_Start->setChecked(true);
    StartSimulation();
}

void TForm1::StopByKey()
{
    if (!SimulationRunning)
        return;
    SB_StopClick();
    SB_Stop->setChecked(true);
}
