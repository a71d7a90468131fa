/*
 * Collects the channel inputs as rows of text in a table element. Rows come by two paths that meet
 * in AddRow: the edge Calculate detects, and the callback SimStart gives to the element. The last
 * two inputs are the controls, so the channels are the inputs less two, and both the pin check and
 * loading keep to that layout.
 */
#include "recorders/components/BT_Tabelle.h"

#include "core/BoardPaint.h"
#include "core/Clock.h"
#include "core/DateTime.h"
#include "core/Format.h"
#include "core/FrontPanelSeam.h"
#include "core/Globals.h"

#include <QPainter>

#include <algorithm>

namespace {

// The inputs beside the channels: "|Add" and "/RST".
constexpr int kControlInputs = 2;

bool IsTextColumn(const TFormat& format)
{
    return FormatKind(format.Flags) == TFormatOptions::Unformatted;
}

} // namespace

// m_self points at this component without owning it. Callbacks hold it weakly and find it expired
// once the component is destroyed.
TBTTabelle::TBTTabelle() : m_self(std::make_shared<TBTTabelle*>(this))
{
    SetFPElementClass(QStringLiteral("TTabelle"));
    SetTypePrefix(QStringLiteral("TAB"));
    HelpContext = 18060;
    HasDialog = true;
    SetInputCount(1 + kControlInputs);
    NameInputs();
}

TBTTabelle::~TBTTabelle() = default;

QString TBTTabelle::GetTypeName() const
{
    return Lang3("Tabelle", "Table", "Table");
}

void TBTTabelle::NameInputs()
{
    // Control names go by position from the end: five inputs are E1 to E3, then "|Add" at index 3
    // and "/RST" at index 4.
    const int n = InputCount();
    for (int i = 0; i < n - kControlInputs; ++i)
        Input(i).SetName(QStringLiteral("E%1").arg(i + 1));
    if (n >= kControlInputs) {
        Input(n - 2).SetName(QStringLiteral("|Add"));
        Input(n - 1).SetName(QStringLiteral("/RST"));
    }
}

void TBTTabelle::Paint(QPainter& painter)
{
    TBTFront::Paint(painter);
    const TRect& b = Body();
    const int cx = b.Left + (b.Right - b.Left) / 2;
    const int cy = b.Top + (b.Bottom - b.Top) / 2 - 14;
    const int halfHeight = (b.Bottom - b.Top) / 2 - 40;
    const QRect box(QPoint(b.Left + 20, cy - halfHeight), QPoint(b.Right - 20, cy + halfHeight));
    // A small body leaves no room for the table: 78 high gives a half height of -1 and a box
    // height of -1.
    if (box.width() <= 0 || box.height() <= 0)
        return;
    const TColor ink = BlackWhite ? clBlack : (GetSelected() ? clRed : SymbolColor);
    painter.save();
    painter.setPen(BoardPen(ink, 2));
    painter.setBrush(Qt::white);
    painter.drawRect(box);
    // The title band, the row lines and the line between two columns.
    painter.fillRect(QRect(box.left(), box.top(), box.width(), 10), toQColor(ink));
    painter.setPen(BoardPen(clSilver, 1));
    for (int y = box.top() + 20; y < box.bottom(); y += 10)
        painter.drawLine(box.left(), y, box.right(), y);
    painter.drawLine(cx - 9, box.top() + 10, cx - 9, box.bottom());
    painter.setPen(BoardPen(clBlack, 2));
    painter.setBrush(Qt::NoBrush);
    // Outlined again because the title band and the row lines were painted over the first outline.
    painter.drawRect(box);
    painter.restore();
}

void TBTTabelle::SimStart()
{
    // A run resumed after a change of settings keeps the rows taken and
    // the "Add" input's last level.
    const bool resuming = SimResuming();
    if (!resuming)
        m_lastAdd = false;
    ITableElement* table = Table();
    if (!table)
        return;
    if (!resuming)
        table->ClearTable();
    // Connected on resumed runs as well as fresh ones.
    table->SetOnAdd([self = std::weak_ptr<TBTTabelle*>(m_self)] {
        if (const auto component = self.lock())
            (*component)->AddRow();
    });
}

void TBTTabelle::EndRun()
{
    m_lastAdd = false;
}

void TBTTabelle::Calculate()
{
    const int n = InputCount();
    const bool add = GetInputBool(n - 2);
    if (!GetInputBool(n - 1)) {
        if (ITableElement* table = Table())
            table->ClearTable();
    } else if (m_lastAdd && !add) {
        AddRow();
    }
    // Updated during a reset too, so an edge that falls while "/RST" is low is used up and adds no
    // row afterwards.
    m_lastAdd = add;
}

void TBTTabelle::AddRow()
{
    ITableElement* table = Table();
    if (!table)
        return;
    const int channels = table->TableChannels();
    const int inputs = InputCount() - kControlInputs;
    QStringList cells;
    cells.reserve(channels + 2);
    for (int c = 0; c < channels; ++c) {
        // A channel without an input (a damaged file) stays empty.
        if (c >= inputs) {
            // The empty cell keeps the time and date in their own columns.
            cells << QString();
            continue;
        }
        const TFormat& format = table->ColumnFormat(c);
        cells << (IsTextColumn(format) ? format.FormatText(GetInputString(c))
                                       : format.FormatValue(Extended(double(GetInputValue(c)))));
    }
    // One clock reading serves both cells, so a row taken at midnight cannot pair the old time
    // with the new date.
    const QDateTime now = Clock::instance().now();
    cells << now.toString(QStringLiteral("hh:mm:ss")) << DesktopDateText(now.date());
    table->AppendTableRow(cells);
}

bool TBTTabelle::AllowsPinCounts(int inputs, int outputs) const
{
    // With 16 channels at most, this allows 3 to 18 inputs.
    return outputs == 0 && inputs >= 1 + kControlInputs && inputs <= ITableElement::kMaxChannels + kControlInputs;
}

void TBTTabelle::ReadFromStream(StreamReader& reader, int fileVersion)
{
    TBTFront::ReadFromStream(reader, fileVersion);
    if (OutputCount() != 0)
        SetOutputCount(0);
    // Calculate needs both control inputs and AddRow a channel before them, so a stored count of 1
    // becomes 3 and one of 40 becomes 18.
    const int inputs = std::clamp(InputCount(), 1 + kControlInputs, ITableElement::kMaxChannels + kControlInputs);
    if (InputCount() != inputs)
        SetInputCount(inputs);
}
