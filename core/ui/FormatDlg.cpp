/*
 * Edits a copy of a format's settings in controls and shows sample texts for them as they change.
 * Flags holds the kind and the NoZero bit while the dialog is open; digits, prefix, suffix and
 * plus sign live in their controls. SetFormat loads both before the dialog is shown, showEvent
 * brings the radio buttons and enabled states in line with Flags, and ApplyTo writes the result
 * back. Changes end in UpdateExamples, which passes the current state to FormatExamples.
 */
#include "core/ui/FormatDlg.h"

#include "core/Globals.h"
#include "core/Helpers.h"
#include "core/Translation.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QShortcut>
#include <QSpinBox>
#include <QStyle>
#include <QVBoxLayout>

namespace {

using F = TFormatOptions;

// Zero and negative counts give an empty string, so callers can pass a difference such as digits -
// 1 unchecked.
QString repeated(int count, char c)
{
    return count > 0 ? QString(count, QLatin1Char(c)) : QString();
}

// "0," and `count` zeros, the last character turned into "1".
QString smallestFraction(int count)
{
    // A count of 3 gives "0,000" and then "0,001". The count must be at least 1, or the comma
    // would be the character replaced; fStellen starts at 2, which keeps digits - 1 in range.
    QString s = QStringLiteral("0,") + repeated(count, '0');
    s[s.size() - 1] = QLatin1Char('1');
    return s;
}

} // namespace

// Builds the texts from the settings alone, without a number being formatted and without touching
// the dialog. The kind picks the bare digits, then sign, prefix and suffix are put around them in
// that order.
std::pair<QString, QString> FormatExamples(std::uint8_t flags, int intDigits, int decimals, int digits, bool plus,
                                           const QString& prefix, const QString& suffix)
{
    QString low, high;
    const std::uint8_t kind = FormatKind(flags);
    switch (kind) {
    case F::Unformatted:
        low = high = QStringLiteral("\"String\"");
        break;
    case F::Expo:
        // Four digits give "0,001E-99" and "9,999E+99".
        low = smallestFraction(digits - 1) + QStringLiteral("E-99");
        high = QStringLiteral("9,") + repeated(digits - 1, '9') + QStringLiteral("E+99");
        break;
    case F::Float:
        // Four digits give "0,001" and "9999": the smallest value spends its digits after the
        // comma, the largest has none there.
        low = smallestFraction(digits - 1);
        high = repeated(digits, '9');
        break;
    case F::Fixed:
        // With 4 integer digits and 2 decimals the pair is "0000,01" and "9999,99"; NoZero
        // shortens the first to "0,01". Without decimals the comma goes too, leaving "0000" and
        // "9999".
        low = (flags & F::NoZero) ? QStringLiteral("0") : repeated(intDigits, '0');
        high = repeated(intDigits, '9');
        if (decimals > 0) {
            low += QLatin1Char(',') + repeated(decimals - 1, '0') + QLatin1Char('1');
            high += QLatin1Char(',') + repeated(decimals, '9');
        }
        break;
    case F::Hexadecimal:
        low = repeated(digits, '0');
        high = repeated(digits, 'F');
        break;
    case F::Binary:
        low = repeated(digits, '0');
        high = repeated(digits, '1');
        break;
    default:
        break;
    }
    // The kind is tested here as well because cbPlus keeps its tick when chooseKind disables it.
    // The low example shows the minus sign and the high one the plus sign.
    if (plus && (kind == F::Fixed || kind == F::Float || kind == F::Expo)) {
        low.prepend(QLatin1Char('-'));
        high.prepend(QLatin1Char('+'));
    }
    // Only the example cuts the prefix; ApplyTo stores the text of the edit in full.
    const QString start = prefix.left(10);
    return {start + low + suffix, start + high + suffix};
}

