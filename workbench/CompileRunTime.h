#pragma once
// The window a compiled program shows while the front panel does not exist
// yet: it stands in for the front panel window in run-time mode. It names
// the program, says that the project runs, and closing it stops the run and
// ends the program.

#include "workbench/PanelWindow.h"

#include <QWidget>

#include <memory>

class QLabel;

class TRunTimePanel : public QWidget, public TFrontPanelWindow {
    Q_OBJECT
public:
    explicit TRunTimePanel(const QString& programName, QWidget* parent = nullptr);
    ~TRunTimePanel() override;

    QLabel* Message = nullptr;

    // TFrontPanelWindow
    QWidget* Window() override { return this; }
    void SetRootDesign(TDesign* design) override { m_design = design; }
    TDesign* RootDesign() override;
    TDesign* ShownDesign() override;
    int PageCount() const override { return 1; }
    int ShownPage() const override { return 0; }
    void ActivatePage(int) override {}
    void CheckPages() override {}
    // Esc and F9; no other key does anything here.
    void KeyDown(int key, Qt::KeyboardModifiers modifiers) override;
    void KeyUp(int, Qt::KeyboardModifiers) override {}
    void GridSettingsChanged() override {}
    void SetupBtnClick() override {}
    void PrintBtnClick() override {}
    void CopyBtnClick() override {}
    void Lschen1Click() override {}
    void AddPageWithSelection() override {}
    // The record is kept as read: its title is the window's caption, its
    // bounds the window's place. The stand-in has no elements, so it keeps
    // no element states.
    TPanelWindowRecord ProjectRecord() override { return m_record; }
    void ApplyProjectRecord(const TPanelWindowRecord& record) override;
    void ShowDesign(TDesign*) override {}
    void ClearPanels() override {}
    void SetRunMode(bool running) override { m_running = running; }
    bool RunMode() const { return m_running; }
    bool AutoSave() const override { return m_record.AutoSave; }
    void SaveDefaultSettings(IniFile&) override {}
    void LoadDefaultSettings(IniFile&) override {}

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    TDesign* m_design = nullptr;
    TPanelWindowRecord m_record;
    QString m_programName;
    bool m_running = false;
};
