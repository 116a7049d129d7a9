// The window, driven as a user drives it (offscreen): clicks, boxes, drags, the command line.
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <deque>
#include <functional>

#include "ap/document_manager.h"
#include "command_line.h"
#include "db/block_table.h"
#include "db/entities.h"
#include "drawing_view.h"
#include "ed/editor_session.h"
#include "ed/prompts.h"
#include "ed/selection.h"
#include "gui_backends.h"
#include "gui_input.h"
#include "main_window.h"
#include "rx/command_processor.h"
#include "rx/dynamic_linker.h"
#include "ui/ui_backend.h"
#include "ui_qt/qt_ui_backend.h"

using ozk::render::Point2;

namespace {

// Acts once each time a prompt waits: the steps run inside the prompt's wait, as a user's would.
class PromptDriver : public QObject {
public:
    explicit PromptDriver(OzkGuiInput& input)
    {
        connect(&input, &OzkGuiInput::waitingForInput, this, [this] {
            if (m_steps.empty())
                return;
            std::function<void()> step = std::move(m_steps.front());
            m_steps.pop_front();
            QTimer::singleShot(0, this, step);
        });
    }
    void then(std::function<void()> step) { m_steps.push_back(std::move(step)); }
    bool done() const { return m_steps.empty(); }

private:
    std::deque<std::function<void()>> m_steps;
};

AcDbObjectId addLine(AcDbDatabase& db, double x0, double y0, double x1, double y1)
{
    AcDbBlockTableRecord* ms = nullptr;
    acdbOpenObject(ms, db.modelSpaceId(), AcDb::kForWrite);
    AcDbObjectId id;
    auto* line = new AcDbLine({x0, y0, 0}, {x1, y1, 0});
    ms->appendAcDbEntity(id, line);
    line->close();
    ms->close();
    return id;
}

std::vector<AcDbObjectId> modelSpace(AcDbDatabase& db)
{
    AcDbBlockTableRecord* ms = nullptr;
    acdbOpenObject(ms, db.modelSpaceId(), AcDb::kForRead);
    std::vector<AcDbObjectId> live;
    for (const AcDbObjectId& id : ms->entityIds())
        if (!id.isErased())
            live.push_back(id);
    ms->close();
    return live;
}

std::vector<AcDbObjectId> members(const ads_name& ss)
{
    const std::vector<AcDbObjectId>* m = ozkEditor().selections().members(ss);
    return m ? *m : std::vector<AcDbObjectId>{};
}

}  // namespace

class WindowTest : public QObject {
    Q_OBJECT

private:
    std::shared_ptr<OzkGuiInput> m_input;
    std::unique_ptr<OzkMainWindow> m_window;
    std::unique_ptr<PromptDriver> m_driver;
    AcDbDatabase* m_db = nullptr;
    AcDbObjectId m_a, m_b;

    OzkDrawingView& view() { return m_window->view(); }
    QPoint at(double x, double y) { return view().widgetAt({x, y}).toPoint(); }
    QLineEdit* field() { return m_window->commandLine().inputField(); }

private Q_SLOTS:
    void init()
    {
        m_input = std::make_shared<OzkGuiInput>();
        m_window = std::make_unique<OzkMainWindow>(*m_input);
        OzkEditor& ed = ozkEditor();
        ed.setInputSource(m_input);
        ed.setTranscript(std::make_shared<OzkGuiTranscript>(m_window->commandLine()));
        ed.setDisplay(std::make_shared<OzkViewDisplay>(view()));
        ozkSetUiBackend(std::make_shared<OzkQtUiBackend>(m_window.get()));
        m_window->resize(800, 600);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        // Two lines, 10 units long and 5 apart, shown whole.
        AcApDocument* doc = acDocManager->addDocument(std::make_unique<AcDbDatabase>(true), "window-test.dxf");
        m_db = doc->database();
        acDocManager->lockDocument(doc);
        m_a = addLine(*m_db, 0, 0, 10, 0);
        m_b = addLine(*m_db, 0, 5, 10, 5);
        acDocManager->unlockDocument(doc);
        m_window->syncDocuments();
        view().zoomExtents();
        m_driver = std::make_unique<PromptDriver>(*m_input);
        // A prompt that never returns ends the input, so the test fails instead of hanging.
        QTimer::singleShot(20000, m_driver.get(), [input = m_input] { input->close(); });
    }

    void cleanup()
    {
        QVERIFY(m_driver->done());
        m_driver.reset();
        OzkEditor& ed = ozkEditor();
        ed.setDisplay(nullptr);
        ed.setInputSource(nullptr);
        ed.setTranscript(std::make_shared<OzkStreamTranscript>(stdout));
        acrxDynamicLinker->unloadAll();
        ozkSetUiBackend(nullptr);
        acDocManager->closeAll();
        m_window.reset();
        m_input.reset();
    }

