// Every window fits what it shows, in each of the three languages: every
// window the program shows as ProgramWalk reaches it, and the two it cannot
// reach. In each, every shown control lies wholly inside its parent (a
// scroll box's rows may reach beyond its view only along a scroll bar it can
// show), and no caption, button text, item, cell or header text of any
// table, list or tree is wider than the room the control draws it in and
// shows (a view without a sideways scroll bar shows nothing beyond its right
// edge); modal windows again with each other choice of their drop-downs and
// round buttons, and with what their ">>>" buttons unfold.

#include "tests/app/ProgramWalk.h"

#include "app/Families.h"
#include "core/Globals.h"
#include "core/ui/DefaultDlg.h"
#include "core/ui/LanguageDlg.h"
#include "core/ui/PropEditors.h"
#include "hardware/framework/forms/LCDFormatDlg.h"
#include "hardware/framework/links/LCDScreen.h"
#include "recorders/DLG_Schreiber_Kommentar.h"
#include "tests/support/TestSupport.h"
#include "workbench/UpdateCheck.h"

#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QTableView>
#include <QTextDocument>
#include <QToolButton>
#include <QTreeView>

#include <gtest/gtest.h>

#include <functional>
#include <iostream>
#include <memory>

namespace {

// A text as a control with a mnemonic shows it: "&x" shows "x", "&&" one "&".
QString withoutMnemonic(const QString& text)
{
    QString shown;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('&') && ++i >= text.size())
            break;
        shown += text[i];
    }
    return shown;
}

// A carriage return breaks a line as a line feed does. In whole pixels, or
// (QFontMetricsF) to the fraction of a pixel, as item views and headers
// measure a text they elide when it is wider than the room by any fraction.
template <class Metrics>
auto widestLine(const Metrics& fm, const QString& text)
{
    static const QRegularExpression kBreak(QStringLiteral("\r\n|\r|\n"));
    decltype(fm.horizontalAdvance(text)) widest = 0;
    for (const QString& line : text.split(kBreak))
        widest = std::max(widest, fm.horizontalAdvance(line));
    return widest;
}

class FitCheck {
public:
    FitCheck(QWidget& window, QString path) : m_window(window), m_path(std::move(path)) {}

    QStringList run()
    {
        visitChildren(m_window);
        return m_findings;
    }

private:
    void fail(const QWidget& w, const QString& what)
    {
        m_findings << QStringLiteral("%1: %2: %3").arg(m_path, widgetName(w), what);
    }

