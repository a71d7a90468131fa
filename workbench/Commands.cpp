/*
 * Keeps a list of commands and makes the widgets of each one follow its rules. Add links the
 * widgets to the command by its id, and a click finds the entry again through that id. The rules
 * are functions asked afresh each time apply runs, so when the state they read changes, Update has
 * to be called before the widgets show it. A click itself asks no rule: it relies on the widget
 * having been disabled.
 */
#include "workbench/Commands.h"

#include <QAbstractButton>
#include <QAction>
#include <QMenu>

#include <algorithm>
#include <memory>

struct TCommandTable::Entry {
    TCommand Command;
    // Kept so that Remove cuts exactly these links and leaves other slots on the same widgets
    // alone.
    std::vector<QMetaObject::Connection> Connections;
};

namespace {

void setEnabled(QObject* w, bool on)
{
    if (auto* a = qobject_cast<QAction*>(w))
        a->setEnabled(on);
    else if (auto* b = qobject_cast<QWidget*>(w))
        b->setEnabled(on);
}

void setChecked(QObject* w, bool on)
{
    // Neither triggered nor clicked is emitted by setChecked, so setting the mark from apply does
    // not run the handler.
    if (auto* a = qobject_cast<QAction*>(w))
        a->setChecked(on);
    else if (auto* b = qobject_cast<QAbstractButton*>(w))
        b->setChecked(on);
}

void setVisible(QObject* w, bool on)
{
    if (auto* a = qobject_cast<QAction*>(w))
        a->setVisible(on);
    else if (auto* b = qobject_cast<QWidget*>(w))
        b->setVisible(on);
}

} // namespace

TCommandTable::TCommandTable(QObject* parent) : QObject(parent) {}

TCommandTable::~TCommandTable() = default;

bool TCommandTable::Add(TCommand command)
{
    if (command.Id.isEmpty() || find(command.Id))
        return false;
    // One null or already served widget rejects the whole command, before anything is connected.
    for (const QObject* w : command.Widgets)
        if (!w || Serves(w))
            return false;
    auto entry = std::make_unique<Entry>();
    entry->Command = std::move(command);
    const QString id = entry->Command.Id;
    // The handler is looked up when the widget fires, so a handler that
    // removes its own command (or adds others) is safe.
    const auto run = [this, id] {
        if (Entry* e = find(id); e && e->Command.Handler) {
            // The copy keeps the callable alive while it runs: removing the command from inside
            // its handler destroys the entry and the original in it.
            const auto handler = e->Command.Handler;
            handler();
        }
    };
    if (entry->Command.Handler) {
        for (QObject* w : entry->Command.Widgets) {
            if (auto* a = qobject_cast<QAction*>(w))
                entry->Connections.push_back(connect(a, &QAction::triggered, this, run));
            else if (auto* b = qobject_cast<QAbstractButton*>(w))
                entry->Connections.push_back(connect(b, &QAbstractButton::clicked, this, run));
        }
    }
    apply(*entry);
    m_entries.push_back(std::move(entry));
    return true;
}

bool TCommandTable::Remove(const QString& id)
{
    const auto it = std::find_if(m_entries.begin(), m_entries.end(),
                                 [&](const std::unique_ptr<Entry>& e) { return e->Command.Id == id; });
    if (it == m_entries.end())
        return false;
    // Out of the table first, but kept alive here because its connections and widgets are still
    // needed below. Check mark and visibility stay as they were.
    std::unique_ptr<Entry> entry = std::move(*it);
    m_entries.erase(it);
    for (const QMetaObject::Connection& c : entry->Connections)
        disconnect(c);
    for (QObject* w : entry->Command.Widgets)
        setEnabled(w, false);
    return true;
}

// Entries are held by pointer, so a result stays valid when the vector grows and ends only with
// the entry's removal.
TCommandTable::Entry* TCommandTable::find(const QString& id)
{
    for (const auto& e : m_entries)
        if (e->Command.Id == id)
            return e.get();
    return nullptr;
}

const TCommandTable::Entry* TCommandTable::find(const QString& id) const
{
    return const_cast<TCommandTable*>(this)->find(id);
}

bool TCommandTable::Contains(const QString& id) const
{
    return find(id) != nullptr;
}

bool TCommandTable::Serves(const QObject* widget) const
{
    // An empty id can stand for "no command" because Add refuses a command without an id.
    return !CommandOf(widget).isEmpty();
}

QString TCommandTable::CommandOf(const QObject* widget) const
{
    for (const auto& e : m_entries)
        for (const QObject* w : e->Command.Widgets)
            if (w == widget)
                return e->Command.Id;
    return {};
}

bool TCommandTable::ruleHolds(const Entry& e) const
{
    return !e.Command.Enabled || e.Command.Enabled();
}

bool TCommandTable::IsEnabled(const QString& id) const
{
    const Entry* e = find(id);
    return e && (!m_locked || e->Command.DuringRun) && ruleHolds(*e);
}

// The lock is not asked: with m_locked true and DuringRun false, IsEnabled gives false, yet
// Trigger runs the handler if the rule holds.
bool TCommandTable::Trigger(const QString& id)
{
    const Entry* e = find(id);
    if (!e || !e->Command.Handler || !ruleHolds(*e))
        return false;
    const auto handler = e->Command.Handler;
    handler();
    return true;
}

void TCommandTable::apply(const Entry& e)
{
    const TCommand& c = e.Command;
    // When the lock already disables the command, its Enabled rule is not called.
    const bool enabled = (!m_locked || c.DuringRun) && ruleHolds(e);
    const bool hasChecked = bool(c.Checked);
    const bool checked = hasChecked && c.Checked();
    const bool hasVisible = bool(c.Visible);
    const bool visible = hasVisible && c.Visible();
    for (QObject* w : c.Widgets) {
        setEnabled(w, enabled);
        if (hasChecked)
            setChecked(w, checked);
        if (hasVisible)
            setVisible(w, visible);
    }
}

void TCommandTable::Update()
{
    // The rules run inside this loop, so a rule must not add or remove commands: that would
    // invalidate the iteration.
    for (const auto& e : m_entries)
        apply(*e);
}

void TCommandTable::SetLocked(bool locked)
{
    m_locked = locked;
    Update();
}

void TCommandTable::UpdateOn(QMenu* menu)
{
    connect(menu, &QMenu::aboutToShow, this, [this] { Update(); });
}