    void clickPicksTheEntityUnderTheCursor()
    {
        m_driver->then([this] { QTest::mouseClick(&view(), Qt::LeftButton, {}, at(5, 5) + QPoint(0, 2)); });
        m_driver->then([this] {
            QCOMPARE(ozkEditor().highlighted(), std::vector<AcDbObjectId>{m_b});
            QTest::keyClick(&view(), Qt::Key_Return);
        });
        ads_name ss;
        QCOMPARE(acedSSGet(nullptr, nullptr, nullptr, nullptr, ss), RTNORM);
        QCOMPARE(members(ss), std::vector<AcDbObjectId>{m_b});
        QVERIFY(ozkEditor().highlighted().empty());
        acedSSFree(ss);
    }

    void windowAndCrossingBoxes()
    {
        // Left to right around the lower line and half of the upper one: a window takes the lower.
        auto box = [this](Point2 from, Point2 to) {
            QTest::mousePress(&view(), Qt::LeftButton, {}, at(from.x, from.y));
            QTest::mouseMove(&view(), at((from.x + to.x) / 2, (from.y + to.y) / 2));
            QTest::mouseMove(&view(), at(to.x, to.y));
            QTest::mouseRelease(&view(), Qt::LeftButton, {}, at(to.x, to.y));
        };
        m_driver->then([=] { box({-1, -1}, {11, 6}); });
        m_driver->then([this] { QTest::keyClick(&view(), Qt::Key_Return); });
        ads_name ss;
        QCOMPARE(acedSSGet(nullptr, nullptr, nullptr, nullptr, ss), RTNORM);
        QCOMPARE(members(ss), (std::vector<AcDbObjectId>{m_a, m_b}));
        acedSSFree(ss);

        m_driver->then([=] { box({-1, -1}, {11, 2}); });
        m_driver->then([this] { QTest::keyClick(&view(), Qt::Key_Return); });
        QCOMPARE(acedSSGet(nullptr, nullptr, nullptr, nullptr, ss), RTNORM);
        QCOMPARE(members(ss), std::vector<AcDbObjectId>{m_a});  // the window holds the lower line whole
        acedSSFree(ss);

        // Right to left, touching both lines in their middle: a crossing takes both.
        m_driver->then([=] { box({6, 6}, {4, -1}); });
        m_driver->then([this] { QTest::keyClick(&view(), Qt::Key_Return); });
        QCOMPARE(acedSSGet(nullptr, nullptr, nullptr, nullptr, ss), RTNORM);
        QCOMPARE(members(ss), (std::vector<AcDbObjectId>{m_a, m_b}));
        acedSSFree(ss);
    }

    void enterOnTheCommandLineAnswersThePromptAndHistoryRecallsAnswers()
    {
        auto type = [this](const char* text) {
            QTest::keyClicks(field(), QString::fromLatin1(text));
            QTest::keyClick(field(), Qt::Key_Return);
        };
        m_driver->then([=] { type("3,4"); });
        m_driver->then([=] { type("7,8"); });
        AcGePoint3d p;
        QCOMPARE(ozkGetPoint("First: ", p), RTNORM);
        QCOMPARE(p, AcGePoint3d(3, 4, 0));
        QCOMPARE(ozkGetPoint("Second: ", p), RTNORM);
        QCOMPARE(p, AcGePoint3d(7, 8, 0));
        m_driver->then([this] {
            QTest::keyClick(field(), Qt::Key_Up);
            QCOMPARE(field()->text(), QStringLiteral("7,8"));
            QTest::keyClick(field(), Qt::Key_Up);
            QCOMPARE(field()->text(), QStringLiteral("3,4"));
            QTest::keyClick(field(), Qt::Key_Up);
            QCOMPARE(field()->text(), QStringLiteral("3,4"));  // the oldest stays
            QTest::keyClick(field(), Qt::Key_Down);
            QCOMPARE(field()->text(), QStringLiteral("7,8"));
            QTest::keyClick(field(), Qt::Key_Return);
        });
        QCOMPARE(ozkGetPoint("Third: ", p), RTNORM);
        QCOMPARE(p, AcGePoint3d(7, 8, 0));
        QVERIFY(m_window->commandLine().transcriptText().contains(QStringLiteral("Third: 7,8")));
        // Esc on the command line cancels the prompt.
        m_driver->then([this] { QTest::keyClick(field(), Qt::Key_Escape); });
        QCOMPARE(ozkGetPoint("Fourth: ", p), RTCAN);
    }

    // A prompt asked while another waits (by a dialog's handler, say) waits on its own, at any depth:
    // each answer goes to the innermost prompt, and the ones around it go on waiting.
    void promptsAskedInsideAWaitNestAtAnyDepth()
    {
        auto type = [this](const char* text) {
            QTest::keyClicks(field(), QString::fromLatin1(text));
            QTest::keyClick(field(), Qt::Key_Return);
        };
        AcGePoint3d point;
        std::string keyword, outer;
        m_driver->then([&] {
            QCOMPARE(ozkGetPoint("Point: ", point), RTNORM);
            type("outer");
        });
        m_driver->then([&] {
            QCOMPARE(ozkGetKeyword("Kind [Near/Far]: ", {"Near", "Far"}, keyword), RTNORM);
            QCOMPARE(ozkEditor().promptDepth(), 2);
            type("1,2");
        });
        m_driver->then([&] {
            QCOMPARE(ozkEditor().promptDepth(), 3);
            type("F");
        });
        QCOMPARE(ozkGetAnswer("Outer: ", outer), RTNORM);
        QCOMPARE(keyword, std::string("Far"));
        QCOMPARE(point, AcGePoint3d(1, 2, 0));
        QCOMPARE(outer, std::string("outer"));
        QVERIFY(!m_input->isWaiting());
    }

