// The Qt backend with real widgets: the framework's controls laid out and worked by mouse and keyboard,
// the axonometry dialog's edge cases on its widgets, and a screenshot of the dialog.
#include <filesystem>
#include <memory>

#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleFactory>
#include <QTest>
#include <QToolButton>

#include "ap/document_manager.h"
#include "db/block_table.h"
#include "db/entities.h"
#include "dialog/axonometry_dialog.h"
#include "dialog/module_resources.h"
#include "dialog/show_dialog.h"
#include "ed/editor_session.h"
#include "ed/user_profile.h"
#include "projection/projection_settings.h"
#include "runs/kept_settings.h"
#include "ui_qt/qt_ui_backend.h"
#include "ui/message_box.h"

using namespace ozkpro;

namespace {

template <class W> W* widget(HWND dialog, int id)
{
    return qobject_cast<W*>(OzkQtUiBackend::widgetOf(GetDlgItem(dialog, id)));
}

QToolButton* arrow(HWND dialog, bool up)
{
    for (QToolButton* b : OzkQtUiBackend::widgetOf(GetDlgItem(dialog, IDC_SEGMENTS_SPIN))->findChildren<QToolButton*>())
        if (b->arrowType() == (up ? Qt::UpArrow : Qt::DownArrow))
            return b;
    return nullptr;
}

// A drawing of a circle and a line, current, for the runs.
void openSourceDrawing()
{
    auto db = std::make_unique<AcDbDatabase>(true);
    AcDbBlockTable* blocks = nullptr;
    db->getSymbolTable(blocks, AcDb::kForRead);
    AcDbBlockTableRecord* modelSpace = nullptr;
    blocks->getAt(ACDB_MODEL_SPACE, modelSpace, AcDb::kForWrite);
    blocks->close();
    for (AcDbEntity* e : {static_cast<AcDbEntity*>(new AcDbCircle({0, 0, 0}, {0, 0, 1}, 10.0)),
                          static_cast<AcDbEntity*>(new AcDbLine({0, 0, 0}, {1, 2, 3}))}) {
        AcDbObjectId id;
        modelSpace->appendAcDbEntity(id, e);
        e->close();
    }
    modelSpace->close();
    acDocManager->setCurDocument(acDocManager->addDocument(std::move(db), "source.dxf"));
}

// Answers message boxes as a user who reads them and presses OK.
class RecordingBox : public OzkMessageBoxBackend {
public:
    int show(const std::string& text, const std::string& caption, UINT type) override
    {
        (void)caption;
        (void)type;
        texts.push_back(text);
        return IDOK;
    }
    std::vector<std::string> texts;
};

}  // namespace

class QtBackendTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
        ozkSetUiBackend(std::make_shared<OzkQtUiBackend>());
        acdbHostApplicationServices()->addSupportPath(OZK_SUPPORT_DIR);
        m_transcript = std::make_shared<OzkStringTranscript>();
        ozkEditor().setTranscript(m_transcript);
        ozkSetMessageBoxBackend(m_boxes);
        std::string error;
        m_instance = OzkModuleInstance::load("ozkpro.arx", &moduleResourceData, error);
        QVERIFY2(m_instance, error.c_str());
        QVERIFY(attachModuleResources(m_instance.get()));
    }
    void init()
    {
        // A profile kept in memory only: no test reads or changes the settings of the user who runs it.
        ozkUserProfile().open("");
        projectionSettings = ProjectionSettings{};
        dialogChoices = DialogChoices{};
        m_transcript->clear();
        m_boxes->texts.clear();
    }
    void cleanup()
    {
        destroyAxonometryDialog();
        acDocManager->closeAll();
    }
    void cleanupTestCase()
    {
        detachModuleResources();
        ozkSetMessageBoxBackend(nullptr);
        ozkSetUiBackend(nullptr);
    }

    void theDialogIsLaidOutFromItsTemplateWithCyrillicCaptions()
    {
        showAxonometryDialog();
        QVERIFY(axonometryDialog);
        HWND dialog = axonometryDialog->m_hWnd;
        auto* window = qobject_cast<QDialog*>(OzkQtUiBackend::widgetOf(dialog));
        QVERIFY(window);
        QVERIFY(window->isVisible());
        QCOMPARE(window->windowTitle(), QStringLiteral("Аксонометрические проекции"));
        QCOMPARE(window->size(), QSize(dialog->rect.width(), dialog->rect.height()));
        for (HWND control : dialog->children) {
            QWidget* w = OzkQtUiBackend::widgetOf(control);
            QVERIFY(w);
            QCOMPARE(w->geometry(), QRect(control->rect.left, control->rect.top, control->rect.width(), control->rect.height()));
        }
        QCOMPARE(widget<QPushButton>(dialog, IDOK)->text(), QStringLiteral("Создать"));
        QVERIFY(widget<QPushButton>(dialog, IDOK)->isDefault());
        QVERIFY(widget<QRadioButton>(dialog, IDC_ISOMETRIC)->isChecked());
        QCOMPARE(widget<QRadioButton>(dialog, IDC_ISOMETRIC + 3)->text(), QStringLiteral("2.2 Горизонтальная изометрическая"));
        QCOMPARE(widget<QLineEdit>(dialog, IDC_SEGMENTS)->text(), QStringLiteral("20"));
        QCOMPARE(widget<QLineEdit>(dialog, IDC_SEGMENTS)->alignment() & Qt::AlignRight, Qt::AlignRight);
        QVERIFY(widget<QCheckBox>(dialog, IDC_SELECT_ENTITIES)->isChecked());
        QVERIFY(!widget<QCheckBox>(dialog, IDC_MIRROR)->isChecked());
        QCOMPARE(widget<QProgressBar>(dialog, IDC_PROGRESS)->value(), 0);
        // Every caption fits its control: nothing is cut off.
        for (QWidget* w : window->findChildren<QWidget*>()) {
            if (qobject_cast<QAbstractButton*>(w) && !qobject_cast<QToolButton*>(w))
                QVERIFY2(w->sizeHint().width() <= w->width(), qPrintable(static_cast<QAbstractButton*>(w)->text()));
            if (auto* label = qobject_cast<QLabel*>(w))
                QVERIFY2(label->fontMetrics().horizontalAdvance(label->text()) <= label->width(), qPrintable(label->text()));
        }
    }

    void arrowsAndTypingSetTheCountWithinItsBounds()
    {
        showAxonometryDialog();
        HWND dialog = axonometryDialog->m_hWnd;
        QVERIFY(QTest::qWaitForWindowActive(OzkQtUiBackend::widgetOf(dialog)));
        QLineEdit* field = widget<QLineEdit>(dialog, IDC_SEGMENTS);
        QTest::mouseClick(arrow(dialog, true), Qt::LeftButton);
        QCOMPARE(field->text(), QStringLiteral("21"));
        QCOMPARE(projectionSettings.segmentCount, 21);
        // The field takes digits only from the keyboard, and every keystroke reaches the settings.
        field->selectAll();
        QTest::keyClicks(field, QStringLiteral("5x"));
        QCOMPARE(field->text(), QStringLiteral("5"));
        QCOMPARE(projectionSettings.segmentCount, 5);
        QTest::mouseClick(arrow(dialog, false), Qt::LeftButton);
        QCOMPARE(field->text(), QStringLiteral("4"));
        QTest::mouseClick(arrow(dialog, false), Qt::LeftButton);
        QCOMPARE(field->text(), QStringLiteral("4"));
        field->selectAll();
        QTest::keyClicks(field, QStringLiteral("2"));
        QCOMPARE(projectionSettings.segmentCount, 4);  // below the bounds: the last sound count stays
        // The arrow keys work the up-down control once it has the focus.
        QWidget* spin = OzkQtUiBackend::widgetOf(GetDlgItem(dialog, IDC_SEGMENTS_SPIN));
        QTest::mouseClick(arrow(dialog, true), Qt::LeftButton);
        QCOMPARE(field->text(), QStringLiteral("4"));
        QCOMPARE(QApplication::focusWidget(), spin);
        QTest::keyClick(spin, Qt::Key_Up);
        QCOMPARE(field->text(), QStringLiteral("5"));
        QTest::keyClick(spin, Qt::Key_Down);
        QCOMPARE(field->text(), QStringLiteral("4"));
        QCOMPARE(projectionSettings.segmentCount, 4);
    }

    void radioButtonsCheckOneAtATime()
    {
        showAxonometryDialog();
        HWND dialog = axonometryDialog->m_hWnd;
        QTest::mouseClick(widget<QRadioButton>(dialog, IDC_ISOMETRIC + 4), Qt::LeftButton);
        QVERIFY(widget<QRadioButton>(dialog, IDC_ISOMETRIC + 4)->isChecked());
        QVERIFY(!widget<QRadioButton>(dialog, IDC_ISOMETRIC)->isChecked());
        // A click on the checked one leaves it checked.
        QTest::mouseClick(widget<QRadioButton>(dialog, IDC_ISOMETRIC + 4), Qt::LeftButton);
        QVERIFY(widget<QRadioButton>(dialog, IDC_ISOMETRIC + 4)->isChecked());
        QCOMPARE(SendMessage(GetDlgItem(dialog, IDC_ISOMETRIC + 4), BM_GETCHECK, 0, 0), BST_CHECKED);
        // The arrow keys go round the group, checking as they go.
        QTest::keyClick(widget<QRadioButton>(dialog, IDC_ISOMETRIC + 4), Qt::Key_Down);
        QVERIFY(widget<QRadioButton>(dialog, IDC_ISOMETRIC)->isChecked());
        QVERIFY(!widget<QRadioButton>(dialog, IDC_ISOMETRIC + 4)->isChecked());
    }

    void escapeHidesAndASecondShowKeepsTheChoices()
    {
        showAxonometryDialog();
        HWND dialog = axonometryDialog->m_hWnd;
        auto* window = qobject_cast<QDialog*>(OzkQtUiBackend::widgetOf(dialog));
        QTest::mouseClick(widget<QRadioButton>(dialog, IDC_ISOMETRIC + 1), Qt::LeftButton);
        QTest::mouseClick(widget<QCheckBox>(dialog, IDC_MIRROR), Qt::LeftButton);
        QVERIFY(widget<QCheckBox>(dialog, IDC_MIRROR)->isChecked());
        QTest::keyClick(widget<QLineEdit>(dialog, IDC_SEGMENTS), Qt::Key_Escape);
        QVERIFY(!window->isVisible());
        showAxonometryDialog();
        QCOMPARE(OzkQtUiBackend::widgetOf(axonometryDialog->m_hWnd), window);
        QVERIFY(window->isVisible());
        QVERIFY(widget<QRadioButton>(dialog, IDC_ISOMETRIC + 1)->isChecked());
        QVERIFY(widget<QCheckBox>(dialog, IDC_MIRROR)->isChecked());
        // The close box is Cancel as well.
        window->close();
        QVERIFY(!window->isVisible());
        QVERIFY(IsWindow(dialog));
    }

    void createWithoutASelectionRunsTheBarAndHides()
    {
        openSourceDrawing();
        showAxonometryDialog();
        HWND dialog = axonometryDialog->m_hWnd;
        auto* window = qobject_cast<QDialog*>(OzkQtUiBackend::widgetOf(dialog));
        QTest::mouseClick(widget<QCheckBox>(dialog, IDC_SELECT_ENTITIES), Qt::LeftButton);
        QTest::mouseClick(widget<QCheckBox>(dialog, IDC_MIRROR), Qt::LeftButton);
        // Enter in the field is the default button.
        QTest::keyClick(widget<QLineEdit>(dialog, IDC_SEGMENTS), Qt::Key_Return);
        QCOMPARE(acDocManager->documentCount(), 2);
        QVERIFY(!window->isVisible());
        QProgressBar* bar = widget<QProgressBar>(dialog, IDC_PROGRESS);
        QCOMPARE(bar->minimum(), 1);
        QCOMPARE(bar->maximum(), 2);
        QCOMPARE(bar->value(), 1);
        QCOMPARE(projectionSettings.mirrorSign, -1);
    }

    void refusalsAreRealMessageBoxesAndStartNothing()
    {
        openSourceDrawing();
        showAxonometryDialog();
        HWND dialog = axonometryDialog->m_hWnd;
        QTest::mouseClick(widget<QCheckBox>(dialog, IDC_SELECT_ENTITIES), Qt::LeftButton);
        QLineEdit* field = widget<QLineEdit>(dialog, IDC_SEGMENTS);
        field->selectAll();
        QTest::keyClicks(field, QStringLiteral("10001"));
        QCOMPARE(projectionSettings.segmentCount, 1000);  // the last sound count typed on the way
        QTest::mouseClick(widget<QPushButton>(dialog, IDOK), Qt::LeftButton);
        QCOMPARE(m_boxes->texts.size(), std::size_t{1});
        QCOMPARE(m_boxes->texts[0], std::string("Количество сегментов — от 4 до 1000"));
        QCOMPARE(acDocManager->documentCount(), 1);
        QVERIFY(OzkQtUiBackend::widgetOf(dialog)->isVisible());
        QCOMPARE(field->selectedText(), QStringLiteral("10001"));  // for the user to type over
    }

    void theQuestionMarkPrintsTheAboutText()
    {
        showAxonometryDialog();
        QTest::mouseClick(widget<QPushButton>(axonometryDialog->m_hWnd, IDC_ABOUT), Qt::LeftButton);
        QVERIFY(m_transcript->text().find("Программа для построения аксонометрий по ГОСТ 2.317-69") != std::string::npos);
        QVERIFY(OzkQtUiBackend::widgetOf(axonometryDialog->m_hWnd)->isVisible());
    }

    void unloadingDestroysTheWidgets()
    {
        showAxonometryDialog();
        QPointer<QWidget> window = OzkQtUiBackend::widgetOf(axonometryDialog->m_hWnd);
        QVERIFY(window);
        destroyAxonometryDialog();
        QVERIFY(!window);
    }

    void aHostWindowOwnsTheDialogAsItsToolWindow()
    {
        showAxonometryDialog();
        HWND dialog = axonometryDialog->m_hWnd;
        QTest::mouseClick(widget<QRadioButton>(dialog, IDC_ISOMETRIC + 3), Qt::LeftButton);
        QWidget host;
        host.resize(800, 600);
        host.show();
        auto& backend = static_cast<OzkQtUiBackend&>(ozkUiBackend());
        backend.setMainWindow(&host);
        auto* window = qobject_cast<QDialog*>(OzkQtUiBackend::widgetOf(dialog));
        QVERIFY(window);
        QCOMPARE(window->parentWidget(), &host);
        QVERIFY(window->windowFlags() & Qt::Tool);
        QVERIFY(window->isVisible());
        QVERIFY(widget<QRadioButton>(dialog, IDC_ISOMETRIC + 3)->isChecked());  // the state is the framework's
        destroyAxonometryDialog();
        backend.setMainWindow(nullptr);
    }

    void screenshot()
    {
        showAxonometryDialog();
        QWidget* window = OzkQtUiBackend::widgetOf(axonometryDialog->m_hWnd);
        const QPixmap picture = window->grab();
        QCOMPARE(picture.size(), window->size() * picture.devicePixelRatio());
        std::filesystem::create_directories(OZK_SCREENSHOT_DIR);
        const QString path = QStringLiteral(OZK_SCREENSHOT_DIR "/axonometry-dialog.png");
        QVERIFY(picture.save(path, "PNG"));
        // Something was drawn: not one flat colour.
        const QImage image = picture.toImage();
        QSet<QRgb> colours;
        for (int y = 0; y < image.height(); y += 3)
            for (int x = 0; x < image.width(); x += 3)
                colours.insert(image.pixel(x, y));
        QVERIFY(colours.size() > 10);
    }

private:
    std::shared_ptr<OzkStringTranscript> m_transcript;
    std::shared_ptr<RecordingBox> m_boxes = std::make_shared<RecordingBox>();
    std::unique_ptr<OzkModuleInstance> m_instance;
};

QTEST_MAIN(QtBackendTest)
#include "qt_backend_test.moc"
