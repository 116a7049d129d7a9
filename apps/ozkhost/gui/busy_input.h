// The window's input while a command runs on its thread: the window repaints now and then, Esc asks
// the command to stop, keys typed meanwhile wait for the next prompt, and clicks are dropped.
#pragma once

#include <memory>
#include <vector>

#include <QElapsedTimer>
#include <QKeyEvent>
#include <QObject>
#include <QPointer>

class OzkGuiInput;

class OzkBusyInput : public QObject {
public:
    explicit OzkBusyInput(OzkGuiInput& input) : m_input(input) {}

    // Lets the window handle what is due (repaints, timers, a request to close), at most every few
    // tens of milliseconds; called from the running work (its progress, its user-break checks).
    void catchUp();
    // Hands the keys typed during the work back to where they were typed (at the next prompt).
    void replay();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Key {
        QPointer<QObject> target;
        std::unique_ptr<QEvent> event;
    };
    OzkGuiInput& m_input;
    std::vector<Key> m_kept;
    QElapsedTimer m_sinceCatchUp;
    bool m_catchingUp = false;
};
