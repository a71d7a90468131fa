#include "tests/support/TestSupport.h"

#include "core/Globals.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

int RecordingMessages::show(const QString& caption, const QString& text, Msg::Icon icon, Msg::Buttons buttons)
{
    m_entries.push_back({caption, text, icon, buttons});
    if (!m_answers.empty()) {
        const int r = m_answers.front();
        m_answers.erase(m_answers.begin());
        return r;
    }
    switch (buttons) {
    case Msg::AbortRetryIgnore: return Msg::Abort;
    case Msg::YesNoCancel:
    case Msg::YesNo: return Msg::Yes;
    case Msg::RetryCancel: return Msg::Retry;
    default: return Msg::Ok;
    }
}

QStringList RecordingMessages::texts() const
{
    QStringList out;
    for (const auto& e : m_entries)
        out << e.text;
    return out;
}

TempExeFolder::TempExeFolder() : m_previous(ExeFolder)
{
    ExeFolder = path();
}

TempExeFolder::~TempExeFolder()
{
    ExeFolder = m_previous;
}

bool writeTestFile(const QString& path, const QByteArray& data)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(data) == data.size();
}

QByteArray readTestFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString testDataFile(const QString& relative)
{
    QString folder = qEnvironmentVariable("QX_TEST_DATA");
    if (folder.isEmpty())
        folder = QStringLiteral(QX_TEST_DATA_DIR);
    return folder + QLatin1Char('/') + relative;
}

void driveModalWidget(std::function<bool(QWidget*)> act, int turns)
{
    QTimer::singleShot(0, qApp, [act = std::move(act), turns]() mutable {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal && act) {
            if (act(modal))
                act = nullptr;  // done; keep watching that it closed
        }
        modal = QApplication::activeModalWidget();
        if (!modal && !act)
            return;
        if (turns <= 0) {
            if (auto* dialog = qobject_cast<QDialog*>(modal))
                dialog->reject();
            else if (modal)
                modal->close();
            return;
        }
        driveModalWidget(std::move(act), turns - 1);
    });
}
