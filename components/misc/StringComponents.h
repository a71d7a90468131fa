#pragma once
// The string components: text constant, number from text, join, copy,
// replace, compare, character and code, insert, length, position, trim,
// upper/lower case, index, delete, buffer, multiplexer, hold, number format
// and splitter. T below is the text of input 0; "word of X" the input
// rounded and clamped to 0..65535 (GetInputWord); Boolean inputs read high
// when open.

#include "components/misc/MiscBase.h"
#include "core/Format.h"

#include <QString>

// "$" := the constant, written at simulation start (no step).
class TBT_Str_Fest : public MiscComponent {
    QX_CLASS(TBT_Str_Fest)

public:
    TBT_Str_Fest();
    void SimStart() override;
    // The inherited hint, a carriage return, "= " and the constant in
    // double quotation marks.
    QString GetHint() const override;
    int EditProperties() override;
    void WriteToStream(StreamWriter& writer) override;
    void ReadFromStream(StreamReader& reader, int fileVersion) override;

    const QString& Constant() const { return m_constant; }
    void SetConstant(const QString& text) { m_constant = text; }

private:
    QString m_constant;
};

// "V" := the first number in T (TextToNumber).
class TBT_Str_Value : public MiscComponent {
    QX_CLASS(TBT_Str_Value)

public:
    TBT_Str_Value();
    void Calculate() override;
};

// "$" := the texts of all 2..16 inputs joined in pin order.
class TBTStrPlus : public MiscComponent {
    QX_CLASS(TBTStrPlus)

public:
    static constexpr int kMinInputs = 2;
    static constexpr int kMaxInputs = 16;
    TBTStrPlus();
    void Calculate() override;
    int EditProperties() override;
};

// "$" := N characters of T from position P ("P" 0 counts as 1; P beyond
// the length gives the empty text).
class TBTStrCopy : public MiscComponent {
    QX_CLASS(TBTStrCopy)

public:
    TBTStrCopy();
    void Calculate() override;
};

// "$" := T with "$Old" replaced by "$New": every match when "All" is high,
// else the first; case-sensitive when "CS" is high, else by code page 1252
// upper case. An empty "$Old" leaves T as it is.
class TBTStrReplace : public MiscComponent {
    QX_CLASS(TBTStrReplace)

public:
    TBTStrReplace();
    void Calculate() override;
};

// "A>B", "A=B", "A<B": "$A" against "$B", byte by byte in code page 1252.
class TBTStrCompare : public MiscComponent {
    QX_CLASS(TBTStrCompare)

public:
    TBTStrCompare();
    void Calculate() override;
};

// "$CHR" := the character whose code page 1252 code is the low byte of the
// word of "ASC".
class TBTStrChr : public MiscComponent {
    QX_CLASS(TBTStrChr)

public:
    TBTStrChr();
    void Calculate() override;
};

// "ASC" := the code of the first character of "$CHR" (0 for no text).
class TBTStrASCII : public MiscComponent {
    QX_CLASS(TBTStrASCII)

public:
    TBTStrASCII();
    void Calculate() override;
};

// "$" := "$Ins" inserted into T before position "Pos" (0 counts as 1, a
// position beyond the end appends).
class TBTStrInsert : public MiscComponent {
    QX_CLASS(TBTStrInsert)

public:
    TBTStrInsert();
    void Calculate() override;
};

// "L" := the number of characters of T.
class TBTStrLength : public MiscComponent {
    QX_CLASS(TBTStrLength)

public:
    TBTStrLength();
    void Calculate() override;
};

// "Pos" := 1-based position of "$S" in "$M"; 0 when absent or "$S" is empty.
class TBTStrPos : public MiscComponent {
    QX_CLASS(TBTStrPos)

public:
    TBTStrPos();
    void Calculate() override;
};

// "$" := T without leading ("L" high) and trailing ("R" high) characters
// of codes 0..32.
class TBTStrTrim : public MiscComponent {
    QX_CLASS(TBTStrTrim)

public:
    TBTStrTrim();
    void Calculate() override;
};

