// TFrontplatte: the settings files (*.EST), the panel's part of the state
// file, the window keys, and the panel picture copied and printed.

#include "frontpanel/window/Frontplatte.h"

#include "core/FileIdentity.h"
#include "core/Globals.h"
#include "core/IniFile.h"
#include "core/Messages.h"
#include "core/ui/PreviewDlg.h"
#include "core/ui/SaveDialog.h"
#include "core/ui/ScrollBoxEx.h"
#include "core/ui/WindowSupport.h"
#include "frontpanel/design/Design.h"

#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QFileInfo>
#include <QPainter>
#include <QStyle>

#include <cmath>

namespace {

// The section that holds the window keys and the Project key. The same name is used in settings
// files and state files, so ReadWindowSettings reads both.
const QString kSection = QStringLiteral("Quendrix");
// The name handed to the design for saving, loading and matching element sections. It has to be
// the same in those calls, or LoadSettingsFile would take the elements' own sections for foreign
// ones.
const QString kElements = QStringLiteral("MainModul");

QString settingsFilter()
{
    return Lang3("Einstellungen (*.EST)", "Settings (*.EST)", "Réglages (*.EST)");
}

// The project's name as settings files and state files use it.
QString projectName()
{
    // Only the last suffix is dropped, so "amp.v2.prj" gives "AMP.V2". With no project file name
    // the result is empty, which SaveBtnClick replaces in the file name it proposes.
    return QFileInfo(ProjectFileName).completeBaseName().toUpper();
}

int rounded(double v)
{
    // Halves go away from zero: 2.5 gives 3 and -2.5 gives -3.
    return int(std::lround(v));
}

} // namespace

// ---------------------------------------------------------------- window keys

void TFrontplatte::WriteWindowSettings(IniFile& ini)
{
    // The print settings in m_options.Print are not among the keys written here. A key added here
    // needs its counterpart in ReadWindowSettings, under the same name.
    const TPanelWindowRecord& o = m_options;
    ini.writeBool(kSection, QStringLiteral("InternalBtn"), o.InternalBtn);
    ini.writeBool(kSection, QStringLiteral("OpenBtn"), o.OpenBtn);
    ini.writeBool(kSection, QStringLiteral("SaveBtn"), o.SaveBtn);
    ini.writeBool(kSection, QStringLiteral("HelpBtn"), o.HelpBtn);
    ini.writeBool(kSection, QStringLiteral("ToolTitel"), o.ToolTitel);
    ini.writeInteger(kSection, QStringLiteral("ToolbarMode"), o.ToolbarMode);
    ini.writeBool(kSection, QStringLiteral("Skalierbar"), o.Skalierbar);
    ini.writeBool(kSection, QStringLiteral("AutoSave"), o.AutoSave);
    ini.writeString(kSection, QStringLiteral("HelpFile"), o.HelpFile);
    ini.writeBool(kSection, QStringLiteral("ShowHint"), o.ShowHint);
    ini.writeBool(kSection, QStringLiteral("HintBtn"), o.HintBtn);
    ini.writeBool(kSection, QStringLiteral("PrintBtn"), o.PrintBtn);
    ini.writeBool(kSection, QStringLiteral("CopyBtn"), o.CopyBtn);
    ini.writeString(kSection, QStringLiteral("IconFile"), o.IconFile);
    ini.writeBool(kSection, QStringLiteral("HWBtn"), o.HWBtn);
    ini.writeInteger(kSection, QStringLiteral("Color"), int(o.PanelColour));
    ini.writeBool(kSection, QStringLiteral("FullScreen"), FullScreen);
    // 0 is normal, 1 minimised and 2 maximised, as ReadWindowSettings decodes it.
    const int state = StoredWindowState();
    ini.writeInteger(kSection, QStringLiteral("Window state"), state);
    // The condition covers both tests: a window that is minimised, maximised or frameless for full
    // screen does not have the bounds to come back to, so NormalBounds is stored instead of its
    // present geometry.
    const QRect bounds = state != 0 || windowFlags().testFlag(Qt::FramelessWindowHint) ? NormalBounds : WindowBounds(*this);
    ini.writeInteger(kSection, QStringLiteral("Left"), bounds.left());
    ini.writeInteger(kSection, QStringLiteral("Top"), bounds.top());
    ini.writeInteger(kSection, QStringLiteral("Width"), bounds.width());
    ini.writeInteger(kSection, QStringLiteral("Height"), bounds.height());
    // Writing leaves the window as it is: a maximised panel stays maximised.
}

