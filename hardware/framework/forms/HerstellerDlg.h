#pragma once
// The manufacturer window: the three links of an interface class in edit
// fields, each with a button that opens it in the desktop's browser. The
// window has no browser of its own; showing it opens the first link that
// is not empty, as the buttons do.

#include "hardware/framework/ManufacturerLinks.h"

#include <QDialog>

#include <array>

class QGroupBox;
class QLineEdit;
class QPushButton;

class THerstellerDlg : public QDialog {
    Q_OBJECT
public:
    explicit THerstellerDlg(QWidget* parent = nullptr);

    // Shows the info modally and leaves the edited links in it; mrOk
    // however the window is closed.
    int Execute(TManufacturerInfo& info);

    QGroupBox* LinkBox = nullptr;
    std::array<QLineEdit*, TManufacturerInfo::kLinks> LinkEdit{};
    std::array<QPushButton*, TManufacturerInfo::kLinks> LinkBtn{};

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void takeEdits();
    int RowTop() const;
    int RowHeight() const;

    TManufacturerInfo* m_info = nullptr;
};
