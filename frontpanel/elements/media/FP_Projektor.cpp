/*
 * Shows one picture of a list of files, chosen by a number that counts from 1; 0 shows none. A new
 * number, an edit and a load from a stream lead to showPicture, which drops the former picture,
 * reads the file and fits the element's width to it. After a change of the list reloadPicture has
 * the same number read again, since SetPictureIndex does nothing for an equal one.
 */
#include "frontpanel/elements/media/FP_Projektor.h"

#include "core/Globals.h"
#include "core/Helpers.h"
#include "core/PropertyDlg.h"
#include "core/Stream.h"
#include "frontpanel/dialogs/ProjektorDlg.h"

#include <QCheckBox>
#include <QImageReader>
#include <QLineEdit>
#include <QPainter>

#include <cmath>

namespace {

// Larger sides no screen shows; a stream naming one is damaged.

int readSide(StreamReader& r)
{
    // Taken before the number is read, so that an error names where the number begins.
    const qint64 at = r.stream().position();
    const std::int32_t side = r.readInteger();
    if (side < 0 || side > kMaxElementSide)
        throw StreamError(StreamError::Kind::BadValue, at, Lang3("Seite %1", "side %1", "côté %1").arg(side));
    return side;
}

} // namespace

TProjektor::TProjektor(QWidget* parent) : TPanelElement(parent)
{
    BackgroundFollowsPanel = true;
    HintergrundFarbe = PanelColour;
    setMinimumSize(16, 16);
    resize(128, 96);
    SetHint(Lang3("Projektor", "Projector", "Projecteur"));
}

void TProjektor::SetPictureIndex(int index)
{
    if (index == m_index)
        return;
    if (index > m_pictures.size()) {
        // Past the end means the last picture: 7 with three files gives 3, and nothing is loaded
        // if 3 is shown already.
        index = int(m_pictures.size());
        if (index == m_index)
            return;
    }
    m_index = index;
    showPicture();
}

void TProjektor::showPicture()
{
    m_picture = QImage();
    m_shown = false;
    if (m_index > 0) {
        QImageReader reader(ResolveDataFile(m_pictures[m_index - 1]));
        reader.setDecideFormatFromContent(true);
        m_picture = reader.read();
        m_shown = !m_picture.isNull() && m_picture.height() > 0;
    }
    if (m_shown) {
        // The height stays; the width follows the picture (halves to even).
        const double w = std::nearbyint(double(m_picture.width()) / m_picture.height() * height());
        // At a height of 96 an 800 by 600 picture gives a width of 128.
        resize(int(std::clamp(w, 1.0, double(kMaxElementSide))), height());
    }
    update();
}

void TProjektor::reloadPicture()
{
    // The number shown, loaded anew and limited to the tray as it stands.
    const int shown = m_index;
    // Makes the number differ, or SetPictureIndex would return early. Number 5 with a new list of
    // three files then becomes 3.
    m_index = -1;
    SetPictureIndex(shown);
}

int TProjektor::EditProperties()
{
    TProjektor_Dlg dialog(this);
    dialog.Files = m_pictures;
    dialog.cb_Editierbar->setChecked(LaufzeitEinstellbar);
    // Hidden, the box still holds the present flag, so OK writes the same value back.
    dialog.cb_Editierbar->setVisible(userEdit);
    dialog.HintEdit->setText(HintText());
    dialog.setWindowTitle(HintText());
    const int result = dialog.exec() == QDialog::Accepted ? mrOk : mrCancel;
    if (result == mrOk) {
        SetHint(dialog.HintEdit->text());
        LaufzeitEinstellbar = dialog.cb_Editierbar->isChecked();
        m_pictures = dialog.Files;
    }
    reloadPicture();
    return result;
}

void TProjektor::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    PaintFrame(p);
    const int e = BevelExtent();
    const QRect inside(e, e, width() - 2 * e - 1, height() - 2 * e - 1);
    // A dotted frame while the panel is designed; invisible at run time.
    if (userEdit || !GetBisteTransparent()) {
        QPen pen(toQColor(userEdit ? clBlack : PanelColour), 0, Qt::DotLine);
        p.setPen(pen);
        if (GetBisteTransparent())
            p.setBrush(Qt::NoBrush);
        else
            p.setBrush(toQColor(HintergrundFarbe));
        p.drawRect(inside);
    }
    if (m_shown) {
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(rect().adjusted(e, e, -e, -e), m_picture);
    }
}

void TProjektor::WriteToStream(StreamWriter& w)
{
    TPanelElement::WriteToStream(w);
    w.writeInteger(width());
    w.writeInteger(height());
    // The index of the last name is stored: 2 for three files, -1 for none.
    w.writeInteger(std::int32_t(m_pictures.size()) - 1);
    for (const QString& file : m_pictures)
        w.writeString(file);
}

void TProjektor::ReadFromStream(StreamReader& r, int fileVersion)
{
    TPanelElement::ReadFromStream(r, fileVersion);
    const int w = readSide(r);
    const int h = readSide(r);
    const qint64 at = r.stream().position();
    // Widened to 64 bits below before the 1 is added, which would overflow the largest 32-bit
    // number.
    const std::int32_t last = r.readInteger();
    // Every name takes at least one byte.
    if (last < -1 || qint64(last) + 1 > r.stream().bytesLeft())
        throw StreamError(StreamError::Kind::BadLength, at,
                          Lang3("%1 Bilder", "%1 pictures", "%1 images").arg(qint64(last) + 1));
    QStringList pictures;
    for (std::int32_t i = 0; i <= last; ++i)
        pictures.append(ResolveDataFile(r.readString()));
    // The height has to stand before the picture is loaded, as the width is worked out from it;
    // the stored width stays when no picture shows.
    resize(w, h);
    m_pictures = pictures;
    reloadPicture();
}
