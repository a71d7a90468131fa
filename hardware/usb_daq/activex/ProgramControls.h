#pragma once
// What the automation drivers keep for the program's life: objects shared by
// every interface of a kind (the pool of one kind's controls, made by the
// first interface that needs it) and controls whose owner is the main
// window rather than their interface. The program's instance belongs to a
// service of the services list (app/ActiveXService.h), which frees it after
// the boards; ProgramControls() is the installed instance, or a default one
// that lives until the process ends. Tests install their own.
//
// GUI thread only.

#include "hardware/usb_daq/activex/Automation.h"

#include <memory>
#include <vector>

class TProgramControls {
public:
    TProgramControls();
    // Uninstalls itself when installed, then frees what it keeps, the last
    // kept first.
    ~TProgramControls();
    TProgramControls(const TProgramControls&) = delete;
    TProgramControls& operator=(const TProgramControls&) = delete;

    // The one object of type T kept here, made with T's default constructor
    // on first use.
    template <class T>
    T& Single()
    {
        if (void* found = Find(&kKey<T>))
            return *static_cast<T*>(found);
        auto made = std::make_unique<T>();
        Keep(&kKey<T>, made.get(), [](void* p) { delete static_cast<T*>(p); });
        return *made.release();
    }
    // The object of type T when one was made, else null.
    template <class T>
    T* FindSingle() const
    {
        return static_cast<T*>(Find(&kKey<T>));
    }

    // Keeps a control until this goes; returns it.
    TAutomationControl& KeepControl(std::unique_ptr<TAutomationControl> control);
    // How many controls KeepControl kept.
    int KeptControlCount() const;

private:
    template <class T>
    static constexpr char kKey = 0;

    struct Entry {
        const void* Key;  // null for a kept control
        void* Object;
        void (*Free)(void*);
    };

    void* Find(const void* key) const;
    void Keep(const void* key, void* object, void (*free)(void*));

    std::vector<Entry> m_entries;
};

TProgramControls& ProgramControls();
void InstallProgramControls(TProgramControls* controls);