// "$" := T with a..z upper case ("U/L" high) or A..Z lower case (low); no
// other character changes.
class TBTStrUpper : public MiscComponent {
    QX_CLASS(TBTStrUpper)

public:
    TBTStrUpper();
    void Calculate() override;
};

// "$Chr" := the i-th character of T (i = word of "[i]", from 1), empty
// outside 1..length.
class TBTStrIndex : public MiscComponent {
    QX_CLASS(TBTStrIndex)

public:
    TBTStrIndex();
    void Calculate() override;
};

// "$" := T without the N characters from position P (P = 0 or beyond the
// end deletes nothing).
class TBTStrDelete : public MiscComponent {
    QX_CLASS(TBTStrDelete)

public:
    TBTStrDelete();
    void Calculate() override;
};

// A text buffer: a falling edge of "|W" appends T, a falling edge of "|R"
// takes the first N characters out to "$Data"; "/CLR" low empties it.
// Buffer and data text are kept in the state file.
class TBTStrBuffer : public MiscComponent {
    QX_CLASS(TBTStrBuffer)

public:
    TBTStrBuffer();
    void Calculate() override;
    void SimStart() override;
    void SaveState(IniFile& ini, const QString& boardName) override;
    void LoadState(IniFile& ini, const QString& boardName) override;

    const QString& Buffer() const { return m_buffer; }
    const QString& Data() const { return m_data; }

private:
    QString m_buffer;
    QString m_data;
    bool m_lastWrite = false;
    bool m_lastRead = false;
};

// A text multiplexer of 2, 4, 8 or 16 channels: "$" := the data input
// selected by S0.. while "EN" is high, else the empty text.
class TBTStrMux : public MiscComponent {
    QX_CLASS(TBTStrMux)

public:
    TBTStrMux();
    void Calculate() override;
    void SimStart() override;
    int EditProperties() override;

    // 0..3 for 2, 4, 8, 16 channels.
    int SizeIndex() const { return m_bits - 1; }
    int Channels() const { return 1 << m_bits; }
    // Recreates the pins when the channel count changes, names them again
    // in any case.
    void SetSizeIndex(int index);

protected:
    void ImposePinCounts() override;

private:
    void applyLayout(bool keepFlags);
    int m_bits = 3;
};

// Holds the text: "$" follows T while "/Hld" is high, and keeps it while
// low. The held text is kept in the state file.
class TBTStrHold : public MiscComponent {
    QX_CLASS(TBTStrHold)

public:
    TBTStrHold();
    void Calculate() override;
    void SimStart() override;
    void SaveState(IniFile& ini, const QString& boardName) override;
    void LoadState(IniFile& ini, const QString& boardName) override;

private:
    QString m_held;
};

// "$" := the number on "V" in the component's number format.
class TBTStrFormat : public MiscComponent {
    QX_CLASS(TBTStrFormat)

public:
    TBTStrFormat();
    void Calculate() override;
    int EditProperties() override;
    void WriteToStream(StreamWriter& writer) override;
    void ReadFromStream(StreamReader& reader, int fileVersion) override;

    TFormat& Format() { return m_format; }

private:
    TFormat m_format;
};

// Splits T at the separator character onto 2..16 outputs, numbered 1..n
// from the top (output index n - k carries number k); surplus outputs get
// the empty text, text beyond the n-th separator is dropped.
class TBTStrParts : public MiscComponent {
    QX_CLASS(TBTStrParts)

public:
    static constexpr int kMinOutputs = 2;
    static constexpr int kMaxOutputs = 16;
    TBTStrParts();
    void Calculate() override;
    int EditProperties() override;
    void WriteToStream(StreamWriter& writer) override;
    void ReadFromStream(StreamReader& reader, int fileVersion) override;

    int Separator() const { return m_separator; }
    void SetSeparator(int code) { m_separator = misc::ClampCount(code, 0, 255); }
    // Recreates the outputs when the count changes.
    void SetParts(int n);

protected:
    void ImposePinCounts() override;

private:
    void applyLayout(int outputs, bool keepFlags);
    int m_separator = ';';
};
