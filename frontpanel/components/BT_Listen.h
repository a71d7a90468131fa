#pragma once
// The list components: TBTAuswahlliste puts out the text and the index of
// the entry chosen in its selection list, the index either as a number
// ("Z", analog) or as binary digits (digital, "D<n-2>" .. "D0", as many as
// the entries need); TBTSetliste puts out the name and index of the
// settings file chosen in its set list, which loads that file into the
// panel.

#include "core/Bt_Front.h"
#include "core/ElementBinder.h"

#include <functional>
#include <memory>

// What the selection-list component reads of its element.
class ISelectionListElement {
public:
    virtual ~ISelectionListElement() = default;
    // The chosen entry, -1 for none.
    virtual int SelectedIndex() const = 0;
    // The text of the chosen entry; empty for none.
    virtual QString SelectedText() const = 0;
    virtual int EntryCount() const = 0;
    // The drop-down list shows every entry (back to 16 in edit mode).
    virtual void ShowAllEntries() = 0;
    // Called after the element's properties dialog (the entries may have
    // changed); none clears it.
    virtual void SetSettingsChanged(std::function<void()> changed) = 0;
};

// What the set-list component reads of its element.
class ISetListElement {
public:
    virtual ~ISetListElement() = default;
    // The chosen settings file, -1 for none, and its name.
    virtual int ListIndex() const = 0;
    virtual QString ListText() const = 0;
    // Lists the settings files of the projects folder again.
    virtual void RefreshFiles() = 0;
};

class TBTAuswahlliste : public TElementBound<ISelectionListElement, TBTFront> {
    QX_CLASS(TBTAuswahlliste)

public:
    TBTAuswahlliste();
    ~TBTAuswahlliste() override;

    // Analog: the two outputs "$" and "Z".
    bool Analog() const { return OutputCount() == 2; }
    // Digital: at least two bit outputs and enough for every index of the
    // element's entries; analog: nothing.
    void FitOutputCount();

    void Paint(QPainter& painter) override;
    int EditProperties() override;
    void Calculate() override;
    void SimStart() override;
    void NameInputs() override {}
    void NameOutputs() override;
    QString GetTypeName() const override;
    void SetFPElement(TFP_Element* element) override;
    // A damaged file cannot give the component inputs or more bit outputs
    // than an index has bits.
    void ReadFromStream(StreamReader& reader, int fileVersion) override;
    // No inputs; two outputs (analogue) or up to kMaxOutputs (digital).
    bool AllowsPinCounts(int inputs, int outputs) const override;

    // Outputs at most: "$" and 32 bits.
    static constexpr int kMaxOutputs = 33;

private:
    ISelectionListElement* list() const { return m_element; }

    int m_last = 0;
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};

class TBTSetliste : public TElementBound<ISetListElement, TBTFront> {
    QX_CLASS(TBTSetliste)

public:
    TBTSetliste();

    void Paint(QPainter& painter) override;
    // "i" the list index (-1 none), "$" the chosen name (empty for none).
    void Calculate() override;
    void NameOutputs() override;
    QString GetTypeName() const override;
    // Every run starts with the files the folder holds then.
    void PrepareRun(TRunContext& run) override;
    void ReadFromStream(StreamReader& reader, int fileVersion) override;
};
