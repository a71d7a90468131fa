/*
 * Lets the user edit and open the links of a TManufacturerInfo that belongs to the caller. Execute
 * points m_info at it for the time of the modal showing, and the buttons, showEvent and done work
 * through that pointer. takeEdits copies the fields back before a link is opened and when the
 * window closes. The controls have no layout: resizeEvent places them from the font-dependent row
 * measures.
 */
#include "hardware/framework/forms/HerstellerDlg.h"

#include "core/Globals.h"
#include "core/PropertyDlg.h"
#include "core/ui/WindowSupport.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

namespace {

constexpr int kButtonWidth = 75;

} // namespace

// The group box's caption line, then the three links one under the other.
int THerstellerDlg::RowTop() const
{
    // The rows lie below the caption: a font 13 pixels high puts the first one at 19.
    return fontMetrics().height() + 6;
}

int THerstellerDlg::RowHeight() const
{
    // A font 13 pixels high needs 19 and gets the least height of 20; one of 18 gets 24.
    return std::max(20, fontMetrics().height() + 6);
}

THerstellerDlg::THerstellerDlg(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("HerstellerInfo"));
    setWindowTitle(QStringLiteral("HerstellerInfo"));
    LinkBox = new QGroupBox(this);
    LinkBox->setObjectName(QStringLiteral("GroupBox1"));
    for (int i = 0; i < TManufacturerInfo::kLinks; ++i) {
        auto* edit = new QLineEdit(LinkBox);
        edit->setObjectName(QStringLiteral("LinkEdit%1").arg(i + 1));
        edit->setFrame(false);
        edit->setAutoFillBackground(true);
        QPalette tip = edit->palette();
        tip.setColor(QPalette::Base, tip.color(QPalette::ToolTipBase));
        tip.setColor(QPalette::Text, tip.color(QPalette::ToolTipText));
        edit->setPalette(tip);
        LinkEdit[size_t(i)] = edit;
        auto* button = new QPushButton(QStringLiteral("Link %1").arg(i + 1), LinkBox);
        button->setObjectName(QStringLiteral("LinkBtn%1").arg(i + 1));
        button->setAutoDefault(false);
        LinkBtn[size_t(i)] = button;
        // The fields are taken over first, so the button opens the link as it is typed now and not
        // as it was loaded.
        connect(button, &QPushButton::clicked, this, [this, i] {
            takeEdits();
            if (m_info)
                m_info->OpenLink(i);
        });
    }
    // No browser below the links: the window is as high as its links and
    // only its width changes.
    const int boxHeight = RowTop() + TManufacturerInfo::kLinks * (RowHeight() + 1) + 6;
    // With a 13 pixel font the box is 19 + 3 * 21 + 6 = 88 high and the window 96, which leaves
    // the 4 pixels above and below the box that resizeEvent uses.
    setFixedHeight(boxHeight + 8);
    setMinimumWidth(300);
    setMaximumWidth(QWIDGETSIZE_MAX);
    resize(677, boxHeight + 8);
}

int THerstellerDlg::Execute(TManufacturerInfo& info)
{
    // Must be set before exec(), since showEvent needs it, and is cleared afterwards because the
    // info may not outlive the call.
    m_info = &info;
    LinkBox->setTitle(Lang3("Internet aufrufen...", "Retrieve information from...", "Recherchez l´information de..."));
    setWindowTitle(info.ShownCaption());
    for (int i = 0; i < TManufacturerInfo::kLinks; ++i)
        LinkEdit[size_t(i)]->setText(info.Links[size_t(i)]);
    ExecOverActiveWindow(*this, [this] { return exec(); });
    m_info = nullptr;
    return mrOk;
}

// OK, Esc and the close box all end up here, so the edits are kept in each case. They are taken
// before QDialog::done ends the modal loop, while m_info is still set.
void THerstellerDlg::done(int)
{
    takeEdits();
    QDialog::done(mrOk);
}

void THerstellerDlg::takeEdits()
{
    if (!m_info)
        return;
    for (int i = 0; i < TManufacturerInfo::kLinks; ++i)
        m_info->Links[size_t(i)] = LinkEdit[size_t(i)]->text();
}

void THerstellerDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for instance when a minimized window is
    // restored; they must not open the link again.
    if (m_info && !event->spontaneous())
        m_info->Shown();
}

void THerstellerDlg::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // The edit fields widen with the window; the buttons stay at the right.
    const int w = width();
    LinkBox->setGeometry(4, 4, w - 8, height() - 8);
    const int rowHeight = RowHeight();
    for (int i = 0; i < TManufacturerInfo::kLinks; ++i) {
        const int y = RowTop() + i * (rowHeight + 1);
        // In a window 677 wide the box is 669 wide: the button starts at 586, and the field runs
        // from 8 to 578, 8 pixels short of it.
        LinkBtn[size_t(i)]->setGeometry(LinkBox->width() - kButtonWidth - 8, y, kButtonWidth, rowHeight);
        LinkEdit[size_t(i)]->setGeometry(8, y, LinkBox->width() - kButtonWidth - 24, rowHeight);
    }
}
