// A window with the board widget showing the demo circuit, for looking at
// the board and trying it by hand.
//
//     board_demo                      interactive (wheel zooms; keys: 1 select,
//                                     2 wire, 0 zoom, T text, Del delete,
//                                     M mirror, C clean up, F fit, A all)
//     board_demo --shots <folder>     writes screenshots of several states and ends
//     board_demo --large <blocks>     a large board instead of the demo circuit
//     board_demo --large-shots <blocks> <folder>
//                                     screenshots of a large board at several
//                                     zooms and scroll positions, with the time
//                                     each repaint of the window took

#include "core/Schaltung.h"
#include "core/ui/PlatineView.h"
#include "core/ui/ScrollBoxEx.h"
#include "tests/support/DemoCircuit.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <cstdio>

namespace {

class DemoWindow : public QWidget {
public:
    DemoWindow()
    {
        setWindowTitle(QStringLiteral("Quendrix board"));
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        box = new TScrollBoxEx(this);
        box->setFrameShape(QFrame::NoFrame);
        view = new TPlatineView(box);
        layout->addWidget(box);
        status = new QLabel(this);
        status->setContentsMargins(6, 3, 6, 3);
        layout->addWidget(status);
        board.SetMode(TBoardMode::Select);
        board.Editor().OnShowHint = [this](TPlatine&, const QString& hint) {
            status->setText(QString(hint).replace(QLatin1Char('\r'), QLatin1String(" | ")));
        };
        resize(1400, 900);
    }

    void keyPressEvent(QKeyEvent* e) override
    {
        switch (e->key()) {
        case Qt::Key_1: board.SetMode(TBoardMode::Select); break;
        case Qt::Key_2: board.SetMode(TBoardMode::Wire); break;
        case Qt::Key_0: board.SetMode(TBoardMode::Zoom); break;
        case Qt::Key_T: board.SetMode(TBoardMode::Text); break;
        case Qt::Key_Delete: board.DeleteSelected(); break;
        case Qt::Key_M: board.MirrorSelection(); break;
        case Qt::Key_F: board.ZoomToFit(false); break;
        case Qt::Key_A: board.ZoomAll(); break;
        case Qt::Key_C:
            board.SelectAll(false);
            while (board.SelectDanglingWire()) {
            }
            board.Repaint();
            break;
        default: QWidget::keyPressEvent(e);
        }
    }

    TPlatine board;
    TScrollBoxEx* box;
    TPlatineView* view;
    QLabel* status;
};

void settle()
{
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
}

bool shot(DemoWindow& w, const QString& file)
{
    settle();
    const bool ok = w.grab().save(file);
    std::printf("%s %s\n", ok ? "wrote" : "could not write", qPrintable(file));
    return ok;
}

int writeShots(DemoWindow& w, const QString& folder)
{
    QDir().mkpath(folder);
    TPlatine& b = w.board;
    BuildDemoCircuit(b);
    w.view->SetBoard(&b);
    w.show();
    settle();

    b.SetZoom(6.5);
    b.SetScroll(QPoint(250, 180));
    w.view->GeometryChanged();
    bool ok = shot(w, folder + QStringLiteral("/board-zoom6.png"));

    // A selection: the middle gate with its wires, by a rubber band.
    const auto px = [&](int x, int y) { return b.BoardToScreen(QPoint(x, y)); };
    b.MouseDown(Qt::LeftButton, {}, px(1740, 1020));
    b.MouseMove({}, px(2200, 1250));
    ok &= shot(w, folder + QStringLiteral("/board-band.png"));
    b.MouseUp(Qt::LeftButton, {}, px(2200, 1250));
    ok &= shot(w, folder + QStringLiteral("/board-selected.png"));

    // Zoomed in, with a wire being drawn from the last inverter.
    b.SelectAll(false);
    b.SetZoom(14);
    b.SetScroll(b.BoardToScreen(QPoint(2380, 1100)));
    w.view->GeometryChanged();
    b.SetMode(TBoardMode::Wire);
    b.MouseMove({}, px(3200, 1360));
    b.MouseDown(Qt::LeftButton, {}, px(3200, 1360));
    b.MouseUp(Qt::LeftButton, {}, px(3200, 1360));
    b.MouseMove({}, px(3300, 1520));
    b.MouseMove({}, px(3310, 1540));
    ok &= shot(w, folder + QStringLiteral("/board-zoom14-wire.png"));
    b.MouseDown(Qt::LeftButton, {}, px(3310, 1540));
    b.MouseDown(Qt::RightButton, {}, px(3310, 1540));
    b.MouseDown(Qt::RightButton, {}, px(3310, 1540));
    ok &= shot(w, folder + QStringLiteral("/board-zoom14.png"));

    // Zoomed in on the junctions, one gate selected.
    b.SetMode(TBoardMode::Select);
    b.SetScroll(b.BoardToScreen(QPoint(1050, 960)));
    w.view->GeometryChanged();
    b.MouseDown(Qt::LeftButton, {}, px(1550, 1560));
    b.MouseUp(Qt::LeftButton, {}, px(1550, 1560));
    ok &= shot(w, folder + QStringLiteral("/board-zoom14-selected.png"));

    b.ZoomAll();
    ok &= shot(w, folder + QStringLiteral("/board-all.png"));
    return ok ? 0 : 1;
}

int writeLargeShots(DemoWindow& w, int blocks, const QString& folder)
{
    QDir().mkpath(folder);
    TPlatine& b = w.board;
    BuildLargeCircuit(b, blocks);
    b.SelectAll(false);
    w.view->SetBoard(&b);
    w.show();
    settle();
    bool ok = true;
    const auto at = [&](double zoom, QPoint boardCentre, const QString& name) {
        b.SetZoom(zoom);
        const QSize client = b.ClientSize();
        b.SetScroll(b.BoardToScreen(boardCentre) - QPoint(client.width() / 2, client.height() / 2));
        w.view->GeometryChanged();
        settle();
        // A full repaint of the visible board, as a scroll or zoom asks for.
        QElapsedTimer t;
        t.start();
        w.view->repaint();
        std::printf("zoom %.3g: repaint %.1f ms\n", zoom, t.nsecsElapsed() / 1e6);
        ok &= shot(w, folder + QLatin1Char('/') + name);
    };
    b.ZoomAll();
    ok &= shot(w, folder + QStringLiteral("/large-all.png"));
    at(1.375, QPoint(9000, 7000), QStringLiteral("large-zoom1.4.png"));
    at(2.5, QPoint(6000, 5000), QStringLiteral("large-zoom2.5.png"));
    at(3.5, QPoint(6000, 5000), QStringLiteral("large-zoom3.5.png"));
    at(5, QPoint(3000, 2000), QStringLiteral("large-zoom5.png"));
    at(5, QPoint(9000, 9000), QStringLiteral("large-zoom5-scrolled.png"));
    return ok ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    DemoWindow w;
    const int shots = args.indexOf(QStringLiteral("--shots"));
    if (shots > 0 && shots + 1 < args.size())
        return writeShots(w, args[shots + 1]);
    const int largeShots = args.indexOf(QStringLiteral("--large-shots"));
    if (largeShots > 0 && largeShots + 2 < args.size())
        return writeLargeShots(w, args[largeShots + 1].toInt(), args[largeShots + 2]);
    const int large = args.indexOf(QStringLiteral("--large"));
    if (large > 0 && large + 1 < args.size())
        BuildLargeCircuit(w.board, args[large + 1].toInt());
    else
        BuildDemoCircuit(w.board);
    w.view->SetBoard(&w.board);
    w.show();
    w.board.ZoomToFit(false);
    return app.exec();
}
