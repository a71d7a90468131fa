// The serial blocks' settings form as data: the parts each mode shows, the
// framing preview, the number format's flag rules and range texts, the
// texts in three languages, the fold sizes and the window seam.

#include "hardware/framework/links/ComDlgModel.h"

#include "core/Globals.h"
#include "hardware/framework/Comm.h"
#include "core/PropertyDlg.h"
#include "tests/support/hardware/TestInterface.h"

#include <gtest/gtest.h>

namespace {

// Checks the settings form's data model without opening a window: tables of cases go through its
// functions, and the results are compared with fixed texts, flags and sizes. The texts follow the
// global Language at the moment of the call, so a ScopedLanguage has to stand before the call it
// is meant for and puts the old value back when its scope ends. The last test puts a function in
// place of the modal window and must take it out again, since that seam is global too.
class ScopedLanguage {
public:
    // The initializer saves the old value before the body overwrites it.
    explicit ScopedLanguage(std::uint8_t language) : m_saved(Language) { Language = language; }
    ~ScopedLanguage() { Language = m_saved; }
    // A copy would restore the language a second time, at the end of its own life.
    ScopedLanguage(const ScopedLanguage&) = delete;
    ScopedLanguage& operator=(const ScopedLanguage&) = delete;

private:
    std::uint8_t m_saved;
};

TEST(ComDlgModel, EachModeShowsItsButtons)
{
    struct Case {
        int mode;
        bool explanation, sequences, format, sync, framing, parameters;
    };
    const Case cases[] = {
        {0, true, false, false, false, true, true},   // send byte
        {1, true, true, false, false, true, true},    // send sequence
        {2, true, false, true, false, true, true},    // send value
        {3, true, false, false, false, false, true},  // receive byte
        {4, true, false, false, true, false, true},   // receive value
        {5, true, false, false, false, false, false}, // RTS / DTR
        {6, false, false, false, false, true, true},  // send string
        {7, false, false, false, true, false, true},  // receive string
    };
    // The mode streamed behind each check names the failing row, as the loop runs on after a
    // failed EXPECT.
    for (const Case& c : cases) {
        const TComDlgParts p = ComDlgParts(c.mode);
        EXPECT_EQ(p.Explanation, c.explanation) << c.mode;
        EXPECT_EQ(p.Sequences, c.sequences) << c.mode;
        EXPECT_EQ(p.Format, c.format) << c.mode;
        EXPECT_EQ(p.Sync, c.sync) << c.mode;
        EXPECT_EQ(p.Framing, c.framing) << c.mode;
        EXPECT_EQ(p.Parameters, c.parameters) << c.mode;
        // Only modes with an explanation have a text for it.
        EXPECT_EQ(ComDlgText::Explanation(c.mode).isEmpty(), !c.explanation) << c.mode;
    }
}

TEST(ComDlgModel, TheFramingPreviewPutsTheValueBetweenPrefixAndSuffix)
{
    // Each byte appears as a blank and two hex digits, so the decimal list 13 10 becomes " 0D 0A".
    // In the third row $1FF gives the one byte 1F: the third hex digit is dropped and 3 follows as
    // 03.
    struct Case {
        std::uint8_t language;
        const char* prefix;
        const char* suffix;
        const char* preview;
    };
    const Case cases[] = {
        {0, "", "13 10", " <Wert> 0D 0A"},
        {1, "$02 \"a\"", "", " 02 61 <Data>"},
        {2, "27", "$1FF 3", " 1B <Donnée> 1F 03"},
        {0, "", "", " <Wert>"},
    };
    for (const Case& c : cases) {
        ScopedLanguage language(c.language);
        EXPECT_EQ(FramePreview(QString::fromUtf8(c.prefix), QString::fromUtf8(c.suffix)), QString::fromUtf8(c.preview))
            << c.prefix << " / " << c.suffix;
    }
    // A long prefix leaves the line at 255 characters.
    ScopedLanguage german(0);
    // 120 numbers at three characters each make 360, so the prefix alone overfills the line: 85
    // bytes fill the 255 characters and neither the value nor the suffix gets in.
    const QString longList = QStringLiteral("1 ").repeated(120);
    const QString line = FramePreview(longList, longList);
    EXPECT_EQ(line.size(), 255);
    EXPECT_TRUE(line.startsWith(QStringLiteral(" 01 01")));
}

TEST(ComDlgModel, ChoosingAFormatKeepsTheOtherBits)
{
    using K = TNumberFormatModel::Kind;
    // Fixed is bit 1, float bit 4 and exponential bit 8; choosing clears these three and sets one.
    // 0x45 with exponential becomes 0x40 | 8 = 0x48. Fixed opens the digit and decimal fields,
    // float the significant digits, exponential neither.
    struct Case {
        std::uint8_t flags;
        K kind;
        std::uint8_t after;
        bool fixedFields, significant;
    };
    const Case cases[] = {
        {1 | 2, K::Float, 4 | 2, false, true},          // the leading-zero bit stays
        {1, K::Float, 4, false, true},
        {4 | 2, K::Fixed, 1 | 2, true, false},
        {0x40 | 1 | 4, K::Exponential, 0x40 | 8, false, false},  // unknown bits stay
        {8 | 0x80, K::Fixed, 1 | 0x80, true, false},
    };
    for (const Case& c : cases) {
        TNumberFormatModel f;
        f.Flags = c.flags;
        f.Choose(c.kind);
        // The casts to int print numbers; a uint8_t would go into the message as a character.
        EXPECT_EQ(int(f.Flags), int(c.after)) << int(c.flags) << " " << int(c.kind);
        EXPECT_EQ(f.Chosen(), c.kind);
        EXPECT_EQ(f.FixedFieldsEnabled(), c.fixedFields) << int(c.kind);
        EXPECT_EQ(f.SignificantEnabled(), c.significant) << int(c.kind);
    }

    // The check box sets and clears bit 2 alone.
    TNumberFormatModel f;
    // 0x44 is the float bit and an unknown bit; both must outlast setting and clearing.
    f.Flags = 0x44;
    f.SetSuppressZeros(true);
    EXPECT_EQ(int(f.Flags), 0x46);
    f.SetSuppressZeros(false);
    EXPECT_EQ(int(f.Flags), 0x44);
}

TEST(ComDlgModel, ShowingTheFormatDialogChoosesTheFirstSetFormat)
{
    using K = TNumberFormatModel::Kind;
    // Unlike Choose, Shown gets no kind and finds it in the flags. With several format bits set
    // fixed wins, and 1 | 4 | 8 = 13 shrinks to 1, so merely showing the dialog can change the
    // flags.
    struct Case {
        std::uint8_t flags;
        K chosen;
        std::uint8_t after;
    };
    const Case cases[] = {
        {1, K::Fixed, 1},
        {4 | 2, K::Float, 4 | 2},
        {8, K::Exponential, 8},
        {1 | 4 | 8, K::Fixed, 1},  // the fixed handler clears the others first
        {2, K::None, 2},           // nothing chosen, everything enabled
    };
    for (const Case& c : cases) {
        TNumberFormatModel f;
        f.Flags = c.flags;
        f.Shown();
        EXPECT_EQ(f.Chosen(), c.chosen) << int(c.flags);
        EXPECT_EQ(int(f.Flags), int(c.after)) << int(c.flags);
    }
    // Without any format bit there is no kind to compute a range for, so both texts stay empty
    // while the fields stay open.
    TNumberFormatModel none;
    none.Flags = 0;
    none.Shown();
    EXPECT_TRUE(none.FixedFieldsEnabled() && none.SignificantEnabled());
    EXPECT_TRUE(none.FromText().isEmpty() && none.ToText().isEmpty());
}

TEST(ComDlgModel, RangeTextsFollowTheFormat)
{
    using K = TNumberFormatModel::Kind;
    // Fixed with 4 digits and 2 decimals runs from 0000,01 to 9999,99; suppressed zeros shorten
    // only the lower text, to 0,01. Float goes by the significant digits: 4 of them give 0,001 to
    // 9999, and 2 give 0,1 to 99.
    struct Case {
        std::uint8_t language;
        K kind;
        bool suppress;
        int digits, decimals, significant;
        const char* from;
        const char* to;
    };
    const Case cases[] = {
        {0, K::Fixed, false, 4, 2, 4, "von  +/- 0000,01", "bis    +/- 9999,99"},
        {1, K::Fixed, true, 4, 2, 4, "from  +/- 0,01", "to    +/- 9999,99"},
        {0, K::Fixed, false, 1, 5, 4, "von  +/- 0,00001", "bis    +/- 9,99999"},
        {2, K::Float, false, 4, 2, 4, "depuis  +/- 0,001", "jusqu´à    +/- 9999"},
        {0, K::Float, true, 4, 2, 2, "von  +/- 0,1", "bis    +/- 99"},
        {1, K::Exponential, false, 4, 2, 4, "-1.234567890E+/-99", " 1.234567890E+/-99"},
    };
    for (const Case& c : cases) {
        ScopedLanguage language(c.language);
        TNumberFormatModel f;
        f.Digits = c.digits;
        f.Decimals = c.decimals;
        f.SignificantDigits = c.significant;
        // The order of these two calls is free: Choose keeps the zero bit, and the setter touches
        // nothing else.
        f.Choose(c.kind);
        f.SetSuppressZeros(c.suppress);
        EXPECT_EQ(f.FromText(), QString::fromUtf8(c.from)) << c.from;
        EXPECT_EQ(f.ToText(), QString::fromUtf8(c.to)) << c.to;
    }
}

TEST(ComDlgModel, TextsInThreeLanguages)
{
    // A name without a text yields an empty string and no error, as the last row shows; FloatLabel
    // has a text in German only.
    struct Case {
        const char* name;
        const char* german;
        const char* english;
        const char* french;
    };
    const Case cases[] = {
        {"PortGroup", "Anschluß", "COM port", "Port COM"},
        {"Cancel", "&Abbrechen", "&Cancel", "&Annuler"},
        {"DataBitsLabel", "Data-Bits:", "Data-Bits:", "Données:"},
        {"SyncButton", "&Synchronzeichen definieren...", "&Define sync. bytes...", "&Définir octet sync..."},
        {"FoldButton", "&erweitert >>>", "&Pin information >>>", "&Information broche >>>"},
        {"FramePreviewLabel", "Übertragungsvorschau (HEX):", "Preview [HEX]", "Vue-péliminaire [HEX]"},
        {"SequencesCaption", "Bytefolgen definieren", "Byte sequences", "Séquence d´octets"},
        {"SyncLabel", "Definition der Synchronzeichenkette::", "Sync. bytes definition:", "Définition octets sync.:"},
        {"FloatLabel", "fließend:", "", ""},
        {"DecimalsLabel", "Nachkomma", "Digits", "Digits"},
        {"RuntimeEdit", "Zur Laufzeit einstellbar", "Editable at run-time", "Modifiable en mode-RUN"},
        {"NoSuchControl", "", "", ""},
    };
    for (const Case& c : cases) {
        // The position in this array is the language number: 0 German, 1 English, 2 French.
        const char* expected[] = {c.german, c.english, c.french};
        for (std::uint8_t l = 0; l < 3; ++l) {
            ScopedLanguage language(l);
            EXPECT_EQ(ComDlgText::Get(c.name), QString::fromUtf8(expected[l])) << c.name << " " << int(l);
        }
    }
    const char* none[] = {"KEIN", "None", "Aucun"};
    for (std::uint8_t l = 0; l < 3; ++l) {
        ScopedLanguage language(l);
        // The entry for no port takes index 0, so an index in the list equals its COM number.
        const QStringList ports = ComDlgText::PortItems();
        // Every port the serial lines take.
        ASSERT_EQ(ports.size(), kMaxComPort + 1);
        EXPECT_EQ(ports.first(), QString::fromUtf8(none[l]));
        EXPECT_EQ(ports.last(), QStringLiteral("COM%1").arg(kMaxComPort));
        // Each language has explanations of its own, and help for the syntax.
        EXPECT_TRUE(ComDlgText::Get("SyncHelp").contains(QStringLiteral("$0D $0A")));
    }
    EXPECT_EQ(ComDlgText::BaudItems().size(), 15);
    EXPECT_EQ(ComDlgText::BaudItems().at(14), QStringLiteral("256000"));
    EXPECT_EQ(ComDlgText::StopBitsItems().at(1), QStringLiteral("1,5"));
    ScopedLanguage english(1);
    // Fetched before the language changes, since each call looks at Language anew.
    const QString englishText = ComDlgText::Explanation(3);
    // A plain assignment is enough here: the guard above still restores the value it saved before
    // English was set.
    Language = 2;
    EXPECT_NE(ComDlgText::Explanation(3), englishText);
}

TEST(ComDlgModel, TheSequenceTableAndTheFoldSizes)
{
    const TComDlgModel model;
    // One heading row and 256 byte values: the sequence for byte n is in row n + 1, so $AB = 171
    // is found in row 172.
    ASSERT_EQ(model.Sequences.size(), 257);
    EXPECT_EQ(model.Sequences.first(), QStringLiteral(" Definition"));
    EXPECT_TRUE(model.Sequences.at(256).isEmpty());
    EXPECT_EQ(ComDlgText::SequenceRowLabel(0), QStringLiteral(" Nr."));
    EXPECT_EQ(ComDlgText::SequenceRowLabel(1), QStringLiteral(" $00"));
    EXPECT_EQ(ComDlgText::SequenceRowLabel(0xAB + 1), QStringLiteral(" $AB"));
    EXPECT_EQ(ComDlgText::SequenceRowLabel(256), QStringLiteral(" $FF"));

    EXPECT_EQ(TComDlgModel::FoldedWidth(400), 400);
    // Unfolding adds the second width and 10 more: 400 + 210 + 10 = 620.
    EXPECT_EQ(TComDlgModel::UnfoldedWidth(400, 210), 620);
    EXPECT_EQ(TComDlgModel::ShownHeight(401), 321);  // 320.8 rounded
    // 405 * 0.8 is exactly 324, so nothing is rounded here.
    EXPECT_EQ(TComDlgModel::ShownHeight(405), 324);
}

TEST(ComDlgModel, TheWindowSeamAndThePinEditorsEdits)
{
    // Declared before the model and so destroyed after it, because the model is given this
    // device's ports.
    TTestInterface device(2, 2);
    TComDlgModel model;
    model.Prefix = QStringLiteral("$02");

    // No window: Cancel, and nothing changes.
    EXPECT_EQ(model.ShowModal(), mrCancel);
    EXPECT_EQ(model.Prefix, QStringLiteral("$02"));

    // mrNone stands for a window closed without an answer and must come back as Cancel.
    for (const int answer : {int(mrOk), int(mrCancel), int(mrNone)}) {
        SetComDlgWindow([answer](TComDlgModel& m) {
            if (answer == mrOk) {
                m.PinEdit().GridClick(1);
                m.PinEdit().EditDescription(1, QStringLiteral("Neu"));
                m.Accept();
            }
            return answer;
        });
        // Needed in each pass, as the port list is empty again once ShowModal has returned.
        model.SetPinPorts(device);
        EXPECT_EQ(model.ShowModal(), answer == mrOk ? mrOk : mrCancel) << answer;
    }
    // An empty function removes the window, so the last ShowModal answers Cancel again and later
    // tests find no leftover.
    SetComDlgWindow({});
    // The edit reached the device's own pin, not a copy; number 1 in the editor is pin 0 of the
    // port.
    EXPECT_EQ(device.Out->Pin(0).Description, QStringLiteral("Neu"));
    EXPECT_TRUE(model.PinEdit().Portliste().empty());
    EXPECT_EQ(model.ShowModal(), mrCancel);
}

} // namespace