TFormatDlg::TFormatDlg(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("FormatDlg"));
    setWindowTitle(QStringLiteral("Format"));

    // Kind, digits and plus sign.
    FormatGroup = new QGroupBox(QStringLiteral("Format"), this);
    FixedBtn = new QRadioButton(Lang3("Komma &fest:", "&Fixed:", "&Fixe:"), FormatGroup);
    FloatBtn = new QRadioButton(Lang3("&Fliesskomma:", "F&loat:", "F&lottante:"), FormatGroup);
    HexBtn = new QRadioButton(QStringLiteral("&Hex:"), FormatGroup);
    BinBtn = new QRadioButton(QStringLiteral("&Bin:"), FormatGroup);
    ExpBtn = new QRadioButton(QStringLiteral("&Exp:"), FormatGroup);
    UnformattedBtn =
        new QRadioButton(Lang3("&Unformatiert/$String", "&Unformated/$String", "&Unformated/$String"), FormatGroup);
    auto* kinds = new QButtonGroup(this);
    const std::pair<QRadioButton*, std::uint8_t> buttons[] = {{FixedBtn, F::Fixed}, {FloatBtn, F::Float},
                                                              {HexBtn, F::Hexadecimal}, {BinBtn, F::Binary},
                                                              {ExpBtn, F::Expo}, {UnformattedBtn, F::Unformatted}};
    for (const auto& [button, kind] : buttons) {
        // The button group makes the kinds exclusive. The handlers use clicked, which setChecked
        // does not emit, so code that ticks a button must call chooseKind itself, as showEvent
        // does.
        kinds->addButton(button, kind);
        connect(button, &QRadioButton::clicked, this, [this, kind = kind] { chooseKind(kind); });
    }

    // The value is set before the signal is connected. Otherwise UpdateExamples would run during
    // construction and use controls that are still null.
    auto spin = [this](QWidget* parent, const char* name, int min, int max, int value) {
        auto* s = new QSpinBox(parent);
        s->setObjectName(QLatin1String(name));
        s->setRange(min, max);
        s->setValue(value);
        s->setAlignment(Qt::AlignRight);
        s->setMinimumWidth(52);
        connect(s, &QSpinBox::valueChanged, this, &TFormatDlg::UpdateExamples);
        return s;
    };
    FixedPanel = new QWidget(FormatGroup);
    VK = spin(FixedPanel, "VK", 1, 12, 4);
    NK = spin(FixedPanel, "NK", 0, 12, 2);
    m_vkLabel = new QLabel(Lang3("Vorkomma", "Digits", "Digits"), FixedPanel);
    m_nkLabel = new QLabel(Lang3("Nachkomma", "Digits", "Digits"), FixedPanel);
    m_vkLabel->setBuddy(VK);
    m_nkLabel->setBuddy(NK);
    auto* fixedLayout = new QGridLayout(FixedPanel);
    fixedLayout->setContentsMargins(0, 0, 0, 0);
    fixedLayout->setVerticalSpacing(2);
    fixedLayout->addWidget(m_vkLabel, 0, 0);
    fixedLayout->addWidget(VK, 0, 1);
    fixedLayout->addWidget(m_nkLabel, 1, 0);
    fixedLayout->addWidget(NK, 1, 1);
    fixedLayout->setColumnStretch(0, 1);

    fStellen = spin(FormatGroup, "fStellen", 2, 12, 4);
    m_stellenLabel = new QLabel(Lang3("Stellen", "Digits", "Digits"), FormatGroup);
    m_stellenLabel->setBuddy(fStellen);

    Zero = new QCheckBox(
        Lang3("führende &Nullen unterdrücken", "Suppress leading zero", "Suppression zéro d´entête"), FormatGroup);
    connect(Zero, &QCheckBox::toggled, this, [this](bool on) {
        // The tick goes straight into Flags, unlike the digits, which stay in their spin boxes
        // until ApplyTo. Flags must change before the examples are rebuilt, since they read NoZero
        // from it.
        Flags = on ? (Flags | F::NoZero) : (Flags & ~F::NoZero);
        UpdateExamples();
    });
    cbPlus = new QCheckBox(
        Lang3("&Pluszeichen anzeigen", "Add ´+´ to positive values", "Ajouter ´+´ aux valeurs positives"),
        FormatGroup);
    connect(cbPlus, &QCheckBox::toggled, this, &TFormatDlg::UpdateExamples);

    // The width of the radio indicator plus its gap, so that the Zero box lines up with the text
    // of the button above it.
    const int indent = FixedBtn->style()->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth) +
                       FixedBtn->style()->pixelMetric(QStyle::PM_RadioButtonLabelSpacing);
    auto* grid = new QGridLayout(FormatGroup);
    grid->setVerticalSpacing(1);
    grid->setHorizontalSpacing(12);
    grid->addWidget(FixedBtn, 0, 0, Qt::AlignTop);
    grid->addWidget(FixedPanel, 0, 1);
    auto* zeroRow = new QHBoxLayout;
    zeroRow->setContentsMargins(indent, 0, 0, 4);
    zeroRow->addWidget(Zero);
    grid->addLayout(zeroRow, 1, 0, 1, 2);
    grid->addWidget(FloatBtn, 2, 0);
    auto* stellenRow = new QHBoxLayout;
    stellenRow->setContentsMargins(0, 0, 0, 0);
    stellenRow->addWidget(m_stellenLabel, 1);
    stellenRow->addWidget(fStellen);
    grid->addLayout(stellenRow, 2, 1);
    grid->addWidget(HexBtn, 3, 0);
    grid->addWidget(BinBtn, 4, 0);
    grid->addWidget(ExpBtn, 5, 0);
    grid->addWidget(UnformattedBtn, 6, 0, 1, 2);
    grid->addWidget(cbPlus, 7, 0, 1, 2);
    grid->setRowMinimumHeight(7, cbPlus->sizeHint().height() + 6);
    grid->setColumnStretch(1, 1);

    // Text around the number.
    FrameGroup = new QGroupBox(Lang3("Datenrahmen", "Data frame", "Trame"), this);
    PrefixEdit = new QLineEdit(FrameGroup);
    PrefixEdit->setObjectName(QStringLiteral("PrefixEdit"));
    SuffixEdit = new QLineEdit(FrameGroup);
    SuffixEdit->setObjectName(QStringLiteral("SuffixEdit"));
    for (QLineEdit* edit : {PrefixEdit, SuffixEdit}) {
        // Narrower than a line edit asks for: the dialog keeps its designed width.
        edit->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        edit->setMinimumWidth(60);
    }
    connect(PrefixEdit, &QLineEdit::textChanged, this, &TFormatDlg::UpdateExamples);
    connect(SuffixEdit, &QLineEdit::textChanged, this, &TFormatDlg::UpdateExamples);
    auto* prefixLabel = new QLabel(Lang3("Prefix:", "Prefix:", "Préfixe"), FrameGroup);
    auto* suffixLabel = new QLabel(Lang3("Suffix:", "Suffix:", "Suffixe"), FrameGroup);
    prefixLabel->setBuddy(PrefixEdit);
    suffixLabel->setBuddy(SuffixEdit);
    auto* frame = new QHBoxLayout(FrameGroup);
    frame->addWidget(prefixLabel);
    frame->addWidget(PrefixEdit, 1);
    frame->addSpacing(8);
    frame->addWidget(suffixLabel);
    frame->addWidget(SuffixEdit, 1);

    // Live examples.
    ExamplesGroup = new QGroupBox(Lang3("Formatbeispiele", "Format examples", "Exemples de format"), this);
    QFont mono(QStringLiteral("Courier New"));
    // The style hint leads to another typewriter font where Courier New is not installed, which
    // keeps the characters of both examples in columns.
    mono.setStyleHint(QFont::TypeWriter);
    mono.setPointSizeF(font().pointSizeF() + 1);
    // The caption is used twice: as the fixed text in column 0 and as a placeholder in column 1,
    // which UpdateExamples overwrites when the dialog is shown.
    auto example = [&](const char* name, const QString& caption, int row, QGridLayout* layout) {
        auto* label = new QLabel(caption, ExamplesGroup);
        label->setObjectName(QLatin1String(name));
        label->setFont(mono);
        // Prefix and suffix are free text; as plain text, something like "<b>" appears as typed
        // instead of being taken for markup.
        label->setTextFormat(Qt::PlainText);
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        // A long prefix or suffix must not widen the dialog.
        label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        layout->addWidget(new QLabel(caption, ExamplesGroup), row, 0);
        layout->addWidget(label, row, 1);
        return label;
    };
    auto* examples = new QGridLayout(ExamplesGroup);
    examples->setHorizontalSpacing(12);
    examples->setVerticalSpacing(2);
    MinExample = example("MinExample", QStringLiteral("Min."), 0, examples);
    MaxExample = example("MaxExample", QStringLiteral("Max."), 1, examples);
    examples->setColumnStretch(1, 1);

    // Buttons.
    HelpBtn = new QPushButton(Translate(QStringLiteral("Hilfe")), this);
    HelpBtn->setObjectName(QStringLiteral("HelpBtn"));
    // An auto-default button takes over the Enter key while it has the focus. Help and Cancel give
    // that up, so Enter keeps meaning OK.
    HelpBtn->setAutoDefault(false);
    HelpBtn->setVisible(!RunTimeMode);
    connect(HelpBtn, &QPushButton::clicked, this, &TFormatDlg::help);
    // The shortcut exists even when the Help button is hidden, so help() checks RunTimeMode again.
    auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(f1, &QShortcut::activated, this, &TFormatDlg::help);
    CancelBtn = new QPushButton(Lang3("&Abbrechen", "&Cancel", "&Annuler"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    CancelBtn->setAutoDefault(false);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    OKBtn = new QPushButton(QStringLiteral("&OK"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setDefault(true);
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    for (QPushButton* b : {HelpBtn, CancelBtn, OKBtn})
        b->setMinimumWidth(80);
    auto* buttonRow = new QHBoxLayout;
    buttonRow->addWidget(HelpBtn);
    buttonRow->addStretch(1);
    buttonRow->addWidget(CancelBtn);
    buttonRow->addWidget(OKBtn);

    auto* main = new QVBoxLayout(this);
    main->setContentsMargins(8, 8, 8, 8);
    main->setSpacing(6);
    main->addWidget(FormatGroup);
    main->addWidget(FrameGroup);
    main->addWidget(ExamplesGroup);
    main->addStretch(1);
    main->addSpacing(2);
    main->addLayout(buttonRow);

    // 305 x 384 as designed, larger only when the desktop's font needs it.
    const QSize hint = sizeHint();
    setFixedSize(std::max(305, hint.width()), std::max(384, hint.height()));
    // Centring uses rect(), so it needs the final size set just before.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

// Gives null for a value that matches no single kind; showEvent then leaves buttons and enabled
// states as they are.
QRadioButton* TFormatDlg::kindButton(std::uint8_t kind) const
{
    switch (kind) {
    case F::Fixed: return FixedBtn;
    case F::Float: return FloatBtn;
    case F::Hexadecimal: return HexBtn;
    case F::Binary: return BinBtn;
    case F::Expo: return ExpBtn;
    case F::Unformatted: return UnformattedBtn;
    default: return nullptr;
    }
}

void TFormatDlg::chooseKind(std::uint8_t kind)
{
    // Swaps the kind bits and keeps the others, so NoZero survives a change to another kind and
    // back.
    Flags = std::uint8_t((Flags & ~F::KindMask) | kind);
    const bool fixed = kind == F::Fixed;
    // The unformatted kind is in neither set, which disables all digit fields and the plus sign.
    const bool digits = kind == F::Float || kind == F::Hexadecimal || kind == F::Binary || kind == F::Expo;
    // The element type is spelled out because the list mixes check box, spin boxes and labels,
    // from which no common type is deduced.
    for (QWidget* w : std::initializer_list<QWidget*>{Zero, VK, NK, m_vkLabel, m_nkLabel})
        w->setEnabled(fixed);
    fStellen->setEnabled(digits);
    m_stellenLabel->setEnabled(digits);
    cbPlus->setEnabled(fixed || kind == F::Float || kind == F::Expo);
    UpdateExamples();
}

void TFormatDlg::UpdateExamples()
{
    // The kind comes from Flags, not from the radio buttons, so whoever changes the kind must
    // update Flags first.
    const auto [low, high] = FormatExamples(Flags, VK->value(), NK->value(), fStellen->value(), cbPlus->isChecked(),
                                            PrefixEdit->text(), SuffixEdit->text());
    MinExample->setText(low);
    MaxExample->setText(high);
}

void TFormatDlg::showEvent(QShowEvent* event)
{
    // Flags is read at show time, so it may be set at any point between construction and showing.
    const std::uint8_t kind = FormatKind(Flags);
    if (QRadioButton* button = kindButton(kind)) {
        button->setChecked(true);
        chooseKind(kind);
    }
    // If the tick changes, its handler writes the same NoZero bit back to Flags. If it does not,
    // no signal comes, so the examples are rebuilt explicitly below.
    Zero->setChecked(Flags & F::NoZero);
    UpdateExamples();
    QDialog::showEvent(event);
}

void TFormatDlg::SetFormat(const TFormat& format)
{
    // Flags goes first because the setters below can trigger UpdateExamples, which reads it.
    Flags = format.Flags;
    switch (FormatKind(format.Flags)) {
    case F::Fixed:
        // Spin boxes clamp to their range: 15 digits would show as 12, and OK would then store 12.
        // Fields the kind does not use keep their starting values.
        VK->setValue(format.Digits);
        NK->setValue(format.Decimals);
        break;
    case F::Float:
    case F::Hexadecimal:
    case F::Binary:
    case F::Expo:
        fStellen->setValue(format.Digits);
        break;
    default:
        break;
    }
    PrefixEdit->setText(format.Prefix);
    SuffixEdit->setText(format.Suffix);
    cbPlus->setChecked(format.Plus);
}

// Writes only the digit fields that belong to the chosen kind. Decimals changes for the fixed kind
// alone, and the unformatted kind leaves both Digits and Decimals as they were.
void TFormatDlg::ApplyTo(TFormat& format) const
{
    format.Flags = Flags;
    switch (FormatKind(Flags)) {
    case F::Fixed:
        format.Digits = VK->value();
        format.Decimals = NK->value();
        break;
    case F::Float:
    case F::Hexadecimal:
    case F::Binary:
    case F::Expo:
        format.Digits = fStellen->value();
        break;
    default:
        break;
    }
    format.Suffix = SuffixEdit->text();
    format.Prefix = PrefixEdit->text();
    // Stored whatever the kind, even while the box is disabled.
    format.Plus = cbPlus->isChecked();
}

void TFormatDlg::help()
{
    if (!RunTimeMode)
        ShowHelpContext(HelpContext);
}

bool EditFormat(TFormat& format, const QString& caption, QWidget* parent)
{
    TFormatDlg dialog(parent);
    dialog.setWindowTitle(caption);
    // Must come before exec, because showEvent sets up the controls from Flags.
    dialog.SetFormat(format);
    // Cancel, Escape and the close button all end here with the caller's format untouched.
    if (dialog.exec() != QDialog::Accepted)
        return false;
    dialog.ApplyTo(format);
    return true;
}
