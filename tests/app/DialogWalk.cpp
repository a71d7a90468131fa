#include "tests/app/DialogWalk.h"

#include "core/Bauteil.h"
#include "core/ClassRegistry.h"
#include "core/FrontPanelSeam.h"
#include "core/HardwareSeam.h"
#include "core/ui/DefaultDlg.h"
#include "core/ui/PropEditors.h"
#include "frontpanel/elements/base/FP_Element.h"
#include "hardware/framework/BT_Hardware.h"
#include "hardware/framework/IOInterface.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTimer>
#include <QToolButton>

std::vector<DialogSubjectMaker> everyClassWithADialog()
{
    std::vector<DialogSubjectMaker> makers;
    for (const QString& name : BoardObjectClasses().AvailableNames()) {
        const std::unique_ptr<TBauteil> probe = BoardObjectClasses().Create(name);
        if (!probe || !probe->HasDialog)
            continue;
        makers.push_back([name] {
            std::shared_ptr<TBauteil> object = BoardObjectClasses().Create(name);
            TBauteil* o = object.get();
            return DialogSubject{name, [o] { return o->EditProperties(); },
                                 [o] { return StoredBytes<TBauteil>(*o, &TBauteil::WriteToStream); }, object};
        });
    }
    for (const QString& name : HardwareInterfaceClasses().AvailableNames())
        makers.push_back([name] {
            auto component = std::make_shared<TBTHardware>(HardwareInterfaceClasses().Create(name));
            TBTHardware* c = component.get();
            return DialogSubject{name, [c] { return c->EditProperties(); },
                                 [c] { return StoredBytes<TBauteil>(*c, &TBauteil::WriteToStream); }, component};
        });
    for (const QString& name : PanelElementClasses().AvailableNames()) {
        if (!dynamic_cast<TPanelElement*>(PanelElementClasses().Create(name).get()))
            continue;
        makers.push_back([name] {
            std::shared_ptr<TFP_Element> element = PanelElementClasses().Create(name);
            auto* e = dynamic_cast<TPanelElement*>(element.get());
            e->userEdit = true;
            return DialogSubject{name, [e] { return e->EditProperties(); },
                                 [e] { return StoredBytes<TFP_Element>(*e, &TFP_Element::WriteToStream); }, element};
        });
    }
    return makers;
}

void settle()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

QString widgetName(const QWidget& w)
{
    const QString cls = QString::fromLatin1(w.metaObject()->className());
    return w.objectName().isEmpty() ? cls : cls + QLatin1Char('#') + w.objectName();
}

namespace {

bool qtsOwn(const QWidget& w)
{
    return QByteArray(w.metaObject()->className()).startsWith('Q');
}

// A caption that promises a further window.
bool opensAWindow(const QAbstractButton& b)
{
    QString text = b.text();
    text.remove(QLatin1Char('&'));
    text = text.trimmed();
    return text.endsWith(QStringLiteral("...")) || text.endsWith(QChar(0x2026));
}

void cancel(QWidget& window)
{
    if (auto* dialog = qobject_cast<QDialog*>(&window))
        dialog->reject();
    else
        window.close();
}

} // namespace

QList<QAbstractButton*> windowOpeners(QWidget& window)
{
    QList<QAbstractButton*> openers;
    if (auto* form = qobject_cast<TDefault_DlgForm*>(&window)) {
        if (!form->PinBtn->isHidden())
            openers << form->PinBtn;
        for (TPropEditor* editor : form->PropScrollbox->Editors())
            if (editor->Prop.Kind == PropKind::Format && editor->isVisibleTo(form))
                openers << editor->ChangeBtn;
    } else {
        for (QAbstractButton* b : window.findChildren<QAbstractButton*>())
            if (b->isVisibleTo(&window) && b->isEnabled() && opensAWindow(*b))
                openers << b;
    }
    return openers;
}

DialogTour::DialogTour(QString start, Look look)
    : m_start(std::move(start)), m_look(std::move(look)), m_alive(std::make_unique<QObject>())
{
    QTimer::singleShot(0, m_alive.get(), [this] { poll(); });
}

DialogTour::~DialogTour() = default;

void DialogTour::poll()
{
    // The next turn first: a window opened from this one is seen from
    // within its own event loop.
    QTimer::singleShot(0, m_alive.get(), [this] { poll(); });
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || modal->property("dialogTourSeen").toBool())
        return;
    modal->setProperty("dialogTourSeen", true);
    if (qtsOwn(*modal)) {
        cancel(*modal);
        return;
    }
    visit(*modal);
}

void DialogTour::visit(QWidget& window)
{
    QPointer<QWidget> guard(&window);
    m_path << (m_path.isEmpty() ? m_start : QString::fromLatin1(window.metaObject()->className()));
    settle();
    ++m_looked;
    m_look(window, m_path.join(QStringLiteral(" > ")));
    // The windows it opens.
    for (QAbstractButton* b : windowOpeners(window)) {
        if (!guard || !guard->isVisible())
            break;
        if (b->isVisibleTo(guard) && b->isEnabled())
            b->click();
    }
    m_path.removeLast();
    if (guard && guard->isVisible())
        cancel(*guard);
    // A window that serves the next dialog again is looked at again.
    if (guard)
        guard->setProperty("dialogTourSeen", false);
}