    void inPlaceDragEndsWhereTheMouseIsReleasedAndEscErasesIt()
    {
        std::string error;
        QVERIFY2(acrxDynamicLinker->loadModule(OZK_MODULE_PATH, error), error.c_str());
        OzkCommandProcessor processor;
        const std::size_t before = modelSpace(*m_db).size();

        // Select both lines on the command line, then release the mouse where the picture goes.
        auto select = [this] {
            m_driver->then([this] {
                QTest::keyClicks(field(), QStringLiteral("ALL"));
                QTest::keyClick(field(), Qt::Key_Return);
            });
            m_driver->then([this] { QTest::keyClick(field(), Qt::Key_Return); });
        };
        select();
        const QPoint release = at(20, 15);
        Point2 target;
        m_driver->then([&, this] {
            QTest::mouseMove(&view(), release);
            QTest::mouseMove(&view(), release + QPoint(1, 1));
            QTest::mouseMove(&view(), release);
            QTest::mousePress(&view(), Qt::LeftButton, {}, release);
            target = view().worldAt(release);
            QTest::mouseRelease(&view(), Qt::LeftButton, {}, release);
        });
        processor.execute("(c:ozksdi 0)");
        const std::vector<AcDbObjectId> after = modelSpace(*m_db);
        QCOMPARE(after.size(), before + 2);
        AcDbExtents box;
        for (std::size_t i = before; i < after.size(); ++i) {
            AcDbEntity* e = nullptr;
            QCOMPARE(acdbOpenAcDbEntity(e, after[i], AcDb::kForRead), Acad::eOk);
            AcDbExtents ext;
            e->getGeomExtents(ext);
            box.addExt(ext);
            e->close();
        }
        const double tolerance = 1e-9 * (1 + std::abs(target.x) + std::abs(target.y));
        QVERIFY(std::abs((box.minPoint().x + box.maxPoint().x) / 2 - target.x) < tolerance);
        QVERIFY(std::abs((box.minPoint().y + box.maxPoint().y) / 2 - target.y) < tolerance);

        // What the user sees now, for a person to look at: the lines and their picture beside them.
        view().zoomExtents();
        QDir().mkpath(QStringLiteral(OZK_SCREENSHOT_DIR));
        m_window->grab().save(QStringLiteral(OZK_SCREENSHOT_DIR "/window-in-place-picture.png"));

        // Esc during the drag: nothing of the run is left.
        select();
        m_driver->then([this] {
            QTest::mouseMove(&view(), at(3, 3));
            QTest::keyClick(&view(), Qt::Key_Escape);
        });
        processor.execute("(c:ozksdi 0)");
        QCOMPARE(modelSpace(*m_db).size(), before + 2);
    }

    // The coordinates stayed those of the drawing before after a tab switch, until the mouse moved.
    void regressionTheCursorsCoordinatesFollowATabSwitch()
    {
        AcApDocument* first = acDocManager->curDocument();
        AcApDocument* other = acDocManager->addDocument(std::make_unique<AcDbDatabase>(true), "other.dxf");
        acDocManager->lockDocument(other);
        addLine(*other->database(), 1000, 1000, 2000, 1500);
        acDocManager->unlockDocument(other);
        acDocManager->setCurDocument(first);
        m_window->syncDocuments();
        auto* label = m_window->findChild<QLabel*>(QStringLiteral("coordinates"));
        QTest::mouseMove(&view(), at(5, 2));
        const QString before = label->text();
        QVERIFY(before.startsWith(QStringLiteral("5.0")));
        acDocManager->setCurDocument(other);
        m_window->syncDocuments();
        const QStringList xy = label->text().split(QStringLiteral(", "));
        QCOMPARE(xy.size(), 3);
        QVERIFY2(xy[0].toDouble() > 900 && xy[1].toDouble() > 900, qPrintable(label->text()));
    }

    void theAxonometryDialogIsAToolWindowOfTheMainWindow()
    {
        std::string error;
        QVERIFY2(acrxDynamicLinker->loadModule(OZK_MODULE_PATH, error), error.c_str());
        OzkCommandProcessor processor;
        processor.execute("OZKPRO");
        QWidget* dialog = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w != m_window.get() && w->isVisible() && w->parentWidget() == m_window.get())
                dialog = w;
        QVERIFY(dialog);
        QVERIFY(dialog->windowFlags().testFlag(Qt::Tool) || dialog->windowFlags().testFlag(Qt::Dialog));
        QDir().mkpath(QStringLiteral(OZK_SCREENSHOT_DIR));
        dialog->grab().save(QStringLiteral(OZK_SCREENSHOT_DIR "/window-axonometry-dialog.png"));
    }
};

QTEST_MAIN(WindowTest)
#include "window_test.moc"
