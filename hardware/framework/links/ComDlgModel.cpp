/*
 * Holds the values, rules and texts behind a serial port dialog without creating a window itself.
 * A window function registered with SetComDlgWindow draws the form; ShowModal hands it the model
 * and turns its answer into mrOk or mrCancel. Pin ports go in through SetPinPorts before that, and
 * Accept has to run before the window function returns, because ShowModal then detaches the pin
 * editor. The number format keeps its choice both in Flags and in m_chosen, and the range preview
 * reads m_chosen. Captions are looked up by key and their language is picked at each call.
 */
#include "hardware/framework/links/ComDlgModel.h"

#include "hardware/framework/Comm.h"
#include "hardware/framework/IOInterface.h"
#include "hardware/framework/ByteList.h"

#include "core/Globals.h"
#include "core/PropertyDlg.h"
#include "core/Translation.h"

#include <cstring>

namespace {

// Returned by reference: SetComDlgWindow assigns through it and ShowModal reads the same object.
ComDlgWindowFunction& comDlgWindow()
{
    // Created on the first call, so a window can be registered from another file's static
    // initialisation whatever the order. It stays empty until then, which ShowModal checks for.
    static ComDlgWindowFunction f;
    return f;
}

// The range preview's numbers: `count` copies of `digit`.
QString repeated(char digit, int count)
{
    // A negative count gives an empty text: FromText asks for SignificantDigits - 1 zeros, which
    // is -1 when SignificantDigits is 0.
    return QString(qMax(0, count), QLatin1Char(digit));
}

// The last character replaced by "1": the smallest step of the format.
QString smallestStep(QString text)
{
    // "000,00" becomes "000,01". The check keeps an empty text from being indexed at -1.
    if (!text.isEmpty())
        text[text.size() - 1] = u'1';
    return text;
}

// Starts the lower line of the range preview for Fixed and Float; the exponential line goes
// without a word.
QString fromWord()
{
    return Lang3("von", "from", "depuis");
}

QString toWord()
{
    return Lang3("bis", "to", "jusqu´à");
}

// The byte-list syntax every sub-dialog explains.
QString syntaxHelp()
{
    // Get appends this text to the help of the frame, sequence and sync dialogs, so a change here
    // shows in all three. The examples agree with each other: 13 10 and $0D $0A are the same two
    // bytes.
    return Lang3("Die Bytes werden als Text angegeben:\n"
                 "1. Textkonstanten in Anführungszeichen, z. B. \"AT\"\n"
                 "2. Bytewerte als Dezimalzahlen, z. B. 13 10\n"
                 "3. Bytewerte hexadezimal mit \"$\", z. B. $0D $0A\n"
                 "Die Werte werden durch Leerzeichen getrennt.",
                 "The bytes are given as text:\n"
                 "1. Text constants in double quotes, e.g. \"AT\"\n"
                 "2. Byte values as decimal numbers, e.g. 13 10\n"
                 "3. Byte values in hexadecimal with \"$\", e.g. $0D $0A\n"
                 "Separate the values by blanks.",
                 "Les octets sont donnés sous forme de texte:\n"
                 "1. Constantes texte entre guillemets, p. ex. \"AT\"\n"
                 "2. Valeurs d´octets en décimal, p. ex. 13 10\n"
                 "3. Valeurs d´octets en hexadécimal avec \"$\", p. ex. $0D $0A\n"
                 "Les valeurs sont séparées par des espaces.");
}

// One caption in three languages. Get searches the table from the top and takes the first match,
// so a second row with the same name would never be reached. The pointers refer to string literals
// and need no freeing.
struct Text {
    const char* name;
    const char* german;
    const char* english;
    const char* french;
};

// The controls' captions. Where a language keeps the German text, the
// entry repeats it.
constexpr Text kTexts[] = {
    {"PortGroup", "Anschluß", "COM port", "Port COM"},
    {"ParamGroup", "Parameter", "Parameter", "Parameter"},
    {"BaudLabel", "Baud:", "Baud:", "Baud:"},
    {"DataBitsLabel", "Data-Bits:", "Data-Bits:", "Données:"},
    {"ParityLabel", "Parity:", "Parity:", "Parité:"},
    {"StopBitsLabel", "Stop-Bits:", "Stop-Bits:", "Bits Stop:"},
    {"OK", "&OK", "&OK", "&OK"},
    {"Cancel", "&Abbrechen", "&Cancel", "&Annuler"},
    {"SyncButton", "&Synchronzeichen definieren...", "&Define sync. bytes...", "&Définir octet sync..."},
    {"FrameButton", "&Übertragung einrahmen...", "&Frame parameters...", "&Paramètres trame..."},
    {"SequencesButton", "Bytefolgen definieren...", "&Byte sequences...", "&Séquence octets..."},
    {"FormatButton", "Zahlenwert formatieren...", "&Format value...", "&Format valeur..."},
    {"FoldButton", "&erweitert >>>", "&Pin information >>>", "&Information broche >>>"},
    {"FrameCaption", "Übertragung einrahmen", "Frame parameters", "Paramètres trame"},
    {"PrefixLabel", "Präfix (wird vor dem Wert gesendet)", "Prefix (send before data)",
     "Préfixe (envoyé avant la valeur)"},
    {"SuffixLabel", "Suffix (wird nach dem Wert gesendet)", "Suffix (send after data)",
     "Suffixe (envoyé après la valeur)"},
    {"FramePreviewLabel", "Übertragungsvorschau (HEX):", "Preview [HEX]", "Vue-péliminaire [HEX]"},
    {"SequencesCaption", "Bytefolgen definieren", "Byte sequences", "Séquence d´octets"},
    {"SequencesPreviewLabel", "Übertragungsvorschau (HEX)", "Preview [HEX]", "Pré-visualisation [HEX]"},
    {"SyncCaption", "Synchronzeichen definieren", "Define sync. bytes", "Definir octets sync."},
    {"SyncLabel", "Definition der Synchronzeichenkette::", "Sync. bytes definition:", "Définition octets sync.:"},
    {"SyncPreviewLabel", "Synchronzeichen (HEX):", "Preview sync. bytes [HEX]",
     "Vue-préliminaire octets sync. [HEX]"},
    {"FormatCaption", "Zahlenwert formatieren", "Format value", "Valeur format"},
    {"FormatGroup", "Ausgabeformat", "Output format", "Format sortie"},
    {"FixedRadio", "Komma &fest:", "&Fixed", "&Fixe"},
    {"DigitsLabel", "Vorkomma", "Digits", "Digits"},
    {"DecimalsLabel", "Nachkomma", "Digits", "Digits"},
    {"SuppressZerosBox", "führende &Nullen unterdrücken", "Suppress leading zero", "Supprimer zéro d´entête"},
    {"FloatRadio", "&Komma", "&Float", "&Flottante"},
    {"FloatLabel", "fließend:", "", ""},
    {"SignificantLabel", "Stellen", "Digits", "Digits"},
    {"ExponentialRadio", "&wissenschaftliche Exponentialdarstellung", "&Scientific format", "&Format scientifique"},
    {"RangeGroup", "Bereich", "Range", "Gamme"},
};

} // namespace

