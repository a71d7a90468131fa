#pragma once
// THintBox: a small multi-line hint drawn as a child of a window's client
// area (the main window shows the hint of the board object under the mouse
// and the live value of a pin in it; the front panel window the hint of an
// element). It takes no input; the owner places it and shows it.

#include <QStringList>
#include <QWidget>

class THintBox : public QWidget {
    Q_OBJECT
public:
    // Invisible and disabled, font Arial 12 pixels high.
    explicit THintBox(QWidget* parent = nullptr);

    // Lines are separated by carriage returns; one at the very end is
    // dropped, two in a row make an empty line. Setting the shown text again
    // changes nothing; another text resizes the box (widest line + 7, 5 +
    // one line height per line) and repaints it.
    void ShowText(const QString& text);
    const QString& Text() const { return m_text; }
    const QStringList& Lines() const { return m_lines; }

    // The lines of a hint text as the box shows them.
    static QStringList SplitLines(const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_text;
    QStringList m_lines;
};