void TFrontplatte::ReadWindowSettings(IniFile& ini)
{
    TPanelWindowRecord& o = m_options;
    // A missing key sets its default, not the value the option had before. Reading a file without
    // the section would therefore reset the options, which is why LoadDefaultSettings tests for
    // the section first.
    o.InternalBtn = ini.readBool(kSection, QStringLiteral("InternalBtn"), false);
    o.OpenBtn = ini.readBool(kSection, QStringLiteral("OpenBtn"), false);
    o.SaveBtn = ini.readBool(kSection, QStringLiteral("SaveBtn"), false);
    o.HelpBtn = ini.readBool(kSection, QStringLiteral("HelpBtn"), false);
    o.ToolTitel = ini.readBool(kSection, QStringLiteral("ToolTitel"), false);
    o.ToolbarMode = ini.readInteger(kSection, QStringLiteral("ToolbarMode"), 1);
    o.Skalierbar = ini.readBool(kSection, QStringLiteral("Skalierbar"), false);
    o.AutoSave = ini.readBool(kSection, QStringLiteral("AutoSave"), false);
    o.HelpFile = ini.readString(kSection, QStringLiteral("HelpFile"));
    o.ShowHint = ini.readBool(kSection, QStringLiteral("ShowHint"), false);
    o.HintBtn = ini.readBool(kSection, QStringLiteral("HintBtn"), false);
    o.PrintBtn = ini.readBool(kSection, QStringLiteral("PrintBtn"), false);
    o.CopyBtn = ini.readBool(kSection, QStringLiteral("CopyBtn"), false);
    o.IconFile = ini.readString(kSection, QStringLiteral("IconFile"));
    o.HWBtn = ini.readBool(kSection, QStringLiteral("HWBtn"), false);
    // A colour with its top bit set is stored as a negative integer; the cast through the unsigned
    // type brings the same bits back.
    o.PanelColour = TColor(std::uint32_t(ini.readInteger(kSection, QStringLiteral("Color"), int(clBtnFace))));
    applyPanelColour();
    loadIcon();
    // The set-list element loads values, never the window's place.
    if (!SetListLoading) {
        FullScreen = ini.readBool(kSection, QStringLiteral("FullScreen"), false);
        const QRect bounds(ini.readInteger(kSection, QStringLiteral("Left"), 10),
                           ini.readInteger(kSection, QStringLiteral("Top"), 10),
                           ini.readInteger(kSection, QStringLiteral("Width"), 600),
                           ini.readInteger(kSection, QStringLiteral("Height"), 400));
        // An empty or negative size is ignored and the window keeps the bounds it has.
        if (bounds.width() > 0 && bounds.height() > 0)
            applyStoredBounds(bounds);
        // Any value other than 1 and 2 counts as a normal window.
        const int stored = ini.readInteger(kSection, QStringLiteral("Window state"), 0);
        const Qt::WindowStates state =
            stored == 1 ? Qt::WindowMinimized : (stored == 2 ? Qt::WindowMaximized : Qt::WindowNoState);
        // In a full-screen run the state is the one the run returns to.
        if (windowFlags().testFlag(Qt::FramelessWindowHint))
            m_stateBeforeFullScreen = state;
        else
            setWindowState(state);
    }
    // Sets the mode the panel is already in once more. It comes last because the options, the
    // bounds and the state must be in place before it.
    SetRunMode(IsRunMode());
}

