#pragma once
// The number-format dialog: kind, digits, prefix, suffix and plus sign of a
// TFormat, with live examples of the smallest and largest text the format
// gives. Created for each use (EditFormat) and freed after it.

#include "core/Format.h"

#include <QDialog>

#include <cstdint>
#include <utility>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

// The "Min." and "Max." examples for the given settings (prefix cut to 10
// characters); `digits` is fStellen, `intDigits`/`decimals` are VK/NK.
std::pair<QString, QString> FormatExamples(std::uint8_t flags, int intDigits, int decimals, int digits, bool plus,
                                           const QString& prefix, const QString& suffix);

class TFormatDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int HelpContext = 18030;

    explicit TFormatDlg(QWidget* parent = nullptr);

    // The kind flags (one kind bit, and NoZero); set before showing, read after OK.
    std::uint8_t Flags = TFormatOptions::Float;

    // Presets the dialog from a format, and writes the dialog into one: the
    // kind flags, digits and decimals of the fixed kind or the digits of
    // the float, hexadecimal, binary and exponential kinds, prefix, suffix
    // and plus sign.
    void SetFormat(const TFormat& format);
    void ApplyTo(TFormat& format) const;

    QGroupBox* FormatGroup = nullptr;
    QRadioButton* FixedBtn = nullptr;
    QRadioButton* FloatBtn = nullptr;
    QRadioButton* HexBtn = nullptr;
    QRadioButton* BinBtn = nullptr;
    QRadioButton* ExpBtn = nullptr;
    QRadioButton* UnformattedBtn = nullptr;
    QWidget* FixedPanel = nullptr;
    QSpinBox* VK = nullptr;        // integer digits of the fixed kind, 1..12
    QSpinBox* NK = nullptr;        // decimals of the fixed kind, 0..12
    QSpinBox* fStellen = nullptr;  // digits of the other kinds, 2..12
    QCheckBox* Zero = nullptr;     // suppress leading zeros
    QCheckBox* cbPlus = nullptr;
    QGroupBox* FrameGroup = nullptr;
    QLineEdit* PrefixEdit = nullptr;
    QLineEdit* SuffixEdit = nullptr;
    QGroupBox* ExamplesGroup = nullptr;
    QLabel* MinExample = nullptr;
    QLabel* MaxExample = nullptr;
    QPushButton* HelpBtn = nullptr;  // absent (hidden) in a compiled program
    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;

    // Rebuilds the two examples from the controls.
    void UpdateExamples();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QRadioButton* kindButton(std::uint8_t kind) const;
    void chooseKind(std::uint8_t kind);
    void help();

    QLabel* m_vkLabel = nullptr;
    QLabel* m_nkLabel = nullptr;
    QLabel* m_stellenLabel = nullptr;
};

// Shows TFormatDlg modally for a format, captioned `caption` (the format's
// row caption). OK writes the dialog into the format and returns true.
bool EditFormat(TFormat& format, const QString& caption, QWidget* parent = nullptr);