// ---------------------------------------------------------------- parts

TComDlgParts ComDlgParts(int mode)
{
    // Mode 2, for example, gets Explanation, Format, Framing and Parameters, while mode 5 gets the
    // explanation alone. A mode outside 0..7 is not rejected: it gets just Parameters.
    TComDlgParts parts;
    // The range has to match the cases of ComDlgText::Explanation, which returns an empty text for
    // other modes.
    parts.Explanation = mode >= 0 && mode <= 5;
    parts.Sequences = mode == 1;
    parts.Format = mode == 2;
    parts.Sync = mode == 4 || mode == 7;
    parts.Framing = mode == 0 || mode == 1 || mode == 2 || mode == 6;
    parts.Parameters = mode != 5;
    return parts;
}

// ---------------------------------------------------------------- number format

void TNumberFormatModel::Shown()
{
    // Flags may have been set from outside since the last showing, so the choice is derived from
    // them again. With no format bit set it stays None and both range texts are empty.
    m_chosen = None;
    // The order decides when several format bits are set: Choose clears the other bits, so the
    // later tests fail. Flags 13 (1, 4 and 8) becomes 1 and Fixed wins; 12 becomes 4 and Float
    // wins.
    if (Flags & 1)
        Choose(Fixed);
    if (Flags & 4)
        Choose(Float);
    if (Flags & 8)
        Choose(Exponential);
}