// ---------------------------------------------------------------- state file

void TFrontplatte::SaveDefaultSettings(IniFile& stateFile)
{
    WriteWindowSettings(stateFile);
    SaveElementStates(stateFile);
}

void TFrontplatte::SaveElementStates(IniFile& stateFile)
{
    // Without a root design there are no element states, and the file is left as it is.
    if (TPanelDesign* r = root())
        r->SaveState(stateFile, kElements);
}

void TFrontplatte::LoadDefaultSettings(IniFile& stateFile)
{
    // A compiled program takes its window back from the last run; before
    // the first run there is nothing to take, and the project's own window
    // options (automatic saving among them) stay.
    if (RunTimeMode && stateFile.sectionExists(kSection))
        ReadWindowSettings(stateFile);
    // Unlike the window keys, the element states are loaded outside a compiled program too.
    if (TPanelDesign* r = root())
        r->LoadState(stateFile, kElements, false);
}

// ---------------------------------------------------------------- settings files

bool TFrontplatte::SaveSettingsFile(const QString& path)
{
    IniFile ini(path);
    // Drops what the existing file held. Sections of elements since removed from the design would
    // otherwise stay and make LoadSettingsFile report a mismatch.
    ini.clear();
    // LoadSettingsFile accepts a file by the presence of this key, so it is written even when the
    // project name is empty.
    ini.writeString(kSection, QStringLiteral("Project"), projectName());
    WriteWindowSettings(ini);
    if (TPanelDesign* r = root())
        r->SaveState(ini, kElements);
    QString error;
    if (!ini.save(&error, true)) {
        showError(error, windowTitle());
        return false;
    }
    return true;
}

void TFrontplatte::SaveBtnClick()
{
    // A hidden button makes the command do nothing, so the SaveBtn option also governs calls that
    // do not come from a click.
    if (!SaveBtn->isVisible())
        return;
    QString proposed = LastSettingsFile;
    if (proposed.isEmpty()) {
        QString name = projectName();
        if (name.isEmpty())
            name = Lang3("Neues_Projekt", "New_project", "Nouveau_projet");
        // The parts are joined without a separator, so ProjectFolder has to end with one: "D:/p/"
        // and "AMP" give "D:/p/AMP.EST".
        proposed = ProjectFolder + name + QStringLiteral(".EST");
    }
    // AskSettingsFile, when set, takes the place of the dialog; its first argument is true for
    // saving and false for opening. The question is a lambda because it is put once here and also
    // handed to ChooseFileToWrite, which can then ask for another name.
    const auto ask = [this, &proposed] {
        return AskSettingsFile ? AskSettingsFile(true, proposed)
                               : AskSaveFileName(this, QString(), proposed, settingsFilter(), QStringLiteral("EST"));
    };
    // A file changed since it was read or written here is replaced only
    // when the user says so.
    const QString file = ChooseFileToWrite(ask(), ask);
    if (file.isEmpty())
        return;
    // The result can be dropped because SaveSettingsFile shows its own error message.
    SaveSettingsFile(file);
}

void TFrontplatte::OpenBtnClick()
{
    if (!OpenBtn->isVisible())
        return;
    const QString file = AskSettingsFile
                             ? AskSettingsFile(false, LastSettingsFile)
                             : QFileDialog::getOpenFileName(this, QString(), LastSettingsFile, settingsFilter());
    if (file.isEmpty())
        return;
    // Noted before the load, so a file that is refused is still the one proposed next time.
    LastSettingsFile = file;
    LoadSettingsFile(file);
}

