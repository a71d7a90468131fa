#pragma once
// A message service for runs: records the texts, notes whether a message
// was shown inside a step of the run, and leaves floating-point fault flags
// behind as a message box (library code) may.

#include "core/Messages.h"
#include "workbench/RunLoop.h"

#include <QStringList>

#include <cfenv>

class FlagLeavingMessages final : public MessageService {
public:
    explicit FlagLeavingMessages(const TRunLoop& loop) : m_loop(loop) { MessageService::install(this); }
    ~FlagLeavingMessages() override { MessageService::install(nullptr); }
    FlagLeavingMessages(const FlagLeavingMessages&) = delete;
    FlagLeavingMessages& operator=(const FlagLeavingMessages&) = delete;

    int show(const QString&, const QString& text, Msg::Icon, Msg::Buttons) override
    {
        Texts << text;
        InsideStep += m_loop.InStep() ? 1 : 0;
        std::feraiseexcept(FE_INVALID | FE_OVERFLOW);
        return Msg::Ok;
    }

    QStringList Texts;
    int InsideStep = 0;

private:
    const TRunLoop& m_loop;
};
