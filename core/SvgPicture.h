#pragma once

#include <QByteArray>
#include <QPaintDevice>
#include <QSize>
#include <QString>

#include <memory>

class SvgPictureEngine;

// A paint device that writes what is painted on it as a compact SVG
// document: each primitive one element, with only the attributes in which it
// differs from the document's defaults, coordinates moved by the painter's
// translation, and a transform only where the painter rotates or scales.
// One device unit is one SVG unit; the document's size is given in
// millimetres at `resolution` units to the inch.
//
//   SvgPicture picture(QSize(w, h), 127, "title");
//   QPainter p(&picture); ...; p.end();
//   picture.Data();
class SvgPicture : public QPaintDevice
{
public:
    SvgPicture(const QSize& size, int resolution, const QString& title);
    ~SvgPicture() override;
    SvgPicture(const SvgPicture&) = delete;
    SvgPicture& operator=(const SvgPicture&) = delete;

    QPaintEngine* paintEngine() const override;
    // The document, complete once the painter on it has ended.
    const QByteArray& Data() const;

protected:
    int metric(PaintDeviceMetric metric) const override;

private:
    QSize m_size;
    int m_resolution;
    std::unique_ptr<SvgPictureEngine> m_engine;
};