bool TFrontplatte::LoadSettingsFile(const QString& path)
{
    // The file is checked in full before the settings are taken over. False means that it was
    // refused or that the user declined; true means that it was loaded, even if it did not match
    // the project.
    IniFile ini(path);
    // Any project name is valid, "ERROR" too: only a missing key refuses
    // the file.
    if (!QFileInfo(path).isFile() || !ini.valueExists(kSection, QStringLiteral("Project"))) {
        showMessage(Lang3("Diese Datei enthält keine gültigen Einstellungen!", "No valid setting found in this file!",
                          "Aucun réglage valide trouvé dans ce fichier !"),
                    Msg::Icon::Warning, Msg::OkOnly, windowTitle());
        return false;
    }
    TPanelDesign* r = root();
    bool matches = true;
    if (r) {
        // One section that is neither the window's nor accepted by the design is enough for a
        // mismatch, and the design's own check below is then skipped.
        for (const QString& section : ini.readSections()) {
            if (section.compare(kSection, Qt::CaseInsensitive) != 0 && !r->NameMatches(kElements, section)) {
                matches = false;
                break;
            }
        }
        // With true the call is made for its verdict; the load proper is the call with false
        // further down, after the user has had the chance to decline.
        if (matches)
            matches = r->LoadState(ini, kElements, true);
    }
    if (!matches) {
        const int answer = showMessage(
            Lang3("Die Einstellungsdatei stimmt nicht mit dem Projekt überein.\rDas Laden kann zu unerwarteten "
                  "Einstellungen führen.\r\rMöchten Sie die Einstellung trotzdem laden?",
                  "The setting in this file does not match the project.\rUnexpected settings can occur.\r\rLoad "
                  "setting file anyway?",
                  "Les réglages de ce fichier ne correspondent pas à ce fichier.\rDes réglages inappropriés peuvent "
                  "survenir.\r\rCharger tout de même les réglages ?")
                .replace(QLatin1Char('\r'), QLatin1Char('\n')),
            Msg::Icon::Warning, Msg::YesNo, Lang3("Warnung", "Warning", "Warning"));
        // Closing the question without a Yes counts as No, and the window settings stay untouched.
        if (answer != Msg::Yes)
            return false;
    }
    ReadWindowSettings(ini);
    if (r)
        r->LoadState(ini, kElements, false);
    // Records the file as read here, so that a later save over it can tell whether it was changed
    // in between.
    NoteFileSeen(path);
    if (!matches)
        showMessage(Lang3("Bitte überprüfen Sie die Einstellungen und\rspeichern Sie die Einstellungsdatei neu ab.",
                          "Please verify all settings and \rsave the setting file again.",
                          "Vérifiez s´il vous plait tous les réglages et \rsauvegardez à nouveau le fichier des "
                          "réglages.")
                        .replace(QLatin1Char('\r'), QLatin1Char('\n')),
                    Msg::Icon::None, Msg::OkOnly, Lang3("Hinweis", "Information", "Information"));
    return true;
}

// ---------------------------------------------------------------- picture

QImage TFrontplatte::PanelImage()
{
    // The tool panel collapses while the picture is taken.
    const int toolHeight = ToolPanel->height();
    ToolPanel->setFixedHeight(2);
    // Only the viewport is grabbed, so parts of the panel scrolled out of view are not in the
    // picture.
    QImage image = ScrollBox->viewport()->grab().toImage();
    // The height read at the start has to be put back before returning, or the tool panel would
    // stay two pixels high.
    ToolPanel->setFixedHeight(toolHeight);
    if (TPanelDesign* r = root())
        r->RefreshTransparency();
    return image;
}

void TFrontplatte::CopyBtnClick()
{
    if (!CopyBtn->isVisible())
        return;
    QApplication::clipboard()->setImage(PanelImage());
}