    static QString rectText(const QRect& r)
    {
        return QStringLiteral("(%1,%2 %3x%4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    }

    void textFits(const QWidget& w, const QString& text, int room, const QString& what = {})
    {
        textFits(w, w.fontMetrics(), text, room, what);
    }

    template <class Metrics>
    void textFits(const QWidget& w, const Metrics& metrics, const QString& text, int room, const QString& what)
    {
        const auto need = widestLine(metrics, text);
        if (need > room)
            fail(w, QStringLiteral("%1\"%2\" needs %3 pixels, has %4").arg(what, text).arg(need).arg(room));
    }

    void visitChildren(QWidget& parent)
    {
        for (QObject* o : parent.children()) {
            auto* w = qobject_cast<QWidget*>(o);
            if (!w || w->isWindow() || w->isHidden())
                continue;
            if (!parent.rect().contains(w->geometry()))
                fail(*w, QStringLiteral("%1 outside its parent %2 %3")
                             .arg(rectText(w->geometry()), widgetName(parent), rectText(parent.rect())));
            visit(*w);
        }
    }

    void visit(QWidget& w)
    {
        if (auto* area = qobject_cast<QScrollArea*>(&w)) {
            scrollArea(*area);
        } else if (auto* label = qobject_cast<QLabel*>(&w)) {
            labelFits(*label);
        } else if (auto* button = qobject_cast<QAbstractButton*>(&w)) {
            buttonFits(*button);
        } else if (auto* combo = qobject_cast<QComboBox*>(&w)) {
            comboFits(*combo);
        } else if (auto* edit = qobject_cast<QLineEdit*>(&w)) {
            lineEditFits(*edit);
        } else if (auto* view = qobject_cast<QAbstractItemView*>(&w)) {
            viewFits(*view);
        } else if (!qobject_cast<QAbstractScrollArea*>(&w) && !qobject_cast<QAbstractSpinBox*>(&w)) {
            visitChildren(w);
        }
    }

    // The rows may be larger than the view along an axis the box scrolls.
    void scrollArea(QScrollArea& area)
    {
        QWidget* rows = area.widget();
        if (!rows || rows->isHidden())
            return;
        const QSize view = area.viewport()->size();
        if (rows->width() > view.width() && area.horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOff)
            fail(*rows, QStringLiteral("%1 pixels wide in a view of %2 that does not scroll sideways")
                            .arg(rows->width()).arg(view.width()));
        if (rows->height() > view.height() && area.verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOff)
            fail(*rows, QStringLiteral("%1 pixels high in a view of %2 that does not scroll")
                            .arg(rows->height()).arg(view.height()));
        visitChildren(*rows);
    }

    void labelFits(const QLabel& label)
    {
        if (label.text().isEmpty() || label.textFormat() == Qt::RichText ||
            (label.textFormat() == Qt::AutoText && Qt::mightBeRichText(label.text())))
            return;
        const QString text = label.buddy() ? withoutMnemonic(label.text()) : label.text();
        const QRect room = label.contentsRect().adjusted(label.margin(), label.margin(), -label.margin(),
                                                         -label.margin());
        if (label.wordWrap()) {
            const int need = label.heightForWidth(label.width());
            if (need > label.height())
                fail(label, QStringLiteral("\"%1\" needs %2 pixels of height, has %3")
                                .arg(text).arg(need).arg(label.height()));
            return;
        }
        // A label far taller than wide is written upwards.
        const bool upwards = label.height() > 2 * label.width();
        textFits(label, text, (upwards ? room.height() : room.width()) - std::max(0, label.indent()));
    }

    void buttonFits(const QAbstractButton& button)
    {
        const QString text = withoutMnemonic(button.text());
        if (text.trimmed().isEmpty())
            return;
        QStyle* style = button.style();
        const int icon = button.icon().isNull() ? 0 : button.iconSize().width() + 4;
        if (qobject_cast<const QPushButton*>(&button)) {
            QStyleOptionButton opt;
            opt.initFrom(&button);
            opt.text = button.text();
            const QRect contents = style->subElementRect(QStyle::SE_PushButtonContents, &opt, &button);
            textFits(button, text, contents.width() - icon);
        } else if (qobject_cast<const QCheckBox*>(&button) || qobject_cast<const QRadioButton*>(&button)) {
            QStyleOptionButton opt;
            opt.initFrom(&button);
            opt.text = button.text();
            const bool check = qobject_cast<const QCheckBox*>(&button);
            const QRect contents = style->subElementRect(
                check ? QStyle::SE_CheckBoxContents : QStyle::SE_RadioButtonContents, &opt, &button);
            textFits(button, text, contents.width() - icon);
        } else if (const auto* tool = qobject_cast<const QToolButton*>(&button)) {
            if (tool->toolButtonStyle() == Qt::ToolButtonIconOnly && !button.icon().isNull())
                return;
            textFits(button, text, button.width() - 4 - icon);
        }
    }

    void comboFits(const QComboBox& combo)
    {
        QStyleOptionComboBox opt;
        opt.initFrom(&combo);
        opt.editable = combo.isEditable();
        opt.frame = combo.hasFrame();
        opt.subControls = QStyle::SC_All;
        const QRect field = combo.style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, &combo);
        // The field draws the text a pixel in from each side; an edit's
        // text has two pixels more each side.
        const int room = field.width() - 2 - (combo.isEditable() ? 4 : 0);
        for (int i = 0; i < combo.count(); ++i) {
            const int icon = combo.itemIcon(i).isNull() ? 0 : combo.iconSize().width() + 4;
            textFits(combo, combo.itemText(i), room - icon, QStringLiteral("item "));
        }
    }

    void lineEditFits(const QLineEdit& edit)
    {
        if (edit.echoMode() != QLineEdit::Normal || edit.text().isEmpty())
            return;
        const QMargins margins = edit.textMargins();
        int actions = 0;
        for (const QAction* a : edit.actions())
            if (a->isVisible())
                actions += 26;  // the button and its margin
        textFits(edit, edit.text(), edit.contentsRect().width() - margins.left() - margins.right() - 4 - actions);
    }

    int cellMargin(const QWidget& view) const
    {
        return 2 * (view.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &view) + 1);
    }

