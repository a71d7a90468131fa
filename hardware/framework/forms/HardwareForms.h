#pragma once
// The hardware framework's windows: the one pins-and-ports dialog, made
// once when the program creates its windows, and the manufacturer window.
// The program makes one HardwareForms for its lifetime; it installs itself
// as the presenter of both windows and as the pins button of every
// interface's settings dialog, and uninstalls when it goes.

#include "hardware/framework/ManufacturerLinks.h"
#include "hardware/framework/PinEdit.h"

#include <QObject>

#include <memory>

class QWidget;
class TPinPortDlg;

class HardwareForms final : public QObject, public PinPortPresenter, public ManufacturerPresenter {
    Q_OBJECT
public:
    // The windows' parent: the main window.
    explicit HardwareForms(QWidget* dialogParent = nullptr);
    ~HardwareForms() override;

    int ShowPinPorts(const QString& caption) override;
    int ShowManufacturer(TManufacturerInfo& info) override;

    TPinPortDlg& PinPortDlg() const { return *m_pinPortDlg; }

private:
    QWidget* m_parent;
    std::unique_ptr<TPinPortDlg> m_pinPortDlg;
};
