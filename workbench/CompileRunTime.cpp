/*
 * Shows a plain message window in place of a front panel and turns closing, Esc and F9 into
 * callbacks. The design is only stored and handed back, and a project record supplies caption and
 * bounds. Callbacks that are not set are skipped.
 */
#include "workbench/CompileRunTime.h"

#include "core/FrontPanelSeam.h"
#include "core/Globals.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

TRunTimePanel::TRunTimePanel(const QString& programName, QWidget* parent)
    : QWidget(parent), m_programName(programName)
{
    setObjectName(QStringLiteral("Frontplatte"));
    setWindowTitle(programName);
    Message = new QLabel(this);
    Message->setObjectName(QStringLiteral("Message"));
    Message->setAlignment(Qt::AlignCenter);
    Message->setText(Lang3("%1 läuft.\n\nSchließen Sie dieses Fenster, um das Programm zu beenden.",
                           "%1 is running.\n\nClose this window to end the program.",
                           "%1 est en marche.\n\nFermez cette fenêtre pour terminer le programme.")
                         .arg(programName));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Message);
    resize(420, 160);
}

TRunTimePanel::~TRunTimePanel() = default;

void TRunTimePanel::ApplyProjectRecord(const TPanelWindowRecord& record)
{
    m_record = record;
    setWindowTitle(record.Titel.isEmpty() ? m_programName : record.Titel);
    // A record without a positive width and height leaves the window at its own 420 by 160.
    if (record.Width > 0 && record.Height > 0)
        setGeometry(record.Left, record.Top, record.Width, record.Height);
}

TDesign* TRunTimePanel::RootDesign()
{
    return m_design;
}

TDesign* TRunTimePanel::ShownDesign()
{
    // With a single page, the shown design is the root design.
    return m_design;
}

void TRunTimePanel::closeEvent(QCloseEvent* event)
{
    // The close is accepted before the callback, which therefore cannot refuse it.
    event->accept();
    if (OnRunTimeClose)
        OnRunTimeClose();
}

void TRunTimePanel::KeyDown(int key, Qt::KeyboardModifiers)
{
    if (key == Qt::Key_Escape && OnEscape)
        OnEscape();
    else if (key == Qt::Key_F9 && OnStartKey)
        OnStartKey();
}

void TRunTimePanel::keyPressEvent(QKeyEvent* event)
{
    // Esc and F9 count as handled even without a callback; other keys go to QWidget, which passes
    // them on to the parent.
    if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_F9)
        KeyDown(event->key(), event->modifiers());
    else
        QWidget::keyPressEvent(event);
}