namespace {

// The panel picture on the sheet or the page, with headline and remarks.
TPrintJob panelJob(const QImage& image)
{
    TPrintJob job;
    job.DocumentTitle = QStringLiteral("FPL");
    job.ShowBlackWhite = false;
    job.ShowBackground = false;
    // The picture is captured by value, so the job can be painted after the caller's image is
    // gone.
    job.Paint = [image](QPainter& p, QSize area, bool preview, TPrintSettings& s) {
        if (image.isNull())
            return;
        const double scale = double(s.Scale);
        // q is the number of sheet pixels per picture pixel. A 400 x 200 picture on an 800 x 600
        // area at scale 1 gives min(2, 3) = 2, so the whole picture fits and keeps its
        // proportions.
        const double q = std::min(double(area.width()) / image.width(), double(area.height()) / image.height()) * scale;
        int x0 = s.OriginX;
        int y0 = s.OriginY;
        if (preview) {
            p.fillRect(QRect(QPoint(0, 0), area), Qt::white);
            // PreviewX and PreviewY are in sheet pixels, x0 and y0 in picture pixels, hence the
            // division by q.
            x0 = rounded(s.PreviewX / q);
            y0 = rounded(s.PreviewY / q);
            if (s.Centred) {
                // With the numbers above, x0 = 800 / 2 / 2 - 200 = 0 and y0 = 600 / 2 / 2 - 100 =
                // 50. PreviewY becomes 100, so the position in the settings agrees with what is
                // drawn.
                x0 = rounded(area.width() / 2.0 / q - image.width() / 2.0);
                y0 = rounded(area.height() / 2.0 / q - image.height() / 2.0);
                s.PreviewX = rounded(q * x0);
                s.PreviewY = rounded(q * y0);
            }
            // The origin is kept in picture pixels so that it holds at another resolution: y0 = 50
            // lies at 100 when q is 2 and at 200 on a page where q is 4.
            s.OriginX = x0;
            s.OriginY = y0;
        }
        p.drawImage(QRect(rounded(x0 * q), rounded(q * y0), rounded(q * image.width()), rounded(image.height() * q)),
                    image);
        p.setPen(Qt::black);
        if (!s.Headline.isEmpty()) {
            QFont font(QStringLiteral("Arial"));
            // The text grows with the picture. The lower limit of 1 is needed because QFont does
            // not accept a pixel size of 0, which a very small q would round to.
            font.setPixelSize(std::max(1, rounded(q * 20)));
            font.setBold(true);
            p.setFont(font);
            const QFontMetrics m(font);
            const int w = m.horizontalAdvance(s.Headline);
            // Centred over the picture, not over the sheet. The y value is the baseline, one and a
            // half line heights above the picture's top edge: 100 - 60 = 40 for a line height of
            // 40.
            p.drawText(rounded(image.width() * q / 2 - w / 2.0 + q * x0), rounded(q * y0 - 3.0 * m.height() / 2),
                       s.Headline);
        }
        QFont font(QStringLiteral("Arial"));
        font.setPixelSize(std::max(1, rounded(q * 12)));
        p.setFont(font);
        const QFontMetrics m(font);
        // The first baseline lies one line height below the picture's lower edge. With that edge
        // at 500 and a line height of 28, the remarks stand at 528, 556 and so on.
        for (int i = 0; i < s.Remarks.size(); ++i)
            p.drawText(rounded(x0 * q), rounded(q * (image.height() + y0)) + (i + 1) * m.height(), s.Remarks[i]);
    };
    return job;
}

} // namespace

void TFrontplatte::PrintBtnClick()
{
    if (!PrintBtn->isVisible())
        return;
    // The picture is taken before the dialog is made, so the preview shows the panel as it was at
    // the click.
    const QImage image = PanelImage();
    TPreviewDlg dialog(this);
    RunPreview(dialog, m_options.Print, panelJob(image));
}

bool TFrontplatte::PrintToPdf(const QString& fileName)
{
    // The output file is a setting that outlasts this call. The earlier value is put back whether
    // or not the page was printed, or later prints would go to this file as well.
    const QString before = PdfOutputFile();
    SetPdfOutputFile(fileName);
    const bool printed = PrintPage(m_options.Print, panelJob(PanelImage()));
    SetPdfOutputFile(before);
    return printed;
}
