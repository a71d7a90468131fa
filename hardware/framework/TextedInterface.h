#pragma once
// An interface whose label prefix, library name and body caption its
// classes choose when they are made ("\r" breaks the library caption into
// two lines).

#include <QString>

// An interface's name and library texts.
struct TLibraryTexts {
    QString Name, Praefix, BiboName, Caption;
};

template <class Base>
class TTextedInterface : public Base {
public:
    QString Praefix() const override { return m_praefix; }
    QString BiboName() const override { return m_biboName; }
    QString Beschriftung() const override { return m_caption; }

protected:
    // The texts in the current language.
    void SetTexts(const QString& praefix, const QString& biboName, const QString& caption)
    {
        m_praefix = praefix;
        m_biboName = biboName;
        m_caption = caption;
    }
    // A driver's constructor, after its ports: name and texts, BuildPinList,
    // OutputCount and UpdateSubPorts.
    void Finish(const TLibraryTexts& texts, int outputCount)
    {
        this->Name = texts.Name;
        SetTexts(texts.Praefix, texts.BiboName, texts.Caption);
        this->BuildPinList();
        this->OutputCount = outputCount;
        this->UpdateSubPorts();
    }

private:
    QString m_praefix, m_biboName, m_caption;
};
