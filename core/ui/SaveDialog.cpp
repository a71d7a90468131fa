/*
 * Runs a modal file dialog for saving or opening and hands back the one chosen path, or an empty
 * string. Saving goes through a QFileDialog subclass whose accept() may rewrite the typed name
 * first; opening uses a plain QFileDialog. Both run inside ExecOverActiveWindow.
 */
#include "core/ui/SaveDialog.h"

#include "core/ui/WindowSupport.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>

namespace {

// Qt's file dialog, which gives a typed name its ending before it checks
// the name.
class SaveFileDialog final : public QFileDialog {
public:
    SaveFileDialog(QWidget* parent, const QString& caption, const QString& start, const QString& filter,
                   const QString& ending, EndingRule rule)
        : QFileDialog(parent, caption, start, filter), m_ending(ending), m_rule(rule)
    {
        setAcceptMode(QFileDialog::AcceptSave);
        setFileMode(QFileDialog::AnyFile);
        // A desktop's own dialog may check the name before the ending is added.
        setOption(QFileDialog::DontUseNativeDialog);
        // Qt's own rule: a name without any ending gets it.
        setDefaultSuffix(ending);
    }

    void accept() override
    {
        // Qt's own dialog gives its name box this object name; if the lookup fails, the typed name
        // stays as it is and only the default suffix applies.
        auto* edit = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if (m_rule == EndingRule::Always && !m_ending.isEmpty() && edit) {
            const QString typed = edit->text().trimmed();
            const QString dotted = QLatin1Char('.') + m_ending;
            // A relative name is resolved against the folder on show, so that typing a folder's
            // name still opens it. With the ending "prj", "Counter.v2" becomes "Counter.v2.prj",
            // while "Counter.PRJ" stays.
            const QFileInfo named(typed.startsWith(QLatin1Char('/')) ? typed : directory().filePath(typed));
            if (!typed.isEmpty() && !named.isDir() && !typed.endsWith(dotted, Qt::CaseInsensitive))
                edit->setText(typed + dotted);
        }
        // The base class reads the edit again here, so the new text must be set before this call.
        QFileDialog::accept();
    }

private:
    QString m_ending;
    EndingRule m_rule;
};

} // namespace

QString AskSaveFileName(QWidget* parent, const QString& caption, const QString& start, const QString& filter,
                        const QString& ending, EndingRule rule)
{
    SaveFileDialog dialog(parent, caption, start, filter, ending, rule);
    if (ExecOverActiveWindow(dialog, [&dialog] { return dialog.exec(); }) != QDialog::Accepted ||
        dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

QString AskOpenFileName(QWidget* parent, const QString& caption, const QString& start, const QString& filter,
                        const QString& selectedFilter)
{
    QFileDialog dialog(parent, caption, start, filter);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    // Without this, the first entry of the filter stays selected.
    if (!selectedFilter.isEmpty())
        dialog.selectNameFilter(selectedFilter);
    if (ExecOverActiveWindow(dialog, [&dialog] { return dialog.exec(); }) != QDialog::Accepted ||
        dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}
