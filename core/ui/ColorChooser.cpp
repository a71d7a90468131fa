/*
 * Moves the sixteen custom colours between Colors.dat and Qt's colour dialog. Before a dialog
 * opens, the file text is parsed into a CustomColors array and copied slot by slot into
 * QColorDialog's static custom colours, which all its instances share. After an accepted dialog
 * the same slots are read back and the file is rewritten. The array keeps file order throughout;
 * only the two loops that touch QColorDialog translate indices.
 */
#include "core/ui/ColorChooser.h"

#include "core/Cp1252.h"
#include "core/FileNames.h"
#include "core/FilePlaces.h"
#include "core/Globals.h"
#include "core/IniFile.h"
#include "core/Messages.h"

#include <QColorDialog>
#include <QDir>
#include <QFile>

namespace {

// Valid for 0 to 15: 0 gives "ColorA" and 15 gives "ColorP".
QString keyOf(int index)
{
    return QStringLiteral("Color") + QChar(u'A' + index);
}

// Colors.dat numbers the colours row by row (two rows of eight, as the
// Windows dialog shows them); Qt's dialog numbers its two rows column by
// column. Mapping keeps every colour in the place the user put it.
int dialogIndex(int fileIndex)
{
    // File index 9 (second row, second column) gives 9 / 8 + (9 % 8) * 2 = 1 + 2 = 3.
    return fileIndex / 8 + (fileIndex % 8) * 2;
}

} // namespace

QString CustomColorsFileName()
{
    return resolveFileName(QStringLiteral("Settings/Colors.dat"), ExeFolder);
}

CustomColors ParseCustomColors(const QByteArray& text, QStringList* problems)
{
    CustomColors colors;
    colors.fill(clWhite);
    // A key is marked as seen even when its value turns out invalid, so a later line with the same
    // key cannot replace the white.
    std::array<bool, 16> seen{};
    const QStringList lines = fromCp1252(text).split(QLatin1Char('\n'));
    for (const QString& raw : lines) {
        const QString line = raw.trimmed();
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq < 0)
            continue;
        const QString key = line.left(eq).trimmed();
        int index = -1;
        for (int i = 0; i < 16; ++i)
            if (key.compare(keyOf(i), Qt::CaseInsensitive) == 0)
                index = i;
        if (index < 0 || seen[index])
            continue;
        seen[index] = true;
        const QString value = line.mid(eq + 1).trimmed();
        bool ok = false;
        // Up to eight digits fit a 32-bit uint, and the mask below then drops the top byte:
        // "FF0000FF" is read as 0000FF. A longer value is not converted, so ok stays false and the
        // line is reported; so is an empty value.
        const uint v = value.size() <= 8 ? value.toUInt(&ok, 16) : 0;
        if (ok)
            colors[index] = v & 0xFFFFFFu;
        else if (problems)
            problems->append(line);
    }
    return colors;
}

QByteArray CustomColorsText(const CustomColors& colors)
{
    QByteArray out;
    // The mask keeps the number to six digits and the padding fills it up, so 0xFF in the first
    // slot is written as "ColorA=0000FF".
    for (int i = 0; i < 16; ++i)
        out += toCp1252(keyOf(i) + QLatin1Char('=') +
                        QStringLiteral("%1").arg(colors[i] & 0xFFFFFFu, 6, 16, QLatin1Char('0')).toUpper()) +
               "\r\n";
    return out;
}

CustomColors LoadCustomColors()
{
    QFile file(ReadPlace(CustomColorsFileName()));
    // A file that exists but cannot be opened is treated like a missing one: white, without a
    // message.
    if (!file.exists() || !file.open(QIODevice::ReadOnly)) {
        CustomColors white;
        white.fill(clWhite);
        return white;
    }
    QStringList problems;
    const CustomColors colors = ParseCustomColors(file.readAll(), &problems);
    if (!problems.isEmpty())
        showMessage(Lang3("Die Datei \"%1\" enthält ungültige Farben; sie werden als Weiss gelesen:\n%2",
                          "The file \"%1\" holds invalid colours; they are read as white:\n%2",
                          "Le fichier \"%1\" contient des couleurs invalides; elles sont lues comme blanc:\n%2")
                        .arg(QDir::toNativeSeparators(file.fileName()), problems.join(QLatin1Char('\n'))),
                    Msg::Icon::Warning);
    return colors;
}

bool SaveCustomColors(const CustomColors& colors, QString* error)
{
    return writeFileAtomically(WritePlace(CustomColorsFileName()), CustomColorsText(colors), error);
}

std::unique_ptr<QColorDialog> CreateColorDialog(TColor color, QWidget* parent)
{
    const CustomColors colors = LoadCustomColors();
    // The slots are filled before the dialog is constructed, so it starts with these colours.
    for (int i = 0; i < 16; ++i)
        QColorDialog::setCustomColor(dialogIndex(i), toQColor(colors[i]));
    auto dialog = std::make_unique<QColorDialog>(parent);
    // Qt's own dialog: a desktop's native one may ignore the custom colours.
    dialog->setOption(QColorDialog::DontUseNativeDialog);
    dialog->setCurrentColor(toQColor(color));
    return dialog;
}

TColor ApplyColorDialogResult(const QColorDialog& dialog, bool accepted, TColor given)
{
    if (!accepted)
        return given;
    CustomColors colors;
    // The same mapping as in CreateColorDialog, so a colour the user left alone returns to its own
    // key.
    for (int i = 0; i < 16; ++i)
        colors[i] = fromQColor(QColorDialog::customColor(dialogIndex(i)));
    QString error;
    // A failed save is only reported; the chosen colour is still returned to the caller.
    if (!SaveCustomColors(colors, &error))
        showError(error);
    return fromQColor(dialog.currentColor());
}

TColor ChooseColor(TColor color, QWidget* parent)
{
    const std::unique_ptr<QColorDialog> dialog = CreateColorDialog(color, parent);
    const bool accepted = dialog->exec() == QDialog::Accepted;
    return ApplyColorDialogResult(*dialog, accepted, color);
}
