#pragma once
// TObjektliste: the configuration list. A window that lists the
// configurable components of a project as a tree (macros as nodes holding
// their inner boards' components) and opens their dialogs, also while a
// circuit runs and in compiled programs. Selecting a node selects its
// component on its board; a double click or Return opens the component's
// dialog.

#include <QDialog>

class QPushButton;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class TIOBauteil;
class TPlatine;
struct TObjectNode;

class TObjektliste : public QDialog {
    Q_OBJECT
public:
    static constexpr int kHelpContext = 17550;
    static constexpr int BottomPanelHeight = 37;

    explicit TObjektliste(QWidget* parent = nullptr);

    // Empties the tree and fills it from the board (TPlatine::FillObjectTree)
    // without reacting to the selection meanwhile.
    void Fill(TPlatine& board);

    // The component of a node.
    static TIOBauteil* ComponentOf(const QTreeWidgetItem* item);
    // Name, " (", prefix and number, ")".
    static QString NodeText(const TIOBauteil& component);
    // Run-time adjustable components are bold and green while no run is in
    // progress; everything else is plain black.
    static bool Highlighted(const TIOBauteil& component);
    // A help context and not a compiled program.
    bool HelpAvailable() const;

    QTreeWidget* VTree = nullptr;
    QWidget* BottomPanel = nullptr;
    QToolButton* HelpBtn = nullptr;
    QPushButton* CloseBtn = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void addNodes(const TObjectNode& node, QTreeWidgetItem* parent);
    // The node's text, and bold green for a highlighted component.
    void showNode(QTreeWidgetItem& item, const TIOBauteil& c) const;
    void selectionChanged();
    void openDialog(QTreeWidgetItem* item);
    void help();

    TPlatine* m_board = nullptr;
    bool m_filling = false;
};