    int decoration(const QAbstractItemView& view, const QIcon& icon, bool checkable) const
    {
        int extra = 0;
        if (!icon.isNull())
            extra += view.iconSize().isValid() ? view.iconSize().width() + 4 : 20;
        if (checkable)
            extra += view.style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, &view) + 4;
        return extra;
    }

    // The pixels of a cell or section the view shows: where the view does
    // not scroll sideways, no further than its right edge.
    static int shownWidth(const QAbstractScrollArea& view, const QRect& cell)
    {
        if (view.horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff)
            return cell.width();
        return std::min(cell.right(), view.viewport()->width() - 1) - cell.left() + 1;
    }

    void headerFits(const QAbstractItemView& view, const QHeaderView& header)
    {
        if (header.isHidden() || !header.model())
            return;
        const int margin = 2 * header.style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, &header);
        for (int i = 0; i < header.count(); ++i) {
            const QString t = header.model()->headerData(i, header.orientation(), Qt::DisplayRole).toString();
            if (t.isEmpty() || header.isSectionHidden(i))
                continue;
            // A section drawn in a font of its own (the model's font role).
            const QVariant font = header.model()->headerData(i, header.orientation(), Qt::FontRole);
            const QFontMetricsF metrics(font.canConvert<QFont>() ? font.value<QFont>() : header.font());
            const qreal need = widestLine(metrics, t) + margin;
            const QRect section(header.sectionViewportPosition(i), 0, header.sectionSize(i), header.height());
            const int room = shownWidth(view, section);
            if (need > room)
                fail(header, QStringLiteral("header \"%1\" needs %2 pixels, has %3").arg(t).arg(need).arg(room));
        }
    }

    bool cellHidden(const QAbstractItemView& view, const QModelIndex& index) const
    {
        if (const auto* table = qobject_cast<const QTableView*>(&view))
            return table->isRowHidden(index.row()) || table->isColumnHidden(index.column());
        if (const auto* tree = qobject_cast<const QTreeView*>(&view))
            return tree->isRowHidden(index.row(), index.parent()) || tree->isColumnHidden(index.column());
        if (const auto* list = qobject_cast<const QListView*>(&view))
            return list->isRowHidden(index.row()) || index.column() != list->modelColumn();
        return false;
    }

    // Every cell of a table, list or tree (of a tree the rows of expanded
    // items): its text in the room its rectangle shows. Of more than 200
    // rows under one parent, the rows in view.
    void viewFits(const QAbstractItemView& view)
    {
        const QAbstractItemModel* model = view.model();
        if (!model)
            return;
        const auto* table = qobject_cast<const QTableView*>(&view);
        const auto* tree = qobject_cast<const QTreeView*>(&view);
        if (table)
            headerFits(view, *table->horizontalHeader());
        else if (tree && !tree->isHeaderHidden())
            headerFits(view, *tree->header());
        const QRect shown = view.viewport()->rect();
        const bool scrolls = view.verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff;
        std::function<void(const QModelIndex&)> rows = [&](const QModelIndex& parent) {
            const int count = model->rowCount(parent);
            int first = 0;
            if (count > 200) {
                const QModelIndex top = view.indexAt(QPoint(1, 1));
                first = top.isValid() && top.parent() == parent ? top.row() : 0;
            }
            for (int r = first; r < count; ++r) {
                if (count > 200 && view.visualRect(model->index(r, 0, parent)).top() > shown.bottom())
                    break;
                for (int c = 0; c < model->columnCount(parent); ++c) {
                    const QModelIndex index = model->index(r, c, parent);
                    if (cellHidden(view, index))
                        continue;
                    if (tree && c == 0 && tree->isExpanded(index))
                        rows(index);
                    const QString text = index.data(Qt::DisplayRole).toString();
                    if (text.isEmpty())
                        continue;
                    const QString what = QStringLiteral("cell %1,%2 ").arg(r).arg(c);
                    const QRect cell = view.visualRect(index);
                    if (!scrolls && cell.top() > shown.bottom()) {
                        fail(view, QStringLiteral("%1\"%2\" lies below a view that does not scroll").arg(what, text));
                        continue;
                    }
                    const QIcon icon = index.data(Qt::DecorationRole).value<QIcon>();
                    // (A table's cell rectangle leaves out its grid line.)
                    const int room = shownWidth(view, cell) - cellMargin(view) -
                                     decoration(view, icon, index.data(Qt::CheckStateRole).isValid());
                    const QVariant font = index.data(Qt::FontRole);
                    textFits(view, QFontMetricsF(font.canConvert<QFont>() ? font.value<QFont>() : view.font()),
                             text, room, what);
                }
            }
        };
        rows(view.rootIndex());
    }

    QWidget& m_window;
    QString m_path;
    QStringList m_findings;
};

