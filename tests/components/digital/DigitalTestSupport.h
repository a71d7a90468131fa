#pragma once
// Helpers of the digital component tests.

#include "core/Globals.h"
#include "core/PropertyDialog.h"

#include <functional>

// Edits the dialog's rows as a user would and answers with a fixed result;
// remembers the caption and the row captions it was shown.
class ScriptedPresenter final : public PropertyDialogPresenter {
public:
    std::function<void(TDefault_Dlg&)> edit;
    int result = mrOk;
    QString caption;
    QStringList rows;
    int help = 0;

    ScriptedPresenter() { TDefault_Dlg::SetPresenter(this); }
    ~ScriptedPresenter() override { TDefault_Dlg::SetPresenter(nullptr); }
    int Present(TDefault_Dlg& d) override
    {
        caption = d.Caption;
        help = d.HelpContext;
        rows.clear();
        for (const auto& r : d.PropScrollbox.Rows())
            rows << r->Caption;
        if (edit)
            edit(d);
        return result;
    }
};

// Sets the language for a scope.
class ScopedLanguage {
public:
    explicit ScopedLanguage(std::uint8_t language) : m_saved(Language) { Language = language; }
    ~ScopedLanguage() { Language = m_saved; }

private:
    std::uint8_t m_saved;
};
