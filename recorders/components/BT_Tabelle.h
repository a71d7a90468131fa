#pragma once
// The value table component ("TAB"): a falling edge on "|Add" appends a row
// of its channel inputs, with the time and date, to its table element; a low
// "/RST" empties the table in every step and keeps "|Add" from adding. It
// reaches the element only through ITableElement.

#include "core/Bt_Front.h"
#include "core/ElementBinder.h"
#include "recorders/components/RecorderRun.h"

#include <QStringList>

#include <functional>
#include <memory>

class TFormat;

// What the table component asks of its element.
class ITableElement {
public:
    virtual ~ITableElement() = default;
    // The number of channel columns, 1 .. kMaxChannels.
    virtual int TableChannels() const = 0;
    // Values outside 1 .. kMaxChannels are held into it.
    virtual void SetTableChannels(int channels) = 0;
    // The number format of channel column c (0-based, below TableChannels).
    virtual const TFormat& ColumnFormat(int c) const = 0;
    // Back to one empty data row.
    virtual void ClearTable() = 0;
    // A row of TableChannels() + 2 cells (the channels, the time, the date):
    // the empty first row left by ClearTable is filled, else the row goes
    // at the end. False, and nothing changes, when the table is full.
    virtual bool AppendTableRow(const QStringList& cells) = 0;
    // What the hotkey action "= ADD" calls; an empty function: nothing.
    virtual void SetOnAdd(std::function<void()> onAdd) = 0;

    // The channel columns and the rows a table holds at most (the header
    // row and 29,999 data rows).
    static constexpr int kMaxChannels = 16;
    static constexpr int kMaxRows = 30000;
};

class TBTTabelle final : public TRecorderRun<TElementBound<ITableElement, TBTFront>> {
    QX_CLASS(TBTTabelle)

public:
    TBTTabelle();
    ~TBTTabelle() override;

    QString GetTypeName() const override;
    // "E1" .. "En", then "|Add" and "/RST".
    void NameInputs() override;
    // The symbol with a small table drawn in its body.
    void Paint(QPainter& painter) override;
    // Empties the table and connects the element's "= ADD" to AddRow.
    void SimStart() override;
    void Calculate() override;
    // The channel count ("Kanäle", 1 .. 16); after OK the element's
    // channels and the inputs follow it, Cancel changes nothing.
    int EditProperties() override;
    // A damaged file cannot give the component outputs or fewer than three
    // or more than 18 inputs.
    void ReadFromStream(StreamReader& reader, int fileVersion) override;
    // One input per channel and the control inputs; no outputs.
    bool AllowsPinCounts(int inputs, int outputs) const override;

    // Appends one row of the present input values: text columns take the
    // input's text, number columns its value, each through the column's
    // format; the time and date in the program's fixed formats.
    void AddRow();

protected:
    // The next falling "|Add" edge is one of the next run.
    void EndRun() override;

private:
    ITableElement* Table() const { return m_element; }

    bool m_lastAdd = false;
    // The element's "= ADD" reaches the component only while it lives.
    std::shared_ptr<TBTTabelle*> m_self;
};