// Keeps the format bits exclusive and m_chosen in step with them. None returns early and changes
// neither, so it can't be used to clear a choice.
void TNumberFormatModel::Choose(Kind kind)
{
    constexpr std::uint8_t formatBits = 1 | 4 | 8;
    std::uint8_t bit = 0;
    switch (kind) {
    case Fixed: bit = 1; break;
    case Float: bit = 4; break;
    case Exponential: bit = 8; break;
    case None: return;
    }
    // Bit 2, the suppressed zeros, lies outside the mask and survives a change of format: Flags 3
    // with Float gives (3 & ~13) | 4 = 6.
    Flags = std::uint8_t((Flags & ~formatBits) | bit);
    m_chosen = kind;
}

void TNumberFormatModel::SetSuppressZeros(bool on)
{
    // The bit operators work on int, hence the casts back to eight bits. The format bits are left
    // alone: switching off turns 3 into 1.
    Flags = on ? std::uint8_t(Flags | 2) : std::uint8_t(Flags & ~2);
}

// Reads m_chosen and not Flags, so after Flags are assigned directly, Shown has to run before the
// text follows them.
QString TNumberFormatModel::FromText() const
{
    switch (m_chosen) {
    case Exponential: return QStringLiteral("-1.234567890E+/-99");
    // Four significant digits give "0," and three zeros, and the last zero turns into 1: "0,001".
    // The digit before the comma counts as one of the four.
    case Float: return fromWord() + smallestStep(QStringLiteral("  +/- 0,") + repeated('0', SignificantDigits - 1));
    case Fixed:
        // Digits 3 and Decimals 2 give "000,01", or "0,01" with leading zeros suppressed. The step
        // is taken from the joined text, so the 1 lands in the last decimal place.
        return fromWord() + smallestStep(QStringLiteral("  +/- ") + (SuppressZeros() ? QStringLiteral("0") : repeated('0', Digits))
                                         + u',' + repeated('0', Decimals));
    case None: break;
    }
    return {};
}

// The upper end of the same range, all nines: Digits 3 and Decimals 2 give "999,99", four
// significant digits "9999". Suppressed zeros make no difference here, as no leading zero is
// shown.
QString TNumberFormatModel::ToText() const
{
    switch (m_chosen) {
    case Exponential: return QStringLiteral(" 1.234567890E+/-99");
    case Float: return toWord() + QStringLiteral("    +/- ") + repeated('9', SignificantDigits);
    case Fixed: return toWord() + QStringLiteral("    +/- ") + repeated('9', Digits) + u',' + repeated('9', Decimals);
    case None: break;
    }
    return {};
}

// ---------------------------------------------------------------- the form

TComDlgModel::TComDlgModel()
{
    // Entry 0 is the heading of the definitions' column and the sequences start at entry 1, the
    // same numbering SequenceRowLabel uses: the sequence for byte value n is entry n + 1.
    Sequences.reserve(kSequenceCount);
    Sequences << QStringLiteral(" Definition");
    for (int i = 1; i < kSequenceCount; ++i)
        Sequences << QString();
}

// The interface's ports have to stay alive until ShowModal has returned, since the pin editor is
// detached only there.
void TComDlgModel::SetPinPorts(TIOInterface& iface)
{
    m_pinEdit.SetPortliste(iface.SubPorts);
}

// Writes the descriptions typed so far to the pins. ShowModal doesn't call it, even for mrOk, so a
// result of mrOk alone stores nothing.
void TComDlgModel::Accept()
{
    m_pinEdit.StoreDescriptions();
}

int TComDlgModel::ShowModal()
{
    const ComDlgWindowFunction& show = comDlgWindow();
    // Without a registered window the call is skipped and the result is mrCancel. Any answer other
    // than mrOk also counts as cancel, so callers have just two results to handle.
    const int result = show && show(*this) == mrOk ? mrOk : mrCancel;
    // Edits not taken over go with the form; the ports may go after it.
    m_pinEdit.Detach();
    // The pin editor is detached by now on both paths, so Accept is too late after this point.
    return result;
}

