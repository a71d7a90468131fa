/*
 * Runs each message as one modal QMessageBox and turns the pressed button into a Msg result. The
 * window order is captured before a box opens and restored after it closes. Between SeriesBegins
 * and SeriesEnds a single captured order, kept in m_series, serves the boxes instead, and only
 * SeriesEnds restores it.
 */
#include "core/ui/MessageBoxService.h"

#include "core/Globals.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QPushButton>

#include <utility>

int MessageTitleWidth(const QString& caption)
{
    QFont font = QApplication::font();
    font.setBold(true);
    const QFontMetrics metrics(font);
    // The extra room grows with the font: a caption 120 pixels wide at a font height of 16 gives
    // 120 + 6 * 16 = 216.
    return metrics.horizontalAdvance(caption) + 6 * metrics.height();
}

void FitTitle(QMessageBox& box)
{
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (!grid)
        return;
    // A spacer of no height in a new last row, spanning all columns, widens the grid without
    // moving its contents. The grid takes ownership of it.
    grid->addItem(new QSpacerItem(MessageTitleWidth(box.windowTitle()), 0, QSizePolicy::Minimum, QSizePolicy::Minimum),
                  grid->rowCount(), 0, 1, grid->columnCount());
}

MessageBoxService::MessageBoxService(WindowAtPoint windowAt) : m_windowAt(std::move(windowAt)) {}

void MessageBoxService::SeriesBegins()
{
    // A second call within a series keeps the first order. Calls are not counted, so the first
    // SeriesEnds closes the series.
    if (!m_series)
        m_series.emplace(CurrentWindowOrder(m_windowAt));
}

void MessageBoxService::SeriesEnds()
{
    // The exchange empties m_series before restoring, so the next box captures an order of its
    // own. Without a series nothing happens.
    if (const std::optional<WindowOrder> order = std::exchange(m_series, std::nullopt))
        order->Restore();
}

int MessageBoxService::show(const QString& caption, const QString& text, Msg::Icon icon, Msg::Buttons buttons)
{
    // Stays empty within a series, which also tells the end of this method to leave the restoring
    // to SeriesEnds.
    const std::optional<WindowOrder> own =
        m_series ? std::nullopt : std::optional<WindowOrder>(CurrentWindowOrder(m_windowAt));
    const WindowOrder& order = m_series ? *m_series : *own;
    QMessageBox box(order.Front());
    box.setWindowTitle(caption);
    box.setText(text);
    FitTitle(box);
    switch (icon) {
    case Msg::Icon::Information: box.setIcon(QMessageBox::Information); break;
    case Msg::Icon::Warning: box.setIcon(QMessageBox::Warning); break;
    case Msg::Icon::Error: box.setIcon(QMessageBox::Critical); break;
    case Msg::Icon::Question: box.setIcon(QMessageBox::Question); break;
    case Msg::Icon::None: break;
    }
    struct Choice {
        int result;
        const char *de, *en, *fr;
        QMessageBox::ButtonRole role;
    };
    static const Choice kOk{Msg::Ok, "OK", "OK", "OK", QMessageBox::AcceptRole};
    static const Choice kCancel{Msg::Cancel, "Abbrechen", "Cancel", "Annuler", QMessageBox::RejectRole};
    static const Choice kYes{Msg::Yes, "&Ja", "&Yes", "&Oui", QMessageBox::YesRole};
    static const Choice kNo{Msg::No, "&Nein", "&No", "&Non", QMessageBox::NoRole};
    static const Choice kAbort{Msg::Abort, "&Abbrechen", "&Abort", "&Abandonner", QMessageBox::RejectRole};
    static const Choice kRetry{Msg::Retry, "&Wiederholen", "&Retry", "&Réessayer", QMessageBox::AcceptRole};
    static const Choice kIgnore{Msg::Ignore, "&Ignorieren", "&Ignore", "&Ignorer", QMessageBox::AcceptRole};
    // These two answer with the values of No and Yes, so a caller tests for Msg::Yes to replace
    // and Msg::No to ask for another name.
    static const Choice kOtherName{Msg::No, "&Anderer Name…", "&Other name…", "&Autre nom…", QMessageBox::NoRole};
    static const Choice kReplace{Msg::Yes, "&Ersetzen", "&Replace", "&Remplacer", QMessageBox::YesRole};
    std::vector<const Choice*> choices;
    switch (buttons) {
    case Msg::OkOnly: choices = {&kOk}; break;
    case Msg::OkCancel: choices = {&kOk, &kCancel}; break;
    case Msg::AbortRetryIgnore: choices = {&kAbort, &kRetry, &kIgnore}; break;
    case Msg::YesNoCancel: choices = {&kYes, &kNo, &kCancel}; break;
    case Msg::YesNo: choices = {&kYes, &kNo}; break;
    case Msg::RetryCancel: choices = {&kRetry, &kCancel}; break;
    case Msg::OtherNameReplaceCancel: choices = {&kOtherName, &kReplace, &kCancel}; break;
    }
    std::vector<std::pair<QAbstractButton*, int>> map;
    for (const Choice* c : choices) {
        QPushButton* b = box.addButton(Lang3(c->de, c->en, c->fr), c->role);
        map.emplace_back(b, c->result);
        // The first choice is the default, so Return picks "Other name" rather than "Replace".
        if (c == choices.front())
            box.setDefaultButton(b);
    }
    // In these sets the last button is Cancel, or the lone OK, and Escape presses it. For the
    // other two QMessageBox itself finds the only button with a reject or No role.
    if (buttons == Msg::OkOnly || buttons == Msg::OkCancel || buttons == Msg::YesNoCancel ||
        buttons == Msg::RetryCancel || buttons == Msg::OtherNameReplaceCancel)
        box.setEscapeButton(map.back().first);
    box.exec();
    if (own)
        own->Restore();
    for (const auto& [button, result] : map)
        if (box.clickedButton() == button)
            return result;
    // Reached when the box ended without one of its buttons; Yes/No has no Cancel, so No stands
    // in.
    return buttons == Msg::YesNo ? Msg::No : Msg::Cancel;
}
