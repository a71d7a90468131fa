#pragma once
// The settings form of the serial send and receive blocks as data: what the
// form holds and shows, the texts of the form and its four sub-dialogs in
// the current language, and the rules of the sub-dialogs (the previews of
// byte lists, the flag logic and range texts of the number format). The
// widgets (TComDlg and its sub-dialogs in hardware/framework/forms) show a
// TComDlgModel and hand every change to it; they hold no rule of their own.
//
// The block fills the model (mode, COM number, line settings, texts), shows
// it modally (ShowModal) and, after OK, reads it back. The sub-dialogs work
// on copies: their values come back into the model only when they close
// with OK.

#include "hardware/framework/PinEdit.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

class TIOInterface;

// The parts of the form a block's mode shows.
struct TComDlgParts {
    bool Explanation = false;  // the explanation memo (modes 0..5)
    bool Sequences = false;    // "Bytefolgen definieren..." (mode 1)
    bool Format = false;       // "Zahlenwert formatieren..." (mode 2)
    bool Sync = false;         // "Synchronzeichen definieren..." (modes 4, 7)
    bool Framing = false;      // "Übertragung einrahmen..." (modes 0, 1, 2, 6)
    bool Parameters = true;    // the line-parameter group (every mode but 5)
};
TComDlgParts ComDlgParts(int mode);

// The number format of a sending block (the flag byte of FormatNumber: 1
// fixed point, 2 suppress leading zeros, 4 float, 8 exponential) with the
// rules of its dialog. Choosing a format sets its bit and clears the other
// two format bits; every other bit of the flag byte is kept.
class TNumberFormatModel {
public:
    enum Kind { None, Fixed, Float, Exponential };

    std::uint8_t Flags = 1;
    // The spin fields as the dialog creates them: 2 after the comma, 4
    // before it, 4 significant digits.
    int Decimals = 2;      // 0..12
    int Digits = 4;        // 1..12
    int SignificantDigits = 4;  // 2..12

    // The dialog is shown: the format of every set format bit is chosen in
    // the order fixed, float, exponential (each choice runs its rule, so
    // the first set bit wins).
    void Shown();
    void Choose(Kind kind);
    // The format chosen last (None until one is).
    Kind Chosen() const { return m_chosen; }
    // "führende Nullen unterdrücken": bit 2.
    bool SuppressZeros() const { return Flags & 2; }
    void SetSuppressZeros(bool on);

    // What the chosen format enables: the check box and the two fixed spin
    // fields, the significant-digits field. Everything is enabled until a
    // format is chosen.
    bool FixedFieldsEnabled() const { return m_chosen == None || m_chosen == Fixed; }
    bool SignificantEnabled() const { return m_chosen == None || m_chosen == Float; }

    // The two labels of the range preview ("von ..." and "bis ..."), empty
    // while no format is chosen.
    QString FromText() const;
    QString ToText() const;

private:
    Kind m_chosen = None;
};

class TComDlgModel {
public:
    static constexpr int kSequenceCount = 257;
    static constexpr int kHelpContext = 41000;
    // The longest text the prefix, suffix and sync fields take.
    static constexpr int kMaxFieldLength = 200;

    // Sequences: 257 entries, entry 0 " Definition", the others empty.
    TComDlgModel();

    // ---- what the block fills in and reads back

    QString Caption;
    int Mode = 3;  // 0..7, as the block's
    int Com = 0;   // 0 none, else the port number
    // Indexes of the drop-down lists (the line settings of the port object).
    int BaudIndex = 0;
    int DataBitsIndex = 0;
    int ParityIndex = 0;
    int StopBitsIndex = 0;
    QString Prefix;
    QString Suffix;
    QString SyncText;
    // Entry 0 is the header of the table's sequence column; entries 1..256
    // the byte lists of the selection values 0..255.
    QStringList Sequences;
    TNumberFormatModel Format;
    // The run-time check box: the block copies its interface's
    // RuntimeEditVisible and RuntimeEditChecked here before it shows the
    // form (the hardware component sets them after getKonfigData), and
    // RuntimeEditChecked back after OK.
    bool RuntimeEditVisible = false;
    bool RuntimeEditChecked = false;

    // The pin editor part shows these ports (not owned), the sub-ports of
    // the block.
    void SetPinPorts(TIOInterface& iface);
    TPinEdit& PinEdit() { return m_pinEdit; }

    // ---- the form

    TComDlgParts Parts() const { return ComDlgParts(Mode); }
    // OK: the pin editor takes over the edits of the port it shows.
    void Accept();

    // The form's width with the pin editor folded away (its left edge) and
    // unfolded (its left edge, its width and 10), and the height the form
    // gets when shown (0.8 times the folded width, rounded).
    static int FoldedWidth(int pinEditLeft) { return pinEditLeft; }
    static int UnfoldedWidth(int pinEditLeft, int pinEditWidth) { return pinEditLeft + pinEditWidth + 10; }
    static int ShownHeight(int pinEditLeft) { return int(pinEditLeft * 0.8 + 0.5); }

    // Shows the form modally through the installed window (SetComDlgWindow)
    // and returns mrOk or mrCancel; without a window mrCancel. The window
    // writes the user's values into the model on OK only. Afterwards the
    // pin editor forgets its ports (SetPinPorts gives them again).
    int ShowModal();

private:
    TPinEdit m_pinEdit;
};

// The window that shows the form (the forms library installs it at
// start-up); an empty function uninstalls.
using ComDlgWindowFunction = std::function<int(TComDlgModel& model)>;
void SetComDlgWindow(ComDlgWindowFunction show);

// ---- previews

// The framing dialog's preview: the prefix bytes, " <Wert>" (English
// " <Data>", French " <Donnée>"), then the suffix bytes; at most 255
// characters.
QString FramePreview(const QString& prefix, const QString& suffix);

// ---- texts in the current language

namespace ComDlgText {
// The port list: "KEIN" (English "None", French "Aucun"), then every port
// the serial lines take, "COM1" .. "COM<kMaxComPort>"; the index is the
// COM number.
QStringList PortItems();
QStringList BaudItems();
QStringList DataBitsItems();
QStringList ParityItems();
QStringList StopBitsItems();
// Column 0 of the sequence table: " Nr." in row 0, then " $00" .. " $FF".
QString SequenceRowLabel(int row);
// The explanation of a block's mode (modes 0..5; empty for the others).
QString Explanation(int mode);

// Controls of the form, by name: PortGroup, ParamGroup, BaudLabel,
// DataBitsLabel, ParityLabel, StopBitsLabel, OK, Cancel, SyncButton,
// FrameButton, SequencesButton, FormatButton, FoldButton, RuntimeEdit.
// The sub-dialogs: FrameCaption, FrameHelp, PrefixLabel, SuffixLabel,
// FramePreviewLabel; SequencesCaption, SequencesHelp,
// SequencesPreviewLabel; SyncCaption, SyncHelp, SyncLabel,
// SyncPreviewLabel; FormatCaption, FormatGroup, FixedRadio, DigitsLabel,
// DecimalsLabel, SuppressZerosBox, FloatRadio, FloatLabel,
// SignificantLabel, ExponentialRadio, RangeGroup. An unknown name gives an
// empty text.
QString Get(const char* name);
} // namespace ComDlgText
