#pragma once
// Components for tests only, built on TGrundBT as every ordinary component
// is; like the gates they leave their pins unnamed.

#include "core/ClassRegistry.h"
#include "core/FrontPanelSeam.h"
#include "core/GrundBT.h"

// AND gate: the output is high when every input reads high; written every step.
class TTestAnd : public TGrundBT {
    QX_CLASS(TTestAnd)

public:
    explicit TTestAnd(int inputs = 2);
    // Any number of inputs and one output, as the tests make it.
    bool AllowsPinCounts(int, int outputs) const override { return outputs == 1; }
    void Calculate() override;
    void NameInputs() override;
    void NameOutputs() override;
    QString GetTypeName() const override { return QStringLiteral("AND"); }
};

// Inverter: the output is the negation of the input.
class TTestInverter : public TGrundBT {
    QX_CLASS(TTestInverter)

public:
    TTestInverter();
    void Calculate() override;
    void NameInputs() override;
    void NameOutputs() override;
    QString GetTypeName() const override;
};

// Constant source: writes Value once at the start of a run. Its value is
// stored in the stream (data version 1; version 0 data has none and means
// 5.0) and kept as run-time state under the key "Value".
class TTestConst : public TGrundBT {
    QX_CLASS(TTestConst)

public:
    static constexpr int kDataVersion = 1;

    TTestConst();
    void SimStart() override;
    void NameOutputs() override;
    void WriteToStream(StreamWriter& writer) override;
    void ReadFromStream(StreamReader& reader, int fileVersion) override;
    void SaveState(IniFile& ini, const QString& boardName) override;
    void LoadState(IniFile& ini, const QString& boardName) override;
    QString GetTypeName() const override;

    Extended Value = 5.0L;
};

// A front-panel element that only keeps what the board reads and writes.
class TTestElement : public TFP_Element {
    QX_CLASS(TTestElement)

public:
    TDesign* OwnerDesign() const override { return Owner; }
    void SetOwnerDesign(TDesign* design) override { Owner = design; }
    QString HintText() const override { return Hint; }
    QString ElementName() const override { return Name; }
    void SetElementName(const QString& name) override { Name = name; }
    int ZOrder() const override { return Z; }
    void SetZOrder(int z) override { Z = z; }
    bool GetBisteTransparent() const override { return Transparent; }
    void SetBisteTransparent(bool t) override { Transparent = t; }
    int FrontplattenNR() const override { return Page; }
    void SetFrontplattenNR(int page) override { Page = page; }
    QRect ElementBounds() const override { return Bounds; }
    void SetElementBounds(const QRect& b) override { Bounds = b; }
    void ResetToDefault() override { ++Resets; }
    // Int width, Int height, String hint.
    void WriteToStream(StreamWriter& writer) override;
    void ReadFromStream(StreamReader& reader, int fileVersion) override;

    TDesign* Owner = nullptr;
    QString Hint, Name;
    int Z = 0, Page = 0, Resets = 0;
    bool Transparent = false;
    QRect Bounds;
};

// A constant source bound to a panel element of class TTestElement.
class TPanelConst : public TTestConst {
    QX_CLASS(TPanelConst)

public:
    TPanelConst() { SetFPElementClass(TTestElement::StaticClassName()); }
};

void registerTestComponents(TBauteilRegistry& registry);
// TPanelConst among the board classes, TTestElement among the panel
// element classes.
void registerTestPanelClasses();
// A new TTestElement in the design (bounds 30, 40, 50 x 60, the hint),
// bound to the component.
TTestElement& bindTestElement(TIOBauteil& component, TDesign& design, const QString& hint);
