// Sheets of the switch and lamp looks for looking at: all 110 stock
// pictures, switches in every representation off and on, the plastic lamp's
// shapes in four rotations at several voltages, and the switch dialog in
// German and English. With QX_SCREENSHOT_DIR set they are written there
// (run under Xvfb to see them as on a desktop); without it they are only
// drawn, which must not fail.

#include "core/Globals.h"
#include "frontpanel/elements/lights/FP_Lampe.h"
#include "frontpanel/elements/switches/FP_Schalter.h"
#include "frontpanel/dialogs/FP_SchalterDlg.h"
#include "tests/components/common/KitTestSupport.h"
#include "tests/frontpanel/ElementTestSupport.h"

#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPalette>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Draws stock pictures, live elements and dialog pages into images and hands each finished image
// to write, which rejects a null image and saves it if a folder is set. The two element tests set
// PanelColour before they call panel, because panel reads it once for the background. Their
// elements are children of that widget, so one grab captures them together and deleting the widget
// deletes them. No pixels are compared: a test fails on a null image or a failed save, and the
// look itself is left to the eye.
void write(const QImage& image, const char* name)
{
    // A fatal assertion leaves only this function, so a caller that loops over several pictures
    // carries on with the next one.
    ASSERT_FALSE(image.isNull());
    const QString folder = qEnvironmentVariable("QX_SCREENSHOT_DIR");
    if (!folder.isEmpty()) {
        QDir().mkpath(folder);
        EXPECT_TRUE(image.save(QDir(folder).filePath(QString::fromLatin1(name))));
    }
}

// The widget has no parent, so the caller owns it; both callers put it straight into a unique_ptr.
QWidget* panel(QSize size)
{
    auto* design = new QWidget;
    design->resize(size);
    design->setAutoFillBackground(true);
    QPalette palette = design->palette();
    palette.setColor(QPalette::Window, toQColor(PanelColour));
    design->setPalette(palette);
    return design;
}

TEST(SwitchSheet, AllStockPictures)
{
    // Columns: the eleven types; rows: each colour off, then on.
    constexpr int cell = 112, rowHeight = 152;
    // Eleven columns of 112 pixels plus a margin of 10 on either side make the sheet 1252 pixels
    // wide.
    QImage sheet(kSwitchTypes * cell + 20, kSwitchColours * 2 * rowHeight + 20, QImage::Format_RGB32);
    sheet.fill(QColor(236, 236, 236));
    QPainter p(&sheet);
    for (int f = 0; f < kSwitchColours; ++f)
        for (int on = 0; on < 2; ++on)
            for (int t = 0; t < kSwitchTypes; ++t) {
                const TBitmap b = StockPicture(StockPictureId(TFarbe(f), TSchalterTyp(t), on == 1));
                const QPixmap pixmap = KeyedPixmap(b.Image, SwitchPictureIsTransparent(TSchalterTyp(t)));
                const int x = 10 + t * cell + (cell - pixmap.width()) / 2;
                // Off and on of one colour lie in neighbouring rows: f = 2 with on = 1 gives row
                // 5, whose cell starts at y = 770. The remainder of the cell is halved to centre
                // the picture.
                const int y = 10 + (f * 2 + on) * rowHeight + (rowHeight - pixmap.height()) / 2;
                p.drawPixmap(x, y, pixmap);
            }
    // Painting has to be finished before the image is saved.
    p.end();
    write(sheet, "switch-stock-pictures.png");
}

