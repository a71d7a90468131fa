/*
 * Gathers what the help pages say of each class by making real objects and asking them.
 * familyClasses names the classes, makeObject builds one, from its library sample where there is
 * one, and dialogRows opens its property dialog under a recording presenter. HelpClasses runs this
 * once per class and language, steering the objects through the global Language, which it puts
 * back at the end together with the two mode flags. ClassSources works apart from this, reading
 * class declarations out of the header texts.
 */
#include "tools/make_help/HelpClasses.h"

#include "app/Families.h"
#include "workbench/ClassCatalogue.h"
#include "core/ClassRegistry.h"
#include "core/Globals.h"
#include "core/Helpers.h"
#include "core/HardwareSeam.h"
#include "core/Iobt.h"
#include "core/PropertyDlg.h"
#include "hardware/framework/IOInterface.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTimer>

namespace {

// Takes the rows of every dialog shown and answers Cancel.
class RowRecorder final : public PropertyDialogPresenter {
public:
    // Runs inside the object's EditProperties call. Rows are appended, so a second dialog from the
    // same call adds to the first's rows, while the caption kept is the last one's.
    int Present(TDefault_Dlg& dialog) override
    {
        shown = true;
        caption = dialog.Caption;
        for (const auto& row : dialog.PropScrollbox.Rows())
            rows.push_back({row->Caption, row->Kind == PropKind::Caption});
        return mrCancel;
    }
    // Tells a generic dialog without rows from no generic dialog at all; an empty row list could
    // not.
    bool shown = false;
    QString caption;
    std::vector<THelpRow> rows;
};

struct TClassName {
    QString Name;
    QString Family;
    bool Interface = false;
};

// Registers each family into registries of its own, so that a name can be tied to the family that
// brought it. Hardware components are left out here and come in through their interfaces instead.
std::vector<TClassName> familyClasses()
{
    std::vector<TClassName> names;
    for (const TComponentFamily* family : AllFamilies()) {
        TBauteilRegistry boardObjects;
        TClassRegistry<TIOInterface> interfaces;
        family->RegisterAll(boardObjects, interfaces);
        for (const QString& name : boardObjects.Names())
            if (!BaseClassNames().contains(name) && !HardwareComponentClassNames().contains(name))
                names.push_back({name, QString::fromLatin1(family->Name), false});
        for (const QString& name : interfaces.Names())
            names.push_back({name, QString::fromLatin1(family->Name), true});
    }
    return names;
}

// The object as the library stores it.
std::unique_ptr<TBauteil> makeObject(const TClassName& name, const std::vector<TLibrarySample>& samples)
{
    // The first matching sample decides, here and in categoryOf, so the object and its category
    // come from the same sample.
    for (const TLibrarySample& sample : samples)
        if ((name.Interface ? sample.InterfaceClass : sample.ClassName) == name.Name)
            return CreateLibrarySample(sample);
    if (name.Interface)
        return CreateHardwareComponent(name.Name);
    return BoardObjectClasses().Create(name.Name);
}

int categoryOf(const TClassName& name, const std::vector<TLibrarySample>& samples)
{
    for (const TLibrarySample& sample : samples)
        if ((name.Interface ? sample.InterfaceClass : sample.ClassName) == name.Name)
            return int(sample.Category);
    return -1;
}

// The rows of the object's dialog, or none when it shows a dialog of its
// own (which is closed at once); its caption into *caption.
std::optional<std::vector<THelpRow>> dialogRows(TBauteil& object, QString* caption)
{
    RowRecorder recorder;
    PropertyDialogPresenter* before = TDefault_Dlg::Presenter();
    TDefault_Dlg::SetPresenter(&recorder);
    QTimer closer;
    // Without a QApplication there are no widgets to close. The timer at interval 0 first fires in
    // the event loop that a modal dialog runs inside EditProperties, and it keeps firing, so a
    // dialog that follows the first is closed too.
    if (qobject_cast<QApplication*>(QCoreApplication::instance())) {
        QObject::connect(&closer, &QTimer::timeout, [] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                if (auto* dialog = qobject_cast<QDialog*>(modal))
                    dialog->reject();
                else
                    modal->close();
            }
        });
        closer.start(0);
    }
    object.EditProperties();
    closer.stop();
    // The recorder lives on this stack frame, so the earlier presenter must be back before the
    // function returns.
    TDefault_Dlg::SetPresenter(before);
    if (!recorder.shown)
        return std::nullopt;
    *caption = recorder.caption;
    return recorder.rows;
}

} // namespace

