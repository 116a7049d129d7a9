// The whole window session, driven as a user drives it (offscreen): the command loop with the
// axonometry dialog's runs, prompts asked inside a button's handler, and the end of the session.
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QLocale>
#include <QMenuBar>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTabBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolTip>

#include <deque>
#include <memory>
#include <functional>

#include "ap/document_manager.h"
#include "command_line.h"
#include "db/block_table.h"
#include "db/entities.h"
#include "db/layer_table.h"
#include "drawing_view.h"
#include "ed/editor_session.h"
#include "gui_input.h"
#include "layers_panel.h"
#include "main_window.h"
#include "window_host.h"

namespace {

// Acts once each time a prompt waits, inside the wait, as a user would. A step that fails ends the
// session, so that the test reports instead of waiting.
class Steps : public QObject {
public:
    // The connection and the zero timer below both use this object as their context, so once a
    // test's Steps is destroyed, nothing it scheduled can run against the next session.
    explicit Steps(OzkGuiInput& input)
    {
        connect(&input, &OzkGuiInput::waitingForInput, this, [this, &input] {
            if (m_steps.empty() || input.hasQueuedLines())
                return;  // a prompt that lines already given answer is no wait
            // The step leaves the queue before it runs, because a step may itself open a nested
            // prompt. That prompt waits too and takes the next step; a step still at the front
            // would be run twice.
            std::function<void()> step = std::move(m_steps.front());
            m_steps.pop_front();
            // The zero timer puts the step off to the next turn of the event loop, after the
            // signal has returned. The step is captured by copy, since the local one is gone by
            // then.
            QTimer::singleShot(0, this, [step, &input, this] {
                step();
                // A failed QVERIFY or QCOMPARE returns from its lambda and no further, so the
                // failure has to be looked up here. Emptying the queue also makes done() true, and
                // cleanup() then adds no second failure to the first.
                if (QTest::currentTestFailed()) {
                    m_steps.clear();
                    input.close();
                }
            });
        });
    }
    // Steps run in the order they are queued, one for each wait. The tests queue them before run()
    // and let them capture locals by reference, so those locals have to outlive the run.
    void then(std::function<void()> step) { m_steps.push_back(std::move(step)); }
    bool done() const { return m_steps.empty(); }

private:
    std::deque<std::function<void()>> m_steps;
};

// Answers each "Save changes?" box with the button given, as a user would, and counts the boxes.
class SaveBoxAnswers : public QObject {
public:
    explicit SaveBoxAnswers(QMessageBox::StandardButton given) : answer(given)
    {
        // The box is found by polling, because a modal box keeps its caller from going on, while
        // timers still fire inside the box's event loop.
        auto* poll = new QTimer(this);
        connect(poll, &QTimer::timeout, this, [this] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible() &&
                                                                box->objectName() == "saveChangesBox" &&
                                                                !box->property("answered").toBool()) {
                    // The mark is set before the click, since the box may still be visible at a
                    // later tick. Without it one box could be clicked and counted twice.
                    box->setProperty("answered", true);
                    texts.push_back(box->text());
                    // The list is rebuilt for the latest box in the fixed order Save, Discard,
                    // Cancel, whatever order the platform lays the buttons out in. A button that
                    // the box lacks is skipped.
                    buttons.clear();
                    for (QMessageBox::StandardButton b : {QMessageBox::Save, QMessageBox::Discard, QMessageBox::Cancel})
                        if (QAbstractButton* button = box->button(b))
                            buttons.push_back(button->text());
                    QTest::mouseClick(box->button(this->answer), Qt::LeftButton);
                }
        });
        poll->start(20);
    }
    QStringList texts;
    QStringList buttons;  // of the last box
    // Read at the moment of the click, so a test can change it between two boxes, as from Cancel
    // to Save.
    QMessageBox::StandardButton answer;
};