TEST(SwitchSheet, SwitchesInEveryRepresentationOffAndOn)
{
    PanelGlobalsGuard guard;
    ScopedLanguage german(0);
    PanelColour = RGB(200, 208, 224);
    std::unique_ptr<QWidget> design(panel(QSize(760, 400)));
    std::vector<TSchalter*> all;
    // The set-up runs before the element is switched, so the state is applied to the final type,
    // representation and size. The vector holds plain pointers, since the design widget owns the
    // elements.
    auto add = [&](QPoint at, bool on, const std::function<void(TSchalter&)>& set) {
        auto* e = new TSchalter(design.get());
        set(*e);
        e->move(at);
        e->SetEingeschaltet(on);
        all.push_back(e);
    };
    for (int on = 0; on < 2; ++on) {
        // The off row starts at y = 10 and the on row at y = 200. The tallest element is 112 high,
        // so the rows do not overlap.
        const int y = 10 + on * 190;
        add({10, y}, on, [](TSchalter&) {});
        add({60, y}, on, [](TSchalter& e) { e.SetTaster(true); });
        add({100, y}, on, [](TSchalter& e) {
            e.Rotation = 1;
            e.SetTyp(Kippschalter2);
            e.SetFarbe(rot);
        });
        add({160, y}, on, [](TSchalter& e) {
            e.SetTyp(Wippe3);
            e.SetFarbe(gruen);
            e.resize(80, 112);
        });
        add({250, y}, on, [](TSchalter& e) {
            e.SetDarstellung(dsFace);
            e.resize(110, 40);
            e.ButtonFace().SetCaption(QStringLiteral("&Start"));
        });
        add({250, y + 60}, on, [](TSchalter& e) {
            e.SetDarstellung(dsFace);
            e.resize(110, 40);
            e.ButtonFace().SetGradientStyle(gsVertical);
            e.ButtonFace().SetBeginColor(RGB(120, 180, 255));
            e.ButtonFace().SetEndColor(RGB(20, 60, 160));
            e.ButtonFace().SetCaption(QStringLiteral("Pumpe"));
        });
        add({380, y}, on, [](TSchalter& e) {
            e.SetDarstellung(dsLamp);
            e.resize(70, 40);
            e.LampFace().SetLedPlasticColor(clLime);
        });
        add({470, y}, on, [](TSchalter& e) {
            e.SetDarstellung(dsLamp);
            e.resize(50, 50);
            e.LampFace().SetLedClass(ialcRound);
            e.LampFace().SetLedPlasticColor(RGB(255, 160, 0));
        });
        add({540, y}, on, [](TSchalter& e) {
            e.SetDarstellung(dsUser);
            e.resize(60, 60);
            TBitmap off, lit;
            // Two plain colours make it obvious on the sheet which of the user's pictures is in
            // use.
            off.Image = QImage(16, 16, QImage::Format_RGB32);
            off.Image.fill(Qt::darkGray);
            lit.Image = QImage(16, 16, QImage::Format_RGB32);
            lit.Image.fill(Qt::yellow);
            e.OffBitmap = off;
            e.OnBitmap = lit;
            e.SetDarstellung(dsUser);
        });
        add({630, y}, on, [](TSchalter& e) {
            e.SetTyp(Drucktaster);
            e.SetFarbe(blau);
        });
    }
    all.front()->setFocus();
    write(design->grab().toImage(), "switch-elements.png");
}

TEST(SwitchSheet, PlasticLampShapesInFourRotations)
{
    PanelGlobalsGuard guard;
    PanelColour = RGB(200, 208, 224);
    std::unique_ptr<QWidget> design(panel(QSize(6 * 70 + 20, 5 * 70 + 20)));
    const Extended volts[] = {0.0L, 2.5L, 5.0L, 7.5L, 10.0L};
    for (int shape = 0; shape < 6; ++shape)
        for (int row = 0; row < 5; ++row) {
            auto* lamp = new TPLampe(design.get());
            // Odd rows are upright, 40 by 60, to go with the odd quarter turns; even rows lie
            // flat, 60 by 40. Both fit the 70 pixel cell.
            lamp->setGeometry(10 + shape * 70, 10 + row * 70, row % 2 ? 40 : 60, row % 2 ? 60 : 40);
            lamp->LampColor = row < 4 ? RGB(230, 30, 30) : RGB(40, 110, 230);
            lamp->Face().SetLedClass(shape);
            // The angle runs 0, 900, 1800, 2700 and is back at 0 in the fifth row, which differs
            // from the first by its blue colour, border style and voltage. Row 3, for example, has
            // angle 2700, border style 0 and 7.5 V.
            lamp->Face().SetAngle((row % 4) * 900);
            lamp->Face().SetOuterBorderStyle(row % 3);
            lamp->SetIstSpannung(volts[row]);
        }
    write(design->grab().toImage(), "plastic-lamps.png");
}

TEST(SwitchSheet, TheDialogInGermanAndEnglish)
{
    const char* names[2][4] = {{"switch-dialog-de-0.png", "switch-dialog-de-1.png", "switch-dialog-de-2.png",
                                "switch-dialog-de-3.png"},
                               {"switch-dialog-en-0.png", "switch-dialog-en-1.png", "switch-dialog-en-2.png",
                                "switch-dialog-en-3.png"}};
    for (std::uint8_t language : {0, 1}) {
        // Set before the dialog is constructed, so that its texts are made in this language; the
        // value also picks the row of file names.
        ScopedLanguage scoped(language);
        TSchalter e;
        for (int representation = 0; representation < 4; ++representation) {
            TSchalterDlg dialog;
            dialog.Load(e);
            // Chosen after Load, so that loading the switch cannot replace the choice.
            dialog.TypCombo->setCurrentIndex(representation);
            dialog.show();
            write(dialog.grab().toImage(), names[language][representation]);
        }
    }
}

} // namespace