// The windows the walk does not open: the update check goes to the
// internet; the language dialog belongs to the supported-hardware window's
// table maintenance, which the workbench never starts; a recorder's comment
// opens by a double click on a comment in its chart, and the LCD's field
// format by a double click on a field in the LCD dialog's list (each kind
// of field shows its own rows).
struct UnwalkedWindow {
    QString name;
    std::function<std::unique_ptr<QWidget>()> make;
};

std::vector<UnwalkedWindow> unwalkedWindows()
{
    std::vector<UnwalkedWindow> windows = {
        {QStringLiteral("TIUpdater"), [] { return std::make_unique<TIUpdater>(TUpdateServer{}, QString()); }},
        {QStringLiteral("TDlgSprache"), [] { return std::make_unique<TDlgSprache>(); }},
        {QStringLiteral("TKommentarDlg"),
         [] {
             // The comment's label, which the dialog edits, goes with it.
             auto* label = new QLabel(QStringLiteral("Kommentar"));
             auto dialog = std::make_unique<TKommentarDlg>(label);
             label->setParent(dialog.get());
             label->hide();
             return std::unique_ptr<QWidget>(std::move(dialog));
         }},
    };
    for (int kind = 0; kind < kInsertKinds; ++kind)
        windows.push_back({QStringLiteral("TLCDFormatDLG (%1)").arg(InsertKindNames()[kind]), [kind] {
                               auto dialog = std::make_unique<TLCDFormatDLG>();
                               TInsert insert;
                               insert.Kind = std::uint8_t(kind);
                               dialog->Load(insert, 0);
                               return std::unique_ptr<QWidget>(std::move(dialog));
                           }});
    return windows;
}

// A drop-down's item chosen as by the user.
void choose(QComboBox& combo, int index)
{
    combo.setCurrentIndex(index);
    emit combo.activated(index);
    QCoreApplication::sendPostedEvents();
}

class DialogFit : public ProgramWalk {};

