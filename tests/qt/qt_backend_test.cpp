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
#include <QStyleOptionGroupBox>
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
#include "ui_qt/qt_peers.h"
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
        QCOMPARE(window->height(), dialog->rect.height());
        QVERIFY(window->width() >= dialog->rect.width());
        for (HWND control : dialog->children) {
            QWidget* w = OzkQtUiBackend::widgetOf(control);
            QVERIFY(w);
            QCOMPARE(w->geometry(), QRect(control->rect.left, control->rect.top, control->rect.width(), control->rect.height()));
        }
        QCOMPARE(widget<QPushButton>(dialog, IDOK)->text(), QStringLiteral("&Создать"));
        QVERIFY(widget<QPushButton>(dialog, IDOK)->isDefault());
        QVERIFY(widget<QRadioButton>(dialog, IDC_ISOMETRIC)->isChecked());
        QCOMPARE(widget<QRadioButton>(dialog, IDC_ISOMETRIC + 3)->text(), QStringLiteral("2.2 &Горизонтальная изометрическая"));
        QCOMPARE(widget<QLineEdit>(dialog, IDC_SEGMENTS)->text(), QStringLiteral("20"));
        QCOMPARE(widget<QLineEdit>(dialog, IDC_SEGMENTS)->alignment() & Qt::AlignRight, Qt::AlignRight);
        QVERIFY(widget<QCheckBox>(dialog, IDC_SELECT_ENTITIES)->isChecked());
        QVERIFY(!widget<QCheckBox>(dialog, IDC_MIRROR)->isChecked());
        QCOMPARE(widget<QProgressBar>(dialog, IDC_PROGRESS)->value(), 0);
        // Every caption fits its control: nothing is cut off.
        for (QWidget* w : window->findChildren<QWidget*>()) {
            if (qobject_cast<QAbstractButton*>(w) && !qobject_cast<QToolButton*>(w))
                QVERIFY2(w->sizeHint().width() <= w->width(),
                         qPrintable(static_cast<QAbstractButton*>(w)->text() + QStringLiteral(" needs %1 of %2").arg(w->sizeHint().width()).arg(w->width())));
            if (auto* label = qobject_cast<QLabel*>(w))
                QVERIFY2(label->fontMetrics().horizontalAdvance(QString(label->text()).remove(QLatin1Char('&'))) <= label->width(),
                         qPrintable(label->text()));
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
        // The arrow keys go round the group, checking as they go: the custom angles come last.
        QTest::keyClick(widget<QRadioButton>(dialog, IDC_ISOMETRIC + 4), Qt::Key_Down);
        QVERIFY(widget<QRadioButton>(dialog, IDC_CUSTOM_ANGLES)->isChecked());
        QVERIFY(!widget<QRadioButton>(dialog, IDC_ISOMETRIC + 4)->isChecked());
        QTest::keyClick(widget<QRadioButton>(dialog, IDC_CUSTOM_ANGLES), Qt::Key_Down);
        QVERIFY(widget<QRadioButton>(dialog, IDC_ISOMETRIC)->isChecked());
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

    // With real widgets and Qt's own key events: Tab and Shift+Tab move to the neighbours of the focused
    // control (Qt's focus chain would go its own way), the arrows through the kinds, Alt with a letter
    // to its control.
    void theKeyboardOnRealWidgets()
    {
        showAxonometryDialog();
        HWND dialog = axonometryDialog->m_hWnd;
        QWidget* window = OzkQtUiBackend::widgetOf(dialog);
        QVERIFY(QTest::qWaitForWindowActive(window));
        const auto focusedId = [] { return GetDlgCtrlID(OzkQtPeer::windowOf(QApplication::focusWidget())); };
        QCOMPARE(focusedId(), static_cast<int>(IDC_ISOMETRIC));
        for (int id : {IDC_ISOMETRIC + 1, IDC_ISOMETRIC + 2, IDC_ISOMETRIC + 3, IDC_ISOMETRIC + 4}) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
            QCOMPARE(focusedId(), id);
            QVERIFY(widget<QRadioButton>(dialog, id)->isChecked());
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(focusedId(), static_cast<int>(IDC_SEGMENTS));  // the angle fields are disabled
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(focusedId(), static_cast<int>(IDC_MIRROR));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(focusedId(), static_cast<int>(IDC_SEGMENTS));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(focusedId(), static_cast<int>(IDC_ISOMETRIC + 4));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(focusedId(), static_cast<int>(IDC_ABOUT));
        // Alt with a Cyrillic letter, as a Russian keyboard sends it.
        QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), Qt::Key(0x0423), QStringLiteral("у"), Qt::AltModifier);
        QCOMPARE(focusedId(), static_cast<int>(IDC_CUSTOM_ANGLES));
        QVERIFY(widget<QRadioButton>(dialog, IDC_CUSTOM_ANGLES)->isChecked());
        QVERIFY(widget<QLineEdit>(dialog, IDC_ANGLE_X)->isEnabled());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(focusedId(), static_cast<int>(IDC_ANGLE_X));
        QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), Qt::Key(0x0417), QStringLiteral("з"), Qt::AltModifier);
        QVERIFY(widget<QCheckBox>(dialog, IDC_MIRROR)->isChecked());
        QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), Qt::Key(0x041A), QStringLiteral("к"), Qt::AltModifier);
        QCOMPARE(focusedId(), static_cast<int>(IDC_SEGMENTS));
        QCOMPARE(widget<QLineEdit>(dialog, IDC_SEGMENTS)->selectedText(), QStringLiteral("20"));
        // The shortcut letters are underlined, not shown as ampersands: a label has its field as buddy.
        auto* segmentsLabel = qobject_cast<QLabel*>(widget<QLineEdit>(dialog, IDC_SEGMENTS)->parentWidget()->findChildren<QLabel*>().at(0));
        QVERIFY(segmentsLabel);
        bool buddied = false;
        for (QLabel* label : window->findChildren<QLabel*>())
            buddied = buddied || label->buddy() == widget<QLineEdit>(dialog, IDC_SEGMENTS);
        QVERIFY(buddied);
        // A kind's tip is the widget's tool tip.
        QCOMPARE(widget<QRadioButton>(dialog, IDC_ISOMETRIC)->toolTip(),
                 QStringLiteral("X 210°, Y 330°, Z 90°; коэффициенты 1, 1, 1"));
    }

    // No two controls overlap, every control inside a group box stands clear of its frame and its
    // title, and the dialog is wide enough for its caption (which names the drawing).
    void noControlTouchesAnotherOrAFrameAndTheCaptionFits()
    {
        openSourceDrawing();
        acDocManager->curDocument()->setFileName("/plans/a rather long drawing name, the plan of floor 2.dxf");
        showAxonometryDialog();
        auto* window = qobject_cast<QDialog*>(OzkQtUiBackend::widgetOf(axonometryDialog->m_hWnd));
        QVERIFY(QTest::qWaitForWindowExposed(window));
        std::vector<QGroupBox*> boxes;
        std::vector<QWidget*> controls;
        for (HWND control : axonometryDialog->m_hWnd->children) {
            QWidget* w = OzkQtUiBackend::widgetOf(control);
            if (auto* box = qobject_cast<QGroupBox*>(w))
                boxes.push_back(box);
            else
                controls.push_back(w);
        }
        QCOMPARE(boxes.size(), std::size_t{4});
        QCOMPARE(controls.size(), axonometryDialog->m_hWnd->children.size() - 4);
        for (std::size_t i = 0; i < controls.size(); ++i) {
            QVERIFY2(window->rect().contains(controls[i]->geometry()), qPrintable(controls[i]->objectName()));
            for (std::size_t j = i + 1; j < controls.size(); ++j)
                QVERIFY2(!controls[i]->geometry().intersects(controls[j]->geometry()),
                         qPrintable(QStringLiteral("%1 and %2 overlap")
                                        .arg(GetDlgCtrlID(OzkQtPeer::windowOf(controls[i])))
                                        .arg(GetDlgCtrlID(OzkQtPeer::windowOf(controls[j])))));
        }
        int inside = 0;
        for (QGroupBox* box : boxes) {
            QStyleOptionGroupBox option;
            option.initFrom(box);
            option.text = box->title();
            option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
            const QRect frame = box->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxFrame, box)
                                    .translated(box->pos());
            const QRect title = box->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, box)
                                    .translated(box->pos());
            QVERIFY(!title.isEmpty());
            for (QWidget* w : controls) {
                const QRect r = w->geometry();
                if (!box->geometry().contains(r.center()))
                    continue;
                ++inside;
                const QString which = box->title() + QStringLiteral(": ") + QString::number(GetDlgCtrlID(OzkQtPeer::windowOf(w)));
                QVERIFY2(frame.adjusted(2, 2, -2, -2).contains(r), qPrintable(which + QStringLiteral(" touches the frame")));
                QVERIFY2(!title.intersects(r), qPrintable(which + QStringLiteral(" touches the title")));
            }
        }
        QCOMPARE(inside, 5 + 1 + 6 + 1 + 3 + 5);  // radios, labels and fields of the four groups
        // The title bar holds the caption: its text, the close box and margins.
        QFont title = QApplication::font("QMdiSubWindowTitleBar");
        title.setBold(true);
        QVERIFY(window->windowTitle().endsWith(QStringLiteral("floor 2.dxf")));
        QVERIFY(window->width() >= QFontMetrics(title).horizontalAdvance(window->windowTitle()) + 2 * QFontMetrics(title).height());
        const QPixmap picture = window->grab();
        std::filesystem::create_directories(OZK_SCREENSHOT_DIR);
        QVERIFY(picture.save(QStringLiteral(OZK_SCREENSHOT_DIR "/axonometry-dialog-long-caption.png"), "PNG"));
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
        // An oblique kind, mirrored: the cube's hidden edges show dashed beside the axes.
        HWND dialog = axonometryDialog->m_hWnd;
        QTest::mouseClick(widget<QRadioButton>(dialog, IDC_ISOMETRIC + 2), Qt::LeftButton);
        QTest::mouseClick(widget<QCheckBox>(dialog, IDC_MIRROR), Qt::LeftButton);
        QVERIFY(window->grab().save(QStringLiteral(OZK_SCREENSHOT_DIR "/axonometry-dialog-oblique-mirrored.png"), "PNG"));
    }

private:
    std::shared_ptr<OzkStringTranscript> m_transcript;
    std::shared_ptr<RecordingBox> m_boxes = std::make_shared<RecordingBox>();
    std::unique_ptr<OzkModuleInstance> m_instance;
};

QTEST_MAIN(QtBackendTest)
#include "qt_backend_test.moc"
