#pragma once
// TProgressWindow: the progress window of the workbench. The board shows it
// while it prepares a run or reads objects, with its caption as the status
// text: a tool window without border icons, centred on the screen, whose
// client area of 444 by 8 pixels is one smooth bar from 0 to 100.
//
// Created at start-up; while it exists it is the core's progress sink.

#include "core/ProgressSeam.h"

#include <QWidget>

class QProgressBar;

class TProgressWindow : public QWidget, public TProgressSink {
    Q_OBJECT
public:
    explicit TProgressWindow(QWidget* parent = nullptr);
    ~TProgressWindow() override;

    QProgressBar* ProgressBar = nullptr;

    // TProgressSink
    void SetCaption(const QString& caption) override;
    void SetPosition(int percent) override;
    void ShowProgress() override;
    void CloseProgress() override;
};
