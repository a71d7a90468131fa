/*
 * Shows progress as a thin bar and registers itself as the progress sink for as long as it lives.
 */
#include "workbench/CompileProgress.h"

#include <QGuiApplication>
#include <QProgressBar>
#include <QScreen>
#include <QVBoxLayout>

TProgressWindow::TProgressWindow(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("ProgressWindow"));
    ProgressBar = new QProgressBar(this);
    ProgressBar->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar->setRange(0, 100);
    ProgressBar->setTextVisible(false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(ProgressBar);
    setFixedSize(444, 8);
    SetProgressSink(this);
}

TProgressWindow::~TProgressWindow()
{
    // Clears the sink only if it is still this window, so one registered later stays in place.
    if (ProgressSink() == this)
        SetProgressSink(nullptr);
}

void TProgressWindow::SetCaption(const QString& caption)
{
    setWindowTitle(caption);
}

void TProgressWindow::SetPosition(int percent)
{
    // QProgressBar ignores values outside its range; clamped, 130 shows as 100.
    ProgressBar->setValue(std::clamp(percent, 0, 100));
}

void TProgressWindow::ShowProgress()
{
    // The rectangle's centre is (221, 3), so a screen centre of (960, 540) puts the window at
    // (739, 537).
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    show();
    raise();
    repaint();
}

void TProgressWindow::CloseProgress()
{
    hide();
}
