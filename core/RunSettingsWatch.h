#pragma once
// Configuring during a run. A settings window opened while a circuit runs
// (the configuration list, the hardware connections) leaves the run and its
// components alone: whatever they record or hold goes on. When the window
// closes, each component whose stored settings it changed (the component's
// own data, its panel element's record, its hardware connections) is set up
// again, SimStop then SimStart, with the run's context and the resources its
// components share as they are, so that the change takes effect; these
// calls resume the run (TIOBauteil::SimResuming), so a recording goes on
// in the file or buffer it filled. A
// component the window did not change is not touched, an untouched OK
// included.

#include <QByteArray>

#include <vector>

class TIOBauteil;
class TPlatine;
class TRunContext;

class TRunSettingsWatch {
public:
    // Takes the settings of every component of the run prepared on `root`
    // (its board and the macros' boards; a macro is watched through the
    // components of its board). Nothing when no run was prepared on it.
    explicit TRunSettingsWatch(TPlatine& root);

    // SimStop and SimStart of each watched component whose settings differ
    // from those taken, in run order; none when the run the settings were
    // taken from is over. The components set up again.
    std::vector<TIOBauteil*> RestartChanged();

    // What a component keeps of its settings, as the project stores them
    // (the hardware connections as a compiled program's settings file).
    static QByteArray SettingsOf(TIOBauteil& component);

private:
    struct Watched {
        TIOBauteil* Component;
        QByteArray Settings;
    };
    TPlatine& m_root;
    TRunContext* m_context = nullptr;
    std::vector<Watched> m_watched;
};