TEST_F(DialogFit, EveryControlAndTextOfEveryWindowFitsInEachLanguage)
{
    static const char* const kLanguages[] = {"de", "en", "fr"};
    QStringList findings;
    int modes = 0;
    for (int lang = 0; lang < 3; ++lang) {
        const QString tag = QStringLiteral("[%1] ").arg(QLatin1String(kLanguages[lang]));
        WindowTour tour([&](QWidget& window, const QString& path) {
            findings << FitCheck(window, tag + path).run();
            // Each choice of each drop-down that may show other rows, in
            // turn (on the property window: the rows that follow a change).
            if (!window.isModal())
                return;
            const bool rows = qobject_cast<TDefault_DlgForm*>(&window);
            QList<QPointer<QComboBox>> choices;
            for (QComboBox* c : window.findChildren<QComboBox*>()) {
                if (c->isEditable() || !c->isVisibleTo(&window) || !c->isEnabled() || c->count() < 2)
                    continue;
                const auto* row = qobject_cast<TComboPropEditor*>(c->parentWidget()->parentWidget());
                if (!rows || (row && row->Prop.OnChange))
                    choices << c;
            }
            for (const QPointer<QComboBox>& c : choices) {
                const int was = c ? c->currentIndex() : -1;
                for (int i = 0; c && i < c->count(); ++i) {
                    if (i == was)
                        continue;
                    choose(*c, i);
                    findings << FitCheck(window, tag + path + QStringLiteral(" (%1 = %2)").arg(widgetName(*c), c->itemText(i))).run();
                    ++modes;
                }
                if (c)
                    choose(*c, was);
            }
            // Each choice of each group of round buttons, in turn.
            QList<QPointer<QRadioButton>> radios;
            for (QRadioButton* r : window.findChildren<QRadioButton*>())
                if (!r->isChecked() && r->isVisibleTo(&window) && r->isEnabled())
                    radios << r;
            for (const QPointer<QRadioButton>& r : radios) {
                if (!r || !r->isVisibleTo(&window) || !r->isEnabled())
                    continue;
                QPointer<QRadioButton> was;
                for (QRadioButton* sibling : r->parentWidget()->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly))
                    if (sibling->isChecked())
                        was = sibling;
                r->click();
                settle();
                findings << FitCheck(window, tag + path + QStringLiteral(" (%1)").arg(r->text())).run();
                ++modes;
                if (was)
                    was->click();
            }
            // What each ">>>" button unfolds (or adds), unfolded.
            QList<QPointer<QPushButton>> unfolders;
            for (QPushButton* b : window.findChildren<QPushButton*>())
                if (withoutMnemonic(b->text()).trimmed().endsWith(QStringLiteral(">>>")))
                    unfolders << b;
            for (const QPointer<QPushButton>& b : unfolders) {
                if (!b || !b->isVisibleTo(&window) || !b->isEnabled())
                    continue;
                const QString caption = withoutMnemonic(b->text());
                b->click();
                settle();
                findings << FitCheck(window, tag + path + QStringLiteral(" (%1)").arg(caption)).run();
                ++modes;
            }
        });
        walk(lang, tour);
        Language = std::uint8_t(lang);
        // The tour sees these too, from no command.
        tour.from(QString());
        for (const UnwalkedWindow& w : unwalkedWindows()) {
            std::unique_ptr<QWidget> window = w.make();
            window->show();
            settle();
            findings << FitCheck(*window, tag + w.name).run();
        }
        std::cout << tag.toStdString() << tour.looked() << " windows looked at, " << tour.kinds().size()
                  << " kinds, " << steps.size() << " commands and classes\n";
        if (lang == 0) {
            QStringList kinds(tour.kinds().begin(), tour.kinds().end());
            kinds.sort();
            std::cout << "  " << kinds.join(QLatin1Char(' ')).toStdString() << "\n";
        }
        steps.clear();
    }
    findings.removeDuplicates();
    EXPECT_TRUE(findings.empty()) << findings.size() << " misfits:\n" << findings.join(QLatin1Char('\n')).toStdString();
    std::cout << modes << " further choices looked at\n";
}

} // namespace

QStringList widgetMisfits(QWidget& window, const QString& path)
{
    return FitCheck(window, path).run();
}
