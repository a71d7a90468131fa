#pragma once
// TCommandTable: every command of the main window, once.
//
// An entry holds the command's handler, the widgets that issue it (a menu
// item, a popup item, a tool button: each runs the same handler) and its
// rules over the current state: when it may be used, and where the widgets
// show a check mark or hide themselves. Update() makes every widget follow
// its entry; the main window calls it when a menu opens, before a shortcut
// is matched and whenever the board shown changes.
//
// A widget belongs to at most one entry. A widget of no entry stays
// disabled: a command no part of the program serves is simply absent. A
// subsystem adds its own entries (and may remove them again) through
// TMainWindowHost::Commands() (workbench/MainWindowHost.h), with rules over
// whatever state it needs.
//
// While a run goes on the table is locked: only the commands marked
// DuringRun stay usable through their widgets.

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QMenu;

// Commands the main window runs by name: the front panel's run-mode tool
// bar configures the application or the hardware while a run goes on. The
// part that serves one adds its entry under this id.
inline const QString kConfigurationCommand = QStringLiteral("configuration");
inline const QString kHardwareCommand = QStringLiteral("hardware");
// Commands the main window shows controls for but leaves to a subsystem
// (TMainWindowHost::Controls): kHardwareCommand (menu "&Hardware..." and its
// tool button), the supported hardware and the Internet forum (help menu),
// and the component popup's "more information" on a hardware component.
inline const QString kSupportedHardwareCommand = QStringLiteral("supportedHardware");
inline const QString kForumCommand = QStringLiteral("forum");
inline const QString kComponentInfoCommand = QStringLiteral("componentInfo");

struct TCommand {
    // A name unique in the table ("delete", "save", ...).
    QString Id = {};
    // What the command does; none: the entry only makes its widgets follow
    // its rules (a separator shown with the items it separates).
    std::function<void()> Handler = {};
    // QAction or QAbstractButton; each runs the handler when triggered or clicked.
    std::vector<QObject*> Widgets = {};
    // When the command may be used; none: always.
    std::function<bool()> Enabled = {};
    // The widgets' check mark; none: the widgets keep their own.
    std::function<bool()> Checked = {};
    // Whether the widgets are shown; none: the widgets keep their own.
    std::function<bool()> Visible = {};
    // Usable while a run locks editing (help, showing the front panel).
    bool DuringRun = false;
};

class TCommandTable : public QObject {
    Q_OBJECT
public:
    explicit TCommandTable(QObject* parent = nullptr);
    ~TCommandTable() override;

    // Takes the command and connects its widgets to its handler, then lets
    // them follow its rules. False (nothing added) when the id is taken or
    // a widget already belongs to another entry.
    bool Add(TCommand command);
    // The command leaves the table; its widgets are disconnected and
    // disabled. False when there was no such command.
    bool Remove(const QString& id);

    bool Contains(const QString& id) const;
    // The widget issues a command of the table.
    bool Serves(const QObject* widget) const;
    // The id of the command the widget issues, empty when none.
    QString CommandOf(const QObject* widget) const;
    // The command is present, its rule holds and no run locks it.
    bool IsEnabled(const QString& id) const;

    // Runs the command's handler when the command is present and its rule
    // holds now (whatever the lock); true when it ran.
    bool Trigger(const QString& id);

    // Every widget follows its entry's rules.
    void Update();
    // Editing locked for a run: every command but those marked DuringRun
    // is disabled. Takes effect at once.
    void SetLocked(bool locked);
    bool Locked() const { return m_locked; }

    // The menu's opening updates the table.
    void UpdateOn(QMenu* menu);

private:
    struct Entry;
    Entry* find(const QString& id);
    const Entry* find(const QString& id) const;
    bool ruleHolds(const Entry& e) const;
    void apply(const Entry& e);

    std::vector<std::unique_ptr<Entry>> m_entries;
    bool m_locked = false;
};
