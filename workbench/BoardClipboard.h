#pragma once
// The system clipboard of the copy command: a board copy goes there as the
// copy stream's bytes (the board format, for this program here and in other
// instances) and as an SVG picture of the selection as it looked when it was
// copied (for other programs);
// paste takes a board copy that another instance put there.

#include <QByteArray>

class TPlatine;

// The clipboard format of a board copy: the object list as the copy stream
// holds it.
inline constexpr char kBoardMimeType[] = "application/x-quendrix-board";

// The selection into the board's copy stream (TPlatine::CopySelection) and
// onto the clipboard: the board format, and the picture, which is made from
// the copy and the selection's look (TPlatine::CopyAsSvg) when a program
// first asks for it; at the program's end only when a clipboard manager is
// there to keep it.
void CopyBoardSelection(TPlatine& board);
// The board copy on the clipboard; empty when there is none (or no
// clipboard, as in a program without a GUI).
QByteArray ClipboardBoardCopy();
// The copy stream or the clipboard holds a board copy.
bool CanPasteBoard(const TPlatine& board);
// Ctrl+V: the clipboard's board copy replaces the copy stream when it
// differs, then the copy stream is pasted (TPlatine::PasteBytes). False when
// there is nothing to paste; a damaged copy raises StreamError.
bool PasteBoardClipboard(TPlatine& board);
