#pragma once
// The entry-field components: TBTNumEingabe puts the number taken over in
// its numeric input on "A", TBTStrEdit the text taken over in its text
// input on "$". Neither calculates: the element reports each take-over and
// the output changes at that moment, between two steps.

#include "frontpanel/components/BT_Displays.h"

#include <functional>
#include <memory>

// What an entry-field component asks of its element.
class IEntryElement {
public:
    virtual ~IEntryElement() = default;
    // Called after every take-over or set value (none: nothing).
    virtual void SetOnSetWert(std::function<void()> handler) = 0;
    // Takes the field's text over as the value and reports it.
    virtual void TakeValue() = 0;
    // The text the field shows.
    virtual QString FieldText() const = 0;
};

class INumEntryElement : public IEntryElement {
public:
    // The number taken over last.
    virtual double EingabeWert() const = 0;
};

class IStrEntryElement : public IEntryElement {
public:
    // The text taken over last.
    virtual QString EingabeText() const = 0;
};

// At a start the component asks its element to report to it and takes the
// element's text over once, which puts the value out.
class TBTEntryBase : public TElementBound<IEntryElement, TBTDisplayBase> {
public:
    ~TBTEntryBase() override;
    void SimStart() override;

protected:
    TBTEntryBase(const char* prefix, const char* elementClass, int helpContext, QStringList outputs);
    IEntryElement* Entry() const { return m_element; }
    // The element's value to the output.
    virtual void ValueToOutput() = 0;

private:
    // The element's handler does nothing once the component is gone.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

class TBTNumEingabe final : public TBTEntryBase {
    QX_CLASS(TBTNumEingabe)

public:
    // The prefix follows the language at creation: "NE", "NI", "EN".
    TBTNumEingabe();
    void Paint(QPainter& painter) override;
    void DrawPinStates(QPainter& painter) override;
    QString GetTypeName() const override;
    void SetFPElement(TFP_Element* element) override;

    // The element's text as last drawn on the symbol.
    const QString& SymbolText() const { return m_symbolText; }

protected:
    void ValueToOutput() override;

private:
    void drawFace(QPainter& painter) const;
    QString m_symbolText;
    INumEntryElement* m_num = nullptr;
};

class TBTStrEdit final : public TBTEntryBase {
    QX_CLASS(TBTStrEdit)

public:
    TBTStrEdit();
    void Paint(QPainter& painter) override;
    QString GetTypeName() const override;
    void SetFPElement(TFP_Element* element) override;

protected:
    void ValueToOutput() override;

private:
    IStrEntryElement* m_text = nullptr;
};
