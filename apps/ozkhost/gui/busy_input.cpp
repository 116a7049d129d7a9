// Catching up with the window while work runs.
#include "busy_input.h"

#include <QCoreApplication>

#include "ed/user_break.h"
#include "gui_input.h"

namespace {

// Counted from the end of the last catch-up: a call 15 ms after it returns at once, one after 40
// ms runs.
constexpr qint64 kCatchUpMs = 40;

}  // namespace

void OzkBusyInput::catchUp()
{
    // Handlers run by processEvents() may call back into here, and the flag stops that nesting.
    if (m_catchingUp || (m_sinceCatchUp.isValid() && m_sinceCatchUp.elapsed() < kCatchUpMs))
        return;
    m_catchingUp = true;
    m_input.setWorkRunning(true);
    // Installed on the application, the filter sees events for every object in this thread, but
    // only while processEvents() runs.
    QCoreApplication::instance()->installEventFilter(this);
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    QCoreApplication::instance()->removeEventFilter(this);
    m_input.setWorkRunning(false);
    m_catchingUp = false;
    m_sinceCatchUp.restart();
}

void OzkBusyInput::replay()
{
    // The list is emptied before posting. Targets destroyed meanwhile read as null and their keys
    // are dropped; postEvent() takes ownership, hence release().
    for (Key& key : std::exchange(m_kept, {}))
        if (key.target)
            QCoreApplication::postEvent(key.target, key.event.release());
}

bool OzkBusyInput::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
            ozkRequestUserBreak();
            return true;
        }
        [[fallthrough]];
    case QEvent::KeyRelease:
        // Qt owns the event passed in, so a clone is kept.
        if (static_cast<QKeyEvent*>(event)->key() != Qt::Key_Escape)
            m_kept.push_back({watched, std::unique_ptr<QEvent>(event->clone())});
        return true;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
        return true;
    default:
        return false;
    }
}