// Answers the "Save drawing as" dialog with a path, and notes the version it proposed.
class SaveAsAnswers : public QObject {
public:
    SaveAsAnswers()
    {
        auto* poll = new QTimer(this);
        // A dialog that appears when no path is left is not touched and stays open, so an
        // unexpected one shows up as a session that stopped answering.
        connect(poll, &QTimer::timeout, this, [this] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* dialog = qobject_cast<QFileDialog*>(w);
                    dialog && dialog->isVisible() && !dialog->property("answered").toBool() && !paths.isEmpty()) {
                    dialog->setProperty("answered", true);
                    // The filter is noted before the name is filled in, so that it is the dialog's
                    // own proposal and not an effect of the answer.
                    proposed.push_back(dialog->selectedNameFilter());
                    const QString path = paths.takeFirst();
                    // Directory and name are given apart: for a path ending in session/copy.dxf
                    // the dialog goes to the session directory and the field gets copy.dxf.
                    // "fileNameEdit" is the name field of Qt's own dialog, which a native dialog
                    // does not have.
                    dialog->setDirectory(QFileInfo(path).path());
                    if (auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
                        name->setText(QFileInfo(path).fileName());
                    // QFileDialog::accept is protected, so it is called by its name. Queued, it
                    // runs after this handler has returned.
                    QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
                }
        });
        poll->start(20);
    }
    QStringList paths;     // answered in turn
    QStringList proposed;  // the filter each dialog had chosen
};

// Ampersands are dropped from the widget's text before comparing, so a button "&Open" is found as
// "Open". Hidden widgets are passed over, and the result is null when nothing matches.
template <class W> W* visibleWidget(const QString& text)
{
    for (QWidget* w : QApplication::allWidgets())
        if (auto* found = qobject_cast<W*>(w); found && found->isVisible() && QString(found->text()).remove(QLatin1Char('&')) == text)
            return found;
    return nullptr;
}

// The version a saved file declares ($ACADVER), and its model space's entities.
QString savedVersion(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QStringList lines = QString::fromLatin1(file.readAll()).split(QLatin1Char('\n'));
    // In a DXF file the variable's name is followed by a group code line and then by the value:
    // "$ACADVER", "1", "AC1015". That is why the answer is two lines on, and why the loop stops
    // two lines before the end. An unreadable file or a missing variable gives an empty string.
    for (qsizetype i = 0; i + 2 < lines.size(); ++i)
        if (lines[i].trimmed() == QLatin1String("$ACADVER"))
            return lines[i + 2].trimmed();
    return {};
}

// The space's list can still hold the ids of erased entities, so these are left out of the count;
// this is how an undone run is seen to be gone. A failed open gives -1, which cannot be taken for
// an empty drawing.
int liveEntities(AcDbDatabase* db)
{
    AcDbBlockTableRecord* ms = nullptr;
    if (acdbOpenObject(ms, db->modelSpaceId(), AcDb::kForRead) != Acad::eOk)
        return -1;
    int n = 0;
    for (const AcDbObjectId& id : ms->entityIds())
        n += id.isErased() ? 0 : 1;
    ms->close();
    return n;
}

// Draws two parallel lines from x = 0 to 10, at y = 0 and y = 5. The tests rely on these places: a
// box from (-1,-1) to (11,6) surrounds both. The lock covers the whole write, and each line is
// closed before the space that holds it.
void addLines(AcApDocument* doc)
{
    acDocManager->lockDocument(doc);
    AcDbBlockTableRecord* ms = nullptr;
    acdbOpenObject(ms, doc->database()->modelSpaceId(), AcDb::kForWrite);
    for (double y : {0.0, 5.0}) {
        auto* line = new AcDbLine({0, y, 0}, {10, y, 0});
        ms->appendAcDbEntity(line);
        line->close();
    }
    ms->close();
    acDocManager->unlockDocument(doc);
}

}  // namespace

