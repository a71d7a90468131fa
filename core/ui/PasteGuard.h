#pragma once
// Pasting into a text field never reaches the field when the clipboard
// holds data without any format. Qt's multi-line text fields (QTextEdit,
// QPlainTextEdit) read the first entry of the data's list of formats while
// inserting it, and an empty list ends the program; a line field would
// insert nothing anyway. Installed on the application, the guard drops
// the paste key (Ctrl+V, Shift+Insert, whatever the platform binds to
// paste) and the middle-button paste of the selection for every editable
// text field of the program, wherever it is made, while the clipboard
// (or the selection) holds such data. Every other paste goes through.

#include <QObject>

class PasteGuard : public QObject {
    Q_OBJECT
public:
    explicit PasteGuard(QObject* parent = nullptr);
    ~PasteGuard() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
