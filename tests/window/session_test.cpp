// The whole window session, driven as a user drives it (offscreen): the command loop with the
// axonometry dialog's runs, prompts asked inside a button's handler, and the end of the session.
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <deque>
#include <memory>
#include <functional>

#include "ap/document_manager.h"
#include "command_line.h"
#include "db/block_table.h"
#include "db/entities.h"
#include "drawing_view.h"
#include "ed/editor_session.h"
#include "gui_input.h"
#include "main_window.h"
#include "window_host.h"

namespace {

// Acts once each time a prompt waits, inside the wait, as a user would. A step that fails ends the
// session, so that the test reports instead of waiting.
class Steps : public QObject {
public:
    explicit Steps(OzkGuiInput& input)
    {
        connect(&input, &OzkGuiInput::waitingForInput, this, [this, &input] {
            if (m_steps.empty())
                return;
            std::function<void()> step = std::move(m_steps.front());
            m_steps.pop_front();
            QTimer::singleShot(0, this, [step, &input, this] {
                step();
                if (QTest::currentTestFailed()) {
                    m_steps.clear();
                    input.close();
                }
            });
        });
    }
    void then(std::function<void()> step) { m_steps.push_back(std::move(step)); }
    bool done() const { return m_steps.empty(); }

private:
    std::deque<std::function<void()>> m_steps;
};

template <class W> W* visibleWidget(const QString& text)
{
    for (QWidget* w : QApplication::allWidgets())
        if (auto* found = qobject_cast<W*>(w); found && found->isVisible() && QString(found->text()).remove(QLatin1Char('&')) == text)
            return found;
    return nullptr;
}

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

class SessionTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<OzkWindowHost> m_host;
    std::unique_ptr<Steps> m_steps;
    std::unique_ptr<QTemporaryDir> m_config;
    bool m_stuck = false;

    OzkMainWindow& window() { return m_host->window(); }
    OzkDrawingView& view() { return window().view(); }
    QPoint at(double x, double y) { return view().widgetAt({x, y}).toPoint(); }
    void type(const QString& line)
    {
        QLineEdit* field = window().commandLine().inputField();
        QTest::keyClicks(field, line);
        QTest::keyClick(field, Qt::Key_Return);
    }
    int tabs() { return window().findChild<QTabBar*>(QStringLiteral("documentTabs"))->count(); }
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
        qputenv("XDG_CONFIG_HOME", m_config->path().toUtf8());
        OzkHostOptions options;
        options.defaultModule = OZK_MODULE_PATH;
        m_host = std::make_unique<OzkWindowHost>(options);
        window().resize(900, 700);
        m_steps = std::make_unique<Steps>(m_host->input());
        // A session that stops answering (a prompt that never returns) fails instead of hanging.
        m_stuck = false;
        QTimer::singleShot(20000, m_steps.get(), [this] {
            m_stuck = true;
            m_host->input().close();
        });
    }

    void cleanup()
    {
        QVERIFY2(!m_stuck, "the session stopped answering");
        QVERIFY(m_steps->done());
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
            window().syncDocuments();
            view().zoomExtents();
            type(QStringLiteral("OZKPRO"));
        });
        // With "выбрать элементы" checked: the selection is asked inside the button's handler.
        m_steps->then([&] {
            QCheckBox* select = visibleWidget<QCheckBox>(QStringLiteral("выбрать элементы"));
            QVERIFY(select && select->isChecked());
            QTest::mouseClick(visibleWidget<QPushButton>(QStringLiteral("Создать")), Qt::LeftButton);
        });
        m_steps->then([&] {
            QCOMPARE(ozkEditor().inputRequest().kind, OzkInputRequest::Kind::kSelection);
            QTest::mousePress(&view(), Qt::LeftButton, {}, at(-1, -1));
            QTest::mouseMove(&view(), at(5, 3));
            QTest::mouseMove(&view(), at(11, 6));
            QTest::mouseRelease(&view(), Qt::LeftButton, {}, at(11, 6));
        });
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
            type(QStringLiteral("DOC 1"));
        });
        m_steps->then([&] { type(QStringLiteral("OZKPRO")); });
        // Cleared: the whole model space, in the handler, with no prompt.
        m_steps->then([&] {
            QCOMPARE(acDocManager->curDocument(), source);
            QTest::mouseClick(visibleWidget<QCheckBox>(QStringLiteral("выбрать элементы")), Qt::LeftButton);
            QTest::mouseClick(visibleWidget<QPushButton>(QStringLiteral("Создать")), Qt::LeftButton);
        });
        m_steps->then([&] {
            QVERIFY(atCommandPrompt());
            QCOMPARE(acDocManager->documentCount(), 3);
            QCOMPARE(tabs(), 3);
            QCOMPARE(liveEntities(acDocManager->curDocument()->database()), 2);
            const QString transcript = window().commandLine().transcriptText();
            QVERIFY2(!transcript.contains(QStringLiteral("\n\n")), qPrintable(transcript));
            QVERIFY2(!transcript.contains(QStringLiteral("Command: Command:")), qPrintable(transcript));
            type(QStringLiteral("QUIT"));
        });
        QCOMPARE(m_host->run(), 0);
        QCOMPARE(acDocManager->documentCount(), 0);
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
            QCOMPARE(ozkEditor().promptDepth(), 2);
            window().close();
        });
        QCOMPARE(m_host->run(), 0);
        QCOMPARE(acDocManager->documentCount(), 0);
    }
};

QTEST_MAIN(SessionTest)
#include "session_test.moc"
