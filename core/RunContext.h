#pragma once
// TRunContext: what a run offers the components while the board prepares
// it (TIOBauteil::PrepareRun).
//
// - The idle step: the root board's simulation step. A driver that waits
//   for its device calls it in every round of a positive wait, so the
//   circuit keeps running; the step may therefore be entered again from
//   inside a component's Calculate.
// - Shared resources by key: the first component that asks for a resource
//   of a type under a key has it made, every later one of the same run gets
//   the same object (one DDE conversation per service and topic, one serial
//   port per name ...). The run owns them and frees them when it stops,
//   the last made first.
//
// The board that prepares a run owns its context from the preparation to
// the stop (TPlatine::StopAll).

#include <QString>

#include <functional>
#include <memory>
#include <typeindex>
#include <vector>

class TRunContext {
public:
    explicit TRunContext(std::function<void()> idleStep = {});
    // Frees the resources that are left.
    ~TRunContext();
    TRunContext(const TRunContext&) = delete;
    TRunContext& operator=(const TRunContext&) = delete;

    // The root board's step; empty when the run has none (a test bench).
    const std::function<void()>& IdleStep() const { return m_idleStep; }

    // The run's resource of type T under the key: made by make() on the
    // first request, the same object afterwards. make() may give none (the
    // resource cannot be had); that answer is kept for the run as well, so
    // it is not tried again. Resources of different types never share an
    // entry, whatever their keys.
    template <class T, class Make>
    T* Shared(const QString& key, Make&& make)
    {
        if (Entry* e = find(std::type_index(typeid(T)), key))
            return static_cast<T*>(e->Object.get());
        std::unique_ptr<T> made = make();
        T* object = made.get();
        m_entries.push_back({std::type_index(typeid(T)), key, std::shared_ptr<void>(std::move(made))});
        return object;
    }
    // The resource of type T under the key when one was asked for (none
    // when it was not, or could not be made).
    template <class T>
    T* Find(const QString& key) const
    {
        const Entry* e = const_cast<TRunContext*>(this)->find(std::type_index(typeid(T)), key);
        return e ? static_cast<T*>(e->Object.get()) : nullptr;
    }
    // Entries made in this run, those that hold none included.
    int ResourceCount() const { return int(m_entries.size()); }
    // Frees every resource, the last made first.
    void ReleaseResources();

private:
    struct Entry {
        std::type_index Type;
        QString Key;
        std::shared_ptr<void> Object;
    };
    Entry* find(std::type_index type, const QString& key);

    std::function<void()> m_idleStep;
    std::vector<Entry> m_entries;
};
