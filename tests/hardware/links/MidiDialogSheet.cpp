// Pictures of the MIDI settings dialogs, for looking at (not a test):
// midi_dialog_sheet <folder>. MIDI IN as it opens (Note On/Off), after
// choosing "Control Change", "Pitchwheel" and "Timing Clock" while it is
// open, MIDI OUT, and THRU, over the fake MIDI layer's devices.

#include "hardware/framework/BT_Hardware.h"
#include "hardware/framework/links/MidiInterface.h"

#include "tests/hardware/links/MidiFakeBackend.h"
#include "tests/tools/SheetSupport.h"

#include <QDir>

#include <functional>

namespace {

// Shows the dialog in its window, lets the script change rows while it is
// shown (the window follows), grabs the pictures and cancels.
class ScriptPresenter final : public PropertyDialogPresenter {
public:
    std::function<void(TDefault_Dlg&, const std::function<void(const QString&)>&)> Script;

    int Present(TDefault_Dlg& d) override
    {
        TDefault_DlgForm form;
        m_form = &form;
        form.Prepare(d);
        form.show();
        QApplication::processEvents();
        Script(d, [&form](const QString& name) {
            QApplication::processEvents();
            SaveSheetImage(form.grab().toImage(), name);
        });
        m_form = nullptr;
        form.hide();
        return mrCancel;
    }
    void AutoSize(TDefault_Dlg& d) override
    {
        if (m_form)
            m_form->AutoSize(d);
    }

private:
    TDefault_DlgForm* m_form = nullptr;
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (app.arguments().size() != 2) {
        std::fprintf(stderr, "usage: midi_dialog_sheet <folder>\n");
        return 2;
    }
    SheetFolder() = app.arguments()[1];
    QDir().mkpath(SheetFolder());
    ScopedFakeMidi midi;
    ScriptPresenter presenter;
    TDefault_Dlg::SetPresenter(&presenter);

    TBTHardware in(std::make_unique<TMIDIReceiveInterface>());
    presenter.Script = [](TDefault_Dlg& d, const std::function<void(const QString&)>& grab) {
        grab(QStringLiteral("midi-in-note.png"));
        TProp* type = d.PropScrollbox.FindRow(QStringLiteral("MSG"));
        const std::pair<int, const char*> steps[] = {
            {2, "midi-in-control.png"}, {5, "midi-in-pitchwheel.png"}, {7, "midi-in-timing-clock.png"}};
        for (const auto& [index, name] : steps) {
            type->Change(index);
            grab(QLatin1String(name));
        }
    };
    in.EditProperties();

    presenter.Script = [](TDefault_Dlg&, const std::function<void(const QString&)>& grab) {
        grab(QStringLiteral("midi-out.png"));
    };
    TBTHardware out(std::make_unique<TMIDIInterface>());
    out.EditProperties();
    presenter.Script = [](TDefault_Dlg&, const std::function<void(const QString&)>& grab) {
        grab(QStringLiteral("midi-thru.png"));
    };
    TBTHardware thru(std::make_unique<TMIDIThruInterface>());
    thru.EditProperties();

    TDefault_Dlg::SetPresenter(nullptr);
    return 0;
}