// Replaces the window registered before. An empty function unregisters it, and ShowModal then
// cancels at once.
void SetComDlgWindow(ComDlgWindowFunction show)
{
    comDlgWindow() = std::move(show);
}

// The limit applies to the joined text, so a long prefix pushes out the suffix first and then the
// placeholder for the data.
QString FramePreview(const QString& prefix, const QString& suffix)
{
    return (ByteListPreview(prefix) + Lang3(" <Wert>", " <Data>", " <Donnée>") + ByteListPreview(suffix))
        .left(kMaxBytePreview);
}

// ---------------------------------------------------------------- texts

namespace ComDlgText {

// "None" takes index 0, so an entry's index is its port number: index 3 is COM3. The loop includes
// kMaxComPort, which makes kMaxComPort + 1 entries.
QStringList PortItems()
{
    QStringList items{Lang3("KEIN", "None", "Aucun")};
    for (int i = 1; i <= kMaxComPort; ++i)
        items << QStringLiteral("COM%1").arg(i);
    return items;
}

// Rising order; a rate inserted in the middle shifts the index of those after it, such as "9600"
// at index 6.
QStringList BaudItems()
{
    return {QStringLiteral("110"),   QStringLiteral("300"),    QStringLiteral("600"),    QStringLiteral("1200"),
            QStringLiteral("2400"),  QStringLiteral("4800"),   QStringLiteral("9600"),   QStringLiteral("14400"),
            QStringLiteral("19200"), QStringLiteral("38400"),  QStringLiteral("56000"),  QStringLiteral("57600"),
            QStringLiteral("115200"), QStringLiteral("128000"), QStringLiteral("256000")};
}

// Index plus 4 is the number of bits: index 4 is "8".
QStringList DataBitsItems()
{
    return {QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("7"), QStringLiteral("8")};
}

// The same order as the Windows constants, from NOPARITY 0 to SPACEPARITY 4. The names are not
// translated.
QStringList ParityItems()
{
    return {QStringLiteral("None"), QStringLiteral("Odd"), QStringLiteral("Even"), QStringLiteral("Mark"),
            QStringLiteral("Space")};
}

// The order of the Windows constants ONESTOPBIT 0, ONE5STOPBITS 1 and TWOSTOPBITS 2. The decimal
// comma is used in each language.
QStringList StopBitsItems()
{
    return {QStringLiteral("1"), QStringLiteral("1,5"), QStringLiteral("2")};
}

QString SequenceRowLabel(int row)
{
    // Row 0 is the heading, matching entry 0 of TComDlgModel::Sequences; a negative row gets the
    // heading too.
    if (row <= 0)
        return QStringLiteral(" Nr.");
    // Two hexadecimal digits, padded with zero: row 1 is " $00", row 11 " $0A" and row 256 " $FF".
    return QStringLiteral(" $") + QStringLiteral("%1").arg(row - 1, 2, 16, QLatin1Char('0')).toUpper();
}

QString Explanation(int mode)
{
    switch (mode) {
    case 0:
        return Lang3("Sendet bei einer negativen Flanke am Eingang SND das Byte, das an den Eingängen D0..D7 "
                     "anliegt. Davor und danach können weitere Bytes gesendet werden (Übertragung einrahmen).",
                     "At a falling edge at the SND input, sends the byte present at the inputs D0..D7. "
                     "Further bytes can be sent before and after it (frame parameters).",
                     "Sur un front descendant à l´entrée SND, envoie l´octet présent aux entrées D0..D7. "
                     "D´autres octets peuvent être envoyés avant et après (paramètres trame).");
    case 1:
        return Lang3("Sendet bei einer negativen Flanke am Eingang SND eine von 256 Bytefolgen; die Eingänge "
                     "DS0..DS7 wählen sie aus. Davor und danach können weitere Bytes gesendet werden "
                     "(Übertragung einrahmen).",
                     "At a falling edge at the SND input, sends one of 256 byte sequences, selected by the "
                     "inputs DS0..DS7. Further bytes can be sent before and after it (frame parameters).",
                     "Sur un front descendant à l´entrée SND, envoie l´une des 256 séquences d´octets, "
                     "choisie par les entrées DS0..DS7. D´autres octets peuvent être envoyés avant et après "
                     "(paramètres trame).");
    case 2:
        return Lang3("Sendet bei einer negativen Flanke am Eingang SND den Zahlenwert am Eingang Z als Text "
                     "im eingestellten Format. Davor und danach können weitere Bytes gesendet werden "
                     "(Übertragung einrahmen).",
                     "At a falling edge at the SND input, sends the value at the input Z as text in the chosen "
                     "format. Further bytes can be sent before and after it (frame parameters).",
                     "Sur un front descendant à l´entrée SND, envoie la valeur de l´entrée Z sous forme de "
                     "texte dans le format choisi. D´autres octets peuvent être envoyés avant et après "
                     "(paramètres trame).");
    case 3:
        return Lang3("Eine negative Flanke am Takteingang CK wartet auf ein Byte; solange gewartet wird, ist "
                     "BSY gesetzt. Das empfangene Byte erscheint an den Ausgängen DI0..DI7.",
                     "A falling edge at the clock input CK waits for one byte; BSY is set while it waits. The "
                     "byte received appears at the outputs DI0..DI7.",
                     "Un front descendant à l´entrée d´horloge CK attend un octet; BSY est actif pendant "
                     "l´attente. L´octet reçu apparaît aux sorties DI0..DI7.");
    case 4:
        return Lang3("Empfängt einen Zahlenwert, der als Text gesendet wird (ganze Zahl, Fließkomma oder "
                     "wissenschaftliche Darstellung), abgeschlossen von einem oder mehreren Synchronzeichen. "
                     "Eine negative Flanke an CK startet den Empfang; BSY zeigt das Warten.",
                     "Receives a value sent as text (integer, float or scientific format), ended by one or more "
                     "sync bytes. A falling edge at CK starts the reception; BSY shows the wait.",
                     "Reçoit une valeur envoyée sous forme de texte (entier, flottant ou format scientifique), "
                     "terminée par un ou plusieurs octets sync. Un front descendant à CK démarre la réception; "
                     "BSY indique l´attente.");
    case 5:
        return Lang3("Setzt die Leitungen DTR und RTS der Schnittstelle nach den Eingängen DTR und RTS. Manche "
                     "Geräte beziehen über sie ihre Stromversorgung.",
                     "Sets the DTR and RTS lines of the port from the inputs DTR and RTS. Some devices draw their "
                     "power supply from them.",
                     "Règle les lignes DTR et RTS du port selon les entrées DTR et RTS. Certains appareils en "
                     "tirent leur alimentation.");
    // Modes 6 and 7 end here although ComDlgParts gives them controls; it leaves their Explanation
    // part off to match.
    default: return {};
    }
}

// The name must not be null, since strcmp reads it. Texts put together from several pieces, or
// translated by Translate, are handled before the table search.
QString Get(const char* name)
{
    // Goes through Translate with the German text as the key, so changing the wording here also
    // changes what is looked up.
    if (std::strcmp(name, "RuntimeEdit") == 0)
        return Translate(QStringLiteral("Zur Laufzeit einstellbar"));
    if (std::strcmp(name, "FrameHelp") == 0)
        return syntaxHelp();
    if (std::strcmp(name, "SequencesHelp") == 0)
        return Lang3("Es können 256 Bytefolgen definiert werden.\n", "256 byte sequences can be defined.\n",
                     "256 séquences d´octets peuvent être définies.\n")
            + syntaxHelp();
    if (std::strcmp(name, "SyncHelp") == 0)
        return Lang3("Sobald die Synchronzeichen eintreffen, werden die vorher empfangenen Zeichen ausgewertet.\n",
                     "When the sync bytes arrive, the characters received before them are interpreted.\n",
                     "Dès l´arrivée des octets sync., les caractères reçus avant sont interprétés.\n")
            + syntaxHelp();
    for (const Text& t : kTexts)
        if (std::strcmp(name, t.name) == 0)
            return Lang3(t.german, t.english, t.french);
    // An unknown or misspelt name gives an empty text and no error. The comparison is
    // case-sensitive.
    return {};
}

} // namespace ComDlgText
