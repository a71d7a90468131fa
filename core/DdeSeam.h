#pragma once
// What the circuit core uses of the DDE components (miscellaneous components).
//
// The board names every DDE server component after the board it lies on and
// has it (re)create its items; before a run it opens one shared client
// conversation per service and topic and hands it to every DDE client
// component with that service and topic. The DDE components implement these
// interfaces beside their TGrundBT base; the miscellaneous components
// subsystem installs the conversation factory. Until then no conversation
// can be made and every client stays unlinked.

#include <QString>

#include <functional>
#include <memory>

class TDdeServerComponent {
public:
    virtual ~TDdeServerComponent() = default;
    // The name of the board the component lies on ("MAIN", "MAIN_MCR1").
    virtual void SetDDEName(const QString& name) = 0;
    // Detaches and frees every server item.
    virtual void ClearItems() = 0;
    // One item per input (DDE name, "_", prefix and number, "_S", input
    // number); nothing while the component's number is 0.
    virtual void CreateItems() = 0;
};

// A client conversation with one service and topic, shared by every client
// component that names them; owned by the board's run (freed at the stop).
class TDdeConversation {
public:
    virtual ~TDdeConversation() = default;
    // Opens the link; true when the server answered.
    virtual bool Link(const QString& service, const QString& topic) = 0;
};

class TDdeClientComponent {
public:
    virtual ~TDdeClientComponent() = default;
    virtual QString DdeService() const = 0;
    virtual QString DdeTopic() const = 0;
    // The run's conversation (none when none could be made) and whether its
    // link succeeded; the component hands it to its item.
    virtual void AttachConversation(TDdeConversation* conversation, bool linked) = 0;
};

using DdeConversationFactory = std::function<std::unique_ptr<TDdeConversation>()>;

// Installed by the miscellaneous components (an empty function uninstalls).
void SetDdeConversationFactory(DdeConversationFactory factory);
// None when no factory is installed.
std::unique_ptr<TDdeConversation> CreateDdeConversation();