// Qt Test calls init() before and cleanup() after each test slot. A test queues its steps, then
// run() blocks while they are played, and the checks after run() look at what the session left
// behind. The host lives until cleanup(), so its transcript can still be read then.
class SessionTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<OzkWindowHost> m_host;
    std::unique_ptr<Steps> m_steps;
    std::unique_ptr<QTemporaryDir> m_config;
    bool m_stuck = false;
    // One directory serves all the tests of this object, so files left by one test are still there
    // for the next.
    QTemporaryDir m_dir;
    QString m_drawing, m_log;
    // What the session's log holds (written as the session goes, closed when it ends).
    QString logText()
    {
        QFile file(m_log);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    OzkMainWindow& window() { return m_host->window(); }
    OzkDrawingView& view() { return window().view(); }
    // World coordinates to the nearest pixel of the view. The result depends on the current zoom,
    // so it is worked out at the moment of the click and not ahead of it.
    QPoint at(double x, double y) { return view().widgetAt({x, y}).toPoint(); }
    void type(const QString& line)
    {
        QLineEdit* field = window().commandLine().inputField();
        QTest::keyClicks(field, line);
        QTest::keyClick(field, Qt::Key_Return);
    }
    QTabBar* tabBar() { return window().findChild<QTabBar*>(QStringLiteral("documentTabs")); }
    int tabs() { return tabBar()->count(); }
    // The text is compared with its ampersand, so "&Close" has to be given as the menu has it.
    // QFAIL returns from this helper alone; the calling step goes on, and Steps sees the failure
    // afterwards.
    void trigger(const QString& text)
    {
        for (QAction* a : window().findChildren<QAction*>())
            if (a->text() == text) {
                a->trigger();
                return;
            }
        QFAIL(qPrintable("no action " + text));
    }
    // Shortcuts such as Ctrl+Z belong to the active window, so without the activation the key
    // could reach the field and still trigger no action.
    void key(int k, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // The offscreen platform gives no window back its activation after a dialog closes.
        QApplication::setActiveWindow(&window());
        QTest::keyClick(window().commandLine().inputField(), static_cast<Qt::Key>(k), modifiers);
    }
    // The command line is back at its prompt, waiting.
    bool atCommandPrompt()
    {
        return m_host->input().isWaiting() && ozkEditor().isAtCommandPrompt() &&
               window().commandLine().transcriptText().endsWith(QStringLiteral("Command: "));
    }

private Q_SLOTS:
    void init()
    {
        // Each session starts from settings of its own, and no test keeps its choices for the next.
        m_config = std::make_unique<QTemporaryDir>();
        // This has to be set before the host is made, so that settings read while the window is
        // built already come from the new directory.
        qputenv("XDG_CONFIG_HOME", m_config->path().toUtf8());
        QVERIFY(m_dir.isValid());
        // The system's language: Russian for the test of the Russian texts, else English.
        const bool russian = QByteArray(QTest::currentTestFunction()).startsWith("russian");
        // Both are needed: QLocale::setDefault changes what a default-built QLocale gives, while
        // the system locale takes its languages from the environment. The choice hangs on the
        // test's name, so renaming a "russian" test changes its language.
        qputenv("LANGUAGE", russian ? "ru" : "en");
        QLocale::setDefault(QLocale(russian ? QLocale::Russian : QLocale::English));
        // A translated text is looked up at the moment it is asked for, so this comes after the
        // locale is chosen and before the window is built.
        ozkInstallTranslations();
        // A drawing of an R2000 file, copied so that it can be saved over.
        m_drawing = m_dir.filePath(QStringLiteral("plan.dxf"));
        // QFile::copy does not overwrite, so the copy left by an earlier test has to go first. The
        // result is not checked, because for the first test there is nothing to remove.
        QFile::remove(m_drawing);
        QVERIFY(QFile::copy(QStringLiteral(OZK_FIXTURES_DIR "/acadmac_r2000_example.dxf"), m_drawing));
        // QFile::copy takes the permissions along, and a read-only fixture would give a drawing
        // that cannot be saved over.
        QFile::setPermissions(m_drawing, QFile::ReadOwner | QFile::WriteOwner);
        OzkHostOptions options;
        options.defaultModule = OZK_MODULE_PATH;
        // Tests whose names begin with "drawing" start with plan.dxf open; the others name no
        // drawing to open.
        if (QByteArray(QTest::currentTestFunction()).startsWith("drawing"))
            options.drawings = {m_drawing.toStdString()};
        m_log = m_dir.filePath(QStringLiteral("session.log"));
        options.log = m_log.toStdString();
        m_host = std::make_unique<OzkWindowHost>(options);
        window().resize(900, 700);
        m_steps = std::make_unique<Steps>(m_host->input());
        // A session that stops answering (a prompt that never returns) fails instead of hanging.
        m_stuck = false;
        // The timer hangs on m_steps, which cleanup() destroys, so the 20 seconds of one test
        // cannot run out in the middle of a later one.
        QTimer::singleShot(20000, m_steps.get(), [this] {
            m_stuck = true;
            m_host->input().close();
            // Closing the input ends the prompts, but a modal dialog runs a loop of its own. The
            // dialogs are closed one after another until none is active.
            while (QWidget* modal = QApplication::activeModalWidget())
                modal->close();
        });
    }

    void cleanup()
    {
        // Checked before the steps, since a stuck session usually leaves steps unplayed as well,
        // and this message tells the cause.
        QVERIFY2(!m_stuck, "the session stopped answering");
        QVERIFY(m_steps->done());
        // The order matters: Steps refers to the host's input and goes first, then the host, and
        // last the settings directory that the host was using.
        m_steps.reset();
        m_host.reset();
        m_config.reset();
    }

    void createRunsBothWaysAndThePromptReturns()
    {
        AcApDocument* source = nullptr;
        m_steps->then([&] {
            source = acDocManager->curDocument();
            addLines(source);
            // The lines went straight into the database and not through a command, so the window
            // is told to catch up. The zoom then brings both into view, and at() gives points that
            // lie inside it.
            window().syncDocuments();
            view().zoomExtents();
            type(QStringLiteral("OZKPRO"));
        });
        // With "выбрать элементы" checked: the selection is asked inside the button's handler.
        m_steps->then([&] {
            QCheckBox* select = visibleWidget<QCheckBox>(QStringLiteral("выбрать элементы"));
            QVERIFY(select && select->isChecked());
            // The handler asks for a selection before it returns, so this click is still under way
            // while the next two steps run. They answer the nested prompt from inside it.
            QTest::mouseClick(visibleWidget<QPushButton>(QStringLiteral("Создать")), Qt::LeftButton);
        });
        m_steps->then([&] {
            QCOMPARE(ozkEditor().inputRequest().kind, OzkInputRequest::Kind::kSelection);
            // The drag surrounds both lines with a margin of one unit. The move halfway gives the
            // view a drag to follow and not a mere jump from press to release.
            QTest::mousePress(&view(), Qt::LeftButton, {}, at(-1, -1));
            QTest::mouseMove(&view(), at(5, 3));
            QTest::mouseMove(&view(), at(11, 6));
            QTest::mouseRelease(&view(), Qt::LeftButton, {}, at(11, 6));
        });
        // The right click ends the selection as Enter would, which lets the button's handler go on
        // and finish.
        m_steps->then([&] { QTest::mouseClick(&view(), Qt::RightButton, {}, at(20, 20)); });
        m_steps->then([&] {
            QVERIFY(atCommandPrompt());
            QCOMPARE(acDocManager->documentCount(), 2);
            QCOMPARE(tabs(), 2);
            AcApDocument* picture = acDocManager->curDocument();
            QVERIFY(picture != source);
            QCOMPARE(liveEntities(picture->database()), 2);
            // The queued zoom ran unseen: the picture's extents are known.
            QVERIFY(picture->database()->extMax().x > picture->database()->extMin().x);
            // The run left the picture current, and the next run is to start from the source,
            // which is document 1; the following step checks that it is current again.
            type(QStringLiteral("DOC 1"));
        });
        m_steps->then([&] { type(QStringLiteral("OZKPRO")); });
        // Cleared: the whole model space, in the handler, with no prompt.
        m_steps->then([&] {
            QCOMPARE(acDocManager->curDocument(), source);
            // A click toggles the box, so this relies on the dialog coming up with it checked, as
            // it did the first time.
            QTest::mouseClick(visibleWidget<QCheckBox>(QStringLiteral("выбрать элементы")), Qt::LeftButton);
            QTest::mouseClick(visibleWidget<QPushButton>(QStringLiteral("Создать")), Qt::LeftButton);
        });
        m_steps->then([&] {
            QVERIFY(atCommandPrompt());
            QCOMPARE(acDocManager->documentCount(), 3);
            QCOMPARE(tabs(), 3);
            QCOMPARE(liveEntities(acDocManager->curDocument()->database()), 2);
            const QString transcript = window().commandLine().transcriptText();
            // The handler prints while the command prompt is already on the line. A blank line or
            // a doubled prompt would show that the prompt was not taken up again properly.
            QVERIFY2(!transcript.contains(QStringLiteral("\n\n")), qPrintable(transcript));
            QVERIFY2(!transcript.contains(QStringLiteral("Command: Command:")), qPrintable(transcript));
            type(QStringLiteral("QUIT"));
        });
        // The answers have to exist before run(), because the boxes come up inside it, when QUIT
        // closes the unsaved drawings.
        SaveBoxAnswers discard(QMessageBox::Discard);
        QCOMPARE(m_host->run(), 0);
        QCOMPARE(discard.texts.size(), 3);  // the source and both pictures are unsaved
        QCOMPARE(acDocManager->documentCount(), 0);
    }

    // A change marks the drawing on its tab and in the title; undo takes the mark off with the change,
    // redo brings both; closing asks, Cancel keeps it open and Save writes it in its own version.
    void drawingChangesAreMarkedUndoneAndSavedInTheirOwnVersion()
    {
        int before = 0, after = 0;
        m_steps->then([&] {
            QVERIFY(!tabBar()->tabText(0).endsWith('*'));
            before = liveEntities(acDocManager->curDocument()->database());
            QVERIFY(before > 0);
            type(QStringLiteral("(c:ozksdi 0)"));
        });
        // The run asks three times: "ALL" selects every object, Enter ends the selection, and the
        // click in the middle of the view places the picture.
        m_steps->then([&] { type(QStringLiteral("ALL")); });
        m_steps->then([&] { key(Qt::Key_Return); });
        m_steps->then([&] { QTest::mouseClick(&view(), Qt::LeftButton, {}, view().rect().center()); });
        m_steps->then([&] {
            after = liveEntities(acDocManager->curDocument()->database());
            QVERIFY(after > before);
            QVERIFY(tabBar()->tabText(0).endsWith(QStringLiteral(" *")));
            QVERIFY(window().isWindowModified());
            key(Qt::Key_Z, Qt::ControlModifier);
        });
        m_steps->then([&] {
            QCOMPARE(liveEntities(acDocManager->curDocument()->database()), before);
            QVERIFY(!tabBar()->tabText(0).endsWith('*'));
            QVERIFY(!window().isWindowModified());
            key(Qt::Key_Y, Qt::ControlModifier);
        });
        // Starts with Cancel and is switched to Save by a later step, so one object answers both
        // boxes and counts them together.
        auto boxes = std::make_unique<SaveBoxAnswers>(QMessageBox::Cancel);
        m_steps->then([&] {
            QCOMPARE(liveEntities(acDocManager->curDocument()->database()), after);
            QVERIFY(window().isWindowModified());
            trigger(QStringLiteral("&Close"));
        });
        m_steps->then([&] {
            QCOMPARE(boxes->texts, QStringList{QStringLiteral("Save changes to plan.dxf?")});
            QCOMPARE(acDocManager->documentCount(), 1);
            boxes->answer = QMessageBox::Save;
            trigger(QStringLiteral("&Close"));
        });
        m_steps->then([&] {
            // With its last drawing closed the session is still alive and takes QUIT. Nothing is
            // unsaved by then, so the count of boxes stays at two: one cancelled, one saved.
            QCOMPARE(acDocManager->documentCount(), 0);
            type(QStringLiteral("QUIT"));
        });
        QCOMPARE(m_host->run(), 0);
        QCOMPARE(boxes->texts.size(), 2);
        QCOMPARE(savedVersion(m_drawing), QStringLiteral("AC1015"));  // R2000, as it was
        QVERIFY2(window().commandLine().transcriptText().contains(QStringLiteral("Saved ") + m_drawing),
                 qPrintable(window().commandLine().transcriptText()));
        // The log has the command line's lines, and each box with the answer given.
        const QString log = logText();
        // Ctrl+Z and Ctrl+Y reach the log as the commands U and REDO, and the undo names the line
        // that was typed, here (c:ozksdi 0).
        QVERIFY2(log.contains(QStringLiteral("Command: U\nUndone: (c:ozksdi 0)\nCommand: REDO\n")), qPrintable(log));
        QVERIFY(log.contains(QStringLiteral("** ozkhost **\nSave changes to plan.dxf?\n[Cancel]\nplan.dxf stays open.\n")));
        QVERIFY(log.contains(QStringLiteral("Save changes to plan.dxf?\n[Save]\nSaved ")));
    }

    // Save on a drawing that was never saved is Save As; Save As proposes the drawing's own version;
    // a second copy of an open drawing is marked read-only.
    void drawingSaveAsProposesItsVersionAndANewDrawingIsSavedAs()
    {
        SaveAsAnswers dialogs;
        const QString copy = m_dir.filePath(QStringLiteral("copy.dxf"));
        const QString fresh = m_dir.filePath(QStringLiteral("fresh.dxf"));
        // The order is that of the dialogs: Save As on plan.dxf takes the first path, Ctrl+S on
        // the new drawing the second.
        dialogs.paths = {copy, fresh};
        m_steps->then([&] { trigger(QStringLiteral("Save &As...")); });
        m_steps->then([&] { type(QStringLiteral("NEW")); });
        m_steps->then([&] { key(Qt::Key_S, Qt::ControlModifier); });
        // After Save As the first tab is copy.dxf itself, so opening that file again gives a third
        // tab, and it is this later one that is read-only.
        m_steps->then([&] { type(QStringLiteral("OPEN ") + copy); });
        m_steps->then([&] {
            QCOMPARE(tabs(), 3);
            QVERIFY2(tabBar()->tabText(1) == QStringLiteral("fresh.dxf"), qPrintable(tabBar()->tabText(1)));
            QVERIFY(!tabBar()->tabText(0).contains(QStringLiteral("read-only")));
            QVERIFY2(tabBar()->tabText(2).contains(QStringLiteral("(read-only)")), qPrintable(tabBar()->tabText(2)));
            // No box is answered in this test: both drawings have been saved, so QUIT should ask
            // nothing. A box here would hold the session until the time limit reports it.
            type(QStringLiteral("QUIT"));
        });
        QCOMPARE(m_host->run(), 0);
        QCOMPARE(dialogs.proposed, (QStringList{QStringLiteral("DXF R2000 (*.dxf)"), QStringLiteral("DXF R2018 (*.dxf)")}));
        // AC1015 is the mark of R2000 and AC1032 that of R2018, so each file was written in the
        // version its dialog proposed.
        QCOMPARE(savedVersion(copy), QStringLiteral("AC1015"));
        QCOMPARE(savedVersion(fresh), QStringLiteral("AC1032"));
        const QString transcript = window().commandLine().transcriptText();
        QVERIFY2(!transcript.contains(QStringLiteral("Command: Command:")), qPrintable(transcript));
    }

    // Esc during a long run stops it the way a failing run stops, while the window repaints and its
    // meter moves.
    void escStopsALongRunAndTheWindowStaysAlive()
    {
        int paints = 0, meterShown = 0;
        struct PaintCounter : QObject {
            int* count;
            bool eventFilter(QObject*, QEvent* e) override
            {
                // Paints outside a command prove nothing about the run, so they are not counted.
                // Returning false lets the view handle the event as usual.
                if (e->type() == QEvent::Paint && ozkEditor().isCommandActive())
                    ++*count;
                return false;
            }
        } counter;
        counter.count = &paints;
        QTimer pressEsc;
        connect(&pressEsc, &QTimer::timeout, this, [&] {
            const OzkProgressMeter& meter = ozkEditor().progress();
            // The zero timer fires during the run only if the run lets events through. Esc waits
            // for position 5000, so that it lands in the middle of the work: at 4999 the handler
            // returns and tries again on the next turn.
            if (!meter.isActive() || meter.pos() < 5000)
                return;
            auto* bar = window().findChild<QProgressBar*>(QStringLiteral("progressMeter"));
            // A missing or hidden bar leaves 0 here, which fails the check after the run.
            meterShown = bar && bar->isVisible() ? bar->value() : 0;
            // Stopped before the key is sent, so that Esc goes out once.
            pressEsc.stop();
            QTest::keyClick(&view(), Qt::Key_Escape);
        });
        m_steps->then([&] {
            AcApDocument* doc = acDocManager->curDocument();
            acDocManager->lockDocument(doc);
            AcDbBlockTableRecord* ms = nullptr;
            acdbOpenObject(ms, doc->database()->modelSpaceId(), AcDb::kForWrite);
            for (int i = 0; i < 100000; ++i) {
                auto* line = new AcDbLine({double(i), 0, 0}, {double(i), 1, double(i % 7)});
                ms->appendAcDbEntity(line);
                line->close();
            }
            ms->close();
            acDocManager->unlockDocument(doc);
            view().installEventFilter(&counter);
            pressEsc.start(0);
            type(QStringLiteral("(c:ozkpro 0)"));
        });
        m_steps->then([&] {
            const QString transcript = window().commandLine().transcriptText();
            QVERIFY2(transcript.contains(QStringLiteral("Аксонометрия прервана пользователем. Созданные элементы удалены")),
                     qPrintable(transcript.right(400)));
            // The document made for the picture stays open, but what the run had drawn in it is
            // gone.
            QCOMPARE(acDocManager->documentCount(), 2);
            QCOMPARE(liveEntities(acDocManager->curDocument()->database()), 0);
            QVERIFY(!window().findChild<QProgressBar*>(QStringLiteral("progressMeter"))->isVisible());
            type(QStringLiteral("QUIT"));
        });
        SaveBoxAnswers discard(QMessageBox::Discard);
        QCOMPARE(m_host->run(), 0);
        QVERIFY(meterShown >= 5000);
        QVERIFY(paints > 0);
    }

    // The layers panel switches a layer off and freezes another with a click each, as -LAYER
    // commands: the drawing is marked changed and Ctrl+Z takes each back.
    void drawingLayersAreSwitchedFromThePanel()
    {
        QTableWidget* table = window().layersPanel().table();
        // Gives the layer's state from the database and not from the panel, as "on", "off", or
        // with " frozen" added, such as "on frozen". The table is closed as soon as the layer is
        // open, and both are closed before returning, so the next command finds nothing held open.
        auto state = [](const char* name) {
            AcDbLayerTable* layers = nullptr;
            acDocManager->curDocument()->database()->getLayerTable(layers, AcDb::kForRead);
            AcDbLayerTableRecord* layer = nullptr;
            layers->getAt(name, layer, AcDb::kForRead);
            layers->close();
            const QString text = QStringLiteral("%1%2").arg(layer->isOff() ? "off" : "on", layer->isFrozen() ? " frozen" : "");
            layer->close();
            return text;
        };
        auto click = [table](const char* name, int column) {
            const QList<QTableWidgetItem*> found = table->findItems(QString::fromUtf8(name), Qt::MatchExactly);
            QVERIFY(found.size() == 1);
            const QRect cell = table->visualItemRect(table->item(found[0]->row(), column));
            // The check box sits at the left of its cell, so the click goes half a cell's height
            // in: 10 pixels for a cell 20 high. The middle of a wide cell would miss it. The
            // rectangle is in viewport coordinates, hence the viewport gets the click.
            QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, QPoint(cell.left() + cell.height() / 2, cell.center().y()));
        };
        m_steps->then([&] {
            QVERIFY(table->isVisible());
            QVERIFY(table->rowCount() >= 4);
            QCOMPARE(state("Tavolo 2"), QStringLiteral("on"));
            click("Tavolo 2", OzkLayersPanel::kOn);
        });
        // The second click has a step of its own, because the first one runs a command that has to
        // finish before the prompt waits again.
        m_steps->then([&] { click("Tavolo 3", OzkLayersPanel::kFrozen); });
        m_steps->then([&] {
            QCOMPARE(state("Tavolo 2"), QStringLiteral("off"));
            QCOMPARE(state("Tavolo 3"), QStringLiteral("on frozen"));
            QCOMPARE(table->item(table->findItems(QStringLiteral("Tavolo 2"), Qt::MatchExactly)[0]->row(),
                                 OzkLayersPanel::kOn)->checkState(), Qt::Unchecked);
            QVERIFY(window().isWindowModified());
            // Saving a picture does not create its directory, so it is made first; mkpath also
            // succeeds when it is already there.
            QDir().mkpath(QStringLiteral(OZK_SCREENSHOT_DIR));
            window().grab().save(QStringLiteral(OZK_SCREENSHOT_DIR "/window-layers-panel.png"));
            // Undo goes backwards: this one thaws Tavolo 3, and the next turns Tavolo 2 on again.
            // The modified mark goes only when both are taken back.
            key(Qt::Key_Z, Qt::ControlModifier);
        });
        m_steps->then([&] {
            QCOMPARE(state("Tavolo 3"), QStringLiteral("on"));
            key(Qt::Key_Z, Qt::ControlModifier);
        });
        m_steps->then([&] {
            QCOMPARE(state("Tavolo 2"), QStringLiteral("on"));
            QVERIFY(!window().isWindowModified());
            type(QStringLiteral("QUIT"));
        });
        QCOMPARE(m_host->run(), 0);
        const QString transcript = window().commandLine().transcriptText();
        QVERIFY2(transcript.contains(QStringLiteral("Enter name list of layer(s) to turn off: Tavolo 2")),
                 qPrintable(transcript));
    }

    // With Russian the system's language, the window, Qt's buttons and the framework's own texts in
    // the module's dialog are Russian; the commands keep their names.
    void russianTextsFollowTheSystemLanguage()
    {
        m_steps->then([&] {
            QCOMPARE(window().menuBar()->actions().front()->text(), QStringLiteral("&Файл"));
            // This changes the drawing, so that QUIT has something to ask about and the Russian
            // box can be read. The command then asks for a further option, and Enter in the next
            // step ends it.
            type(QStringLiteral("-LAYER C 1 0"));
        });
        m_steps->then([&] { key(Qt::Key_Return); });
        m_steps->then([&] { type(QStringLiteral("OZKPRO")); });
        QString tip;
        m_steps->then([&] {
            QLineEdit* segments = nullptr;
            // The field has no name to go by, so it is found by its content: toInt() gives 0 for
            // text that is no number, which leaves the visible fields holding a positive one. The
            // last such field is used.
            for (QLineEdit* e : visibleWidget<QPushButton>(QStringLiteral("Создать"))->window()->findChildren<QLineEdit*>())
                if (e->isVisible() && e->text().toInt() > 0)
                    segments = e;
            QVERIFY(segments);
            QTest::keyClick(segments, Qt::Key_X);
            // Read at once, while the tip is still up, and compared after the run.
            tip = QToolTip::text();
            QDir().mkpath(QStringLiteral(OZK_SCREENSHOT_DIR));
            window().grab().save(QStringLiteral(OZK_SCREENSHOT_DIR "/window-russian.png"));
            segments->window()->grab().save(QStringLiteral(OZK_SCREENSHOT_DIR "/window-russian-dialog.png"));
            type(QStringLiteral("QUIT"));
        });
        SaveBoxAnswers discard(QMessageBox::Discard);
        QCOMPARE(m_host->run(), 0);
        QCOMPARE(tip, QStringLiteral("Здесь можно вводить только число."));
        QCOMPARE(discard.texts.size(), 1);
        QVERIFY2(discard.texts[0].startsWith(QStringLiteral("Сохранить изменения в Drawing")), qPrintable(discard.texts[0]));
        QCOMPARE(discard.buttons, (QStringList{QStringLiteral("Сохранить"), QStringLiteral("Не сохранять"), QStringLiteral("Отмена")}));
    }

    // A closed window ends the session even while a prompt waits inside a button's handler.
    void closingTheWindowEndsTheSessionFromANestedPrompt()
    {
        m_steps->then([&] {
            addLines(acDocManager->curDocument());
            type(QStringLiteral("OZKPRO"));
        });
        m_steps->then([&] { QTest::mouseClick(visibleWidget<QPushButton>(QStringLiteral("Создать")), Qt::LeftButton); });
        m_steps->then([&] {
            // The two prompts are the command loop's own and the selection asked by the handler.
            // Closing the window has to end both, the inner one first, before run() can return.
            QCOMPARE(ozkEditor().promptDepth(), 2);
            window().close();
        });
        SaveBoxAnswers discard(QMessageBox::Discard);
        QCOMPARE(m_host->run(), 0);
        QCOMPARE(discard.texts.size(), 1);
        QVERIFY(discard.texts[0].startsWith(QStringLiteral("Save changes to Drawing")));
        QCOMPARE(acDocManager->documentCount(), 0);
    }
};

// Supplies main() with a QApplication. The generated code is included below because a class with
// Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(SessionTest)
#include "session_test.moc"
