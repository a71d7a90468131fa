/*
 * Computes an AND, an inversion and a constant for simulated test circuits, and stores the
 * constant and a panel element in streams. The gates set output 0 from their inputs in Calculate,
 * while the constant sets its output in SimStart alone. The two register functions enter the
 * classes, which has to happen before objects are made by class name, as bindTestElement does.
 */
#include "tests/support/TestComponents.h"

#include "core/Globals.h"
#include "core/IniFile.h"
#include "core/Stream.h"

TTestAnd::TTestAnd(int inputs)
{
    SetInputCount(inputs);
    SetOutputCount(1);
    SetTypePrefix(QStringLiteral("AND"));
    HelpContext = 18235;
}

namespace {

void clearNames(std::span<TBauteilPin> pins)
{
    for (TBauteilPin& p : pins)
        p.SetName({});
}

} // namespace

void TTestAnd::NameInputs()
{
    clearNames(Inputs());
}

void TTestAnd::NameOutputs()
{
    clearNames(Outputs());
}

void TTestAnd::Calculate()
{
    // Starting from true makes a gate without inputs high; after the first low input the && skips
    // the remaining reads.
    bool all = true;
    for (int i = 0; i < InputCount(); ++i)
        all = all && GetInputBool(i);
    SetOutputBool(0, all);
}

TTestInverter::TTestInverter()
{
    SetInputCount(1);
    SetOutputCount(1);
    SetTypePrefix(QStringLiteral("INV"));
}

void TTestInverter::NameInputs()
{
    clearNames(Inputs());
}

void TTestInverter::NameOutputs()
{
    clearNames(Outputs());
}

void TTestInverter::Calculate()
{
    SetOutputBool(0, !GetInputBool(0));
}

QString TTestInverter::GetTypeName() const
{
    return Lang3("Inverter", "Inverter", "Inverseur");
}

TTestConst::TTestConst()
{
    SetInputCount(0);
    SetOutputCount(1);
    SetTypePrefix(QStringLiteral("K"));
    DataVersion = kDataVersion;
}

void TTestConst::NameOutputs()
{
    clearNames(Outputs());
}

void TTestConst::SimStart()
{
    SetOutputValue(0, Value);
}

void TTestConst::WriteToStream(StreamWriter& w)
{
    TGrundBT::WriteToStream(w);
    w.writeFloat(Value);
}

void TTestConst::ReadFromStream(StreamReader& r, int fileVersion)
{
    TGrundBT::ReadFromStream(r, fileVersion);
    Value = DataVersion >= 1 ? r.readFloat() : 5.0L;
    // WriteToStream puts the float out whatever the version was, so an object read from version 0
    // data must not stay marked 0.
    DataVersion = kDataVersion;
}

void TTestConst::SaveState(IniFile& ini, const QString& boardName)
{
    ini.writeFloat(StateSection(boardName), QStringLiteral("Value"), Value);
}

void TTestConst::LoadState(IniFile& ini, const QString& boardName)
{
    Value = ini.readFloat(StateSection(boardName), QStringLiteral("Value"), 5.0L);
}

QString TTestConst::GetTypeName() const
{
    return Lang3("Konstante", "Constant", "Constante");
}

void TTestElement::WriteToStream(StreamWriter& w)
{
    w.writeInteger(Bounds.width());
    w.writeInteger(Bounds.height());
    w.writeString(Hint);
}

void TTestElement::ReadFromStream(StreamReader& r, int)
{
    const int width = r.readInteger();
    const int height = r.readInteger();
    // Only the size is stored and setSize keeps the top left corner: an element at 30, 40 that
    // reads 70 and 20 becomes 70 x 20 at 30, 40.
    Bounds.setSize(QSize(width, height));
    Hint = r.readString();
}

void registerTestPanelClasses()
{
    BoardObjectClasses().Register<TPanelConst>();
    PanelElementClasses().Register<TTestElement>();
}

TTestElement& bindTestElement(TIOBauteil& component, TDesign& design, const QString& hint)
{
    // The cast is unchecked, so the design must create a TTestElement under this name.
    auto& element = static_cast<TTestElement&>(design.AddElement(TTestElement::StaticClassName()));
    element.Bounds = QRect(30, 40, 50, 60);
    element.Hint = hint;
    component.SetFPElement(&element);
    return element;
}

void registerTestComponents(TBauteilRegistry& registry)
{
    registry.Register<TTestAnd>();
    registry.Register<TTestInverter>();
    registry.Register<TTestConst>();
}