std::vector<THelpClass> HelpClasses()
{
    std::vector<TLibrarySample> samples;
    for (const TComponentFamily* family : AllFamilies()) {
        std::vector<TLibrarySample> own = family->Samples();
        samples.insert(samples.end(), std::make_move_iterator(own.begin()), std::make_move_iterator(own.end()));
    }
    const std::uint8_t language = Language;
    const bool running = SimulationRunning;
    const bool runTime = RunTimeMode;
    SimulationRunning = false;
    RunTimeMode = false;

    std::vector<THelpClass> classes;
    for (const TClassName& name : familyClasses()) {
        THelpClass entry;
        entry.ClassName = name.Name;
        entry.Family = name.Family;
        entry.Interface = name.Interface;
        entry.Category = categoryOf(name, samples);
        for (int lang = 0; lang < kHelpLanguages; ++lang) {
            Language = std::uint8_t(lang);
            // Made anew in each language: pins are named when they are made.
            std::unique_ptr<TBauteil> object = makeObject(name, samples);
            // A class that cannot be made still gets its entry; the lists of this language stay
            // empty.
            if (!object)
                continue;
            // Context, HasDialog and GenericDialog are kept once per class, so each pass
            // overwrites them and the last language made stands.
            entry.Context = object->HelpContext;
            entry.HasDialog = object->HasDialog;
            auto* component = dynamic_cast<TIOBauteil*>(object.get());
            // Other board objects (the text) are named by their dialog.
            entry.TypeName[lang] = component ? TextOnOneLine(component->GetTypeName()) : name.Name;
            if (component) {
                for (const TBauteilPin& pin : component->Inputs())
                    entry.Inputs[lang] << pin.Name();
                for (const TBauteilPin& pin : component->Outputs())
                    entry.Outputs[lang] << pin.Name();
            }
            if (object->HasDialog) {
                QString caption;
                const std::optional<std::vector<THelpRow>> rows = dialogRows(*object, &caption);
                entry.GenericDialog = rows.has_value();
                if (rows)
                    entry.Rows[lang] = *rows;
                if (!component && !caption.isEmpty())
                    entry.TypeName[lang] = TextOnOneLine(caption);
            }
        }
        classes.push_back(std::move(entry));
    }
    Language = language;
    SimulationRunning = running;
    RunTimeMode = runTime;
    return classes;
}

QHash<QString, QString> ClassSources(const QString& sourceRoot)
{
    // Catches the macro's first argument only when it follows the bracket directly:
    // QX_CLASS(TBTAnd gives TBTAnd.
    static const QRegularExpression declaration(QStringLiteral(R"(\bQX_(?:CLASS|COM_BLOCK)\((\w+))"));
    QHash<QString, QString> sources;
    const QDir root(sourceRoot);
    for (const char* top : {"core", "components", "frontpanel", "recorders", "hardware"}) {
        QDirIterator it(root.filePath(QString::fromLatin1(top)), {QStringLiteral("*.h")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly))
                continue;
            const QString text = QString::fromUtf8(file.readAll());
            for (auto match = declaration.globalMatch(text); match.hasNext();) {
                const QString name = match.next().captured(1);
                // The first header found keeps the name, so the order of the folders above decides
                // between two declarations in different folders.
                if (!sources.contains(name))
                    sources.insert(name, root.relativeFilePath(path));
            }
        }
    }
    return sources;
}
