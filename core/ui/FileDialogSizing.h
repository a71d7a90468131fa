#pragma once
// File dialogs open large enough to show the name, size, type and date of a
// file whole. Qt sizes its own file dialog for a few short names, which
// elides the size and date columns; installed on the application, this
// filter gives every file dialog, wherever it is opened (Qt's static
// getOpenFileName and the like included), a size derived from its screen
// when it is first shown, later ones the size the user last left one at,
// and makes the size, type and date columns as wide as their texts.

#include <QObject>
#include <QRect>
#include <QSize>

class FileDialogSizing : public QObject {
    Q_OBJECT
public:
    explicit FileDialogSizing(QObject* parent = nullptr);
    ~FileDialogSizing() override;

    // The first size for a screen's available area: 55 % of its width and
    // 60 % of its height, at least 800 x 500, at most 90 % of the area.
    static QSize DefaultSize(const QRect& available);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QSize m_remembered;
};
