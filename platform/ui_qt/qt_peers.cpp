// Peers for dialogs, buttons, check boxes, radio buttons, group boxes, labels, edits, up-downs and
// progress bars, and the keyboard of a dialog.
#include "qt_peers.h"

#include <algorithm>

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDialog>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QToolTip>

#include "qt_picture_widget.h"
#include "qt_ui_backend.h"
#include "qt_updown_widget.h"
#include "ui/framework_texts.h"
#include "ui/main_window.h"
#include "ui/user_input.h"

namespace {

constexpr const char* kWindowProperty = "ozkWindow";

QString qtText(const std::string& utf8)
{
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

QRect qtRect(const RECT& r)
{
    return QRect(r.left, r.top, r.width(), r.height());
}

// The keyboard of a dialog and the focus of its controls, for every widget of the dialog.
class DialogKeys : public QObject {
public:
    explicit DialogKeys(HWND dialog, QObject* parent) : QObject(parent), m_dialog(dialog) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::FocusIn) {
            if (HWND control = OzkQtPeer::windowOf(watched); control && control != m_dialog)
                ozkUserFocus(control);
            return false;
        }
        // Alt with a letter is the dialog's, for its controls' shortcut letters: Qt's own shortcuts
        // for the underlined letters are not asked.
        if (event->type() == QEvent::ShortcutOverride) {
            if (!mnemonicLetter(*static_cast<QKeyEvent*>(event)).isEmpty())
                event->accept();
            return false;
        }
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (const QString letter = mnemonicLetter(*key); !letter.isEmpty()) {
            if (!ozkUserMnemonic(m_dialog, letter.toStdString()).empty())
                QApplication::beep();
            return true;
        }
        const bool inEdit = qobject_cast<QLineEdit*>(watched) != nullptr;
        switch (key->key()) {
        // The framework moves the focus, to the neighbours of the focused control.
        case Qt::Key_Tab:
            if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
                return false;
            return pressed(key->modifiers() & Qt::ShiftModifier ? OzkDialogKey::kShiftTab : OzkDialogKey::kTab);
        case Qt::Key_Backtab: return pressed(OzkDialogKey::kShiftTab);
        case Qt::Key_Return:
        case Qt::Key_Enter: return pressed(OzkDialogKey::kEnter);
        case Qt::Key_Escape: return pressed(OzkDialogKey::kEscape);
        case Qt::Key_Up: return !inEdit && pressed(OzkDialogKey::kUp);
        case Qt::Key_Down: return !inEdit && pressed(OzkDialogKey::kDown);
        case Qt::Key_Left: return !inEdit && pressed(OzkDialogKey::kLeft);
        case Qt::Key_Right: return !inEdit && pressed(OzkDialogKey::kRight);
        default: break;
        }
        return inEdit && refusedCharacter(watched, *key);
    }

private:
    // The letter of Alt with a letter (and no Ctrl), in lower case; empty for any other key.
    static QString mnemonicLetter(const QKeyEvent& key)
    {
        if (!(key.modifiers() & Qt::AltModifier) || (key.modifiers() & Qt::ControlModifier))
            return {};
        QString text = key.text();
        if (text.isEmpty() && key.key() > 0x20 && key.key() < 0x10000 && QChar(key.key()).isPrint())
            text = QChar(key.key());
        if (text.size() != 1 || !text.front().isPrint() || text.front().isSpace())
            return {};
        return text.toLower();
    }

    bool pressed(OzkDialogKey key)
    {
        if (!ozkUserKey(m_dialog, key).empty())
            QApplication::beep();
        return true;
    }

    // A field that takes digits only refuses any other character typed (a paste is not typed).
    static bool refusedCharacter(QObject* watched, const QKeyEvent& key)
    {
        HWND edit = OzkQtPeer::windowOf(watched);
        if (!edit || !(ozkWindowStyle(edit) & ES_NUMBER) || key.text().isEmpty())
            return false;
        const QChar c = key.text().front();
        if (!c.isPrint() || c.isDigit() || (key.modifiers() & Qt::ControlModifier))
            return false;
        QApplication::beep();
        auto* widget = static_cast<QWidget*>(watched);
        QToolTip::showText(widget->mapToGlobal(QPoint(0, widget->height())),
                           QString::fromUtf8(ozkFrameworkText("You can only type a number here.")), widget);
        return true;
    }

    HWND m_dialog;
};

class DialogWidget : public QDialog {
public:
    DialogWidget(HWND window, QWidget* parent, Qt::WindowFlags flags) : QDialog(parent, flags), m_window(window) {}

protected:
    void closeEvent(QCloseEvent* event) override
    {
        // The close box is the framework's: the dialog decides whether it hides.
        event->ignore();
        ozkUserClose(m_window);
    }
    void reject() override { ozkUserClose(m_window); }

private:
    HWND m_window;
};

class DialogPeer : public OzkQtPeer {
public:
    DialogPeer(HWND window, QWidget* parent) : OzkQtPeer(window, makeWidget(window, parent), true)
    {
        m_widget->setWindowTitle(qtText(window->text));
        m_widget->setFont(ozkQtDialogFont(window->fontFace, window->fontPoints));
        m_widget->setFixedSize(window->rect.width(), window->rect.height());
        holdCaption();
        m_keys = new DialogKeys(window, m_widget);
        m_widget->installEventFilter(m_keys);
    }
    DialogKeys* keys() const { return m_keys; }

protected:
    void show(OzkWindowChange what) override
    {
        if (what == OzkWindowChange::kText) {
            m_widget->setWindowTitle(qtText(m_window->text));
            holdCaption();
        }
        if (what != OzkWindowChange::kVisible)
            return;
        if (!(m_window->style & WS_VISIBLE)) {
            m_widget->hide();
            return;
        }
        if (!m_placed) {
            place();
            m_placed = true;
        }
        m_widget->show();
        m_widget->activateWindow();
    }

private:
    // Wide enough for its caption beside the close box, as window managers draw title bars; the
    // template's width otherwise. The controls keep the template's layout, centred in a wider dialog.
    void holdCaption()
    {
        QFont title = QApplication::font("QMdiSubWindowTitleBar");
        title.setBold(true);
        const QFontMetrics metrics(title);
        const int decorations = 4 * metrics.height();  // the close box, the icon and the margins
        const int templateWidth = m_window->rect.width();
        int width = std::max(templateWidth, metrics.horizontalAdvance(m_widget->windowTitle()) + decorations);
        if (const QScreen* screen = m_widget->screen())
            width = std::min(width, std::max(templateWidth, screen->availableGeometry().width()));
        m_widget->setFixedSize(width, m_window->rect.height());
        const int offset = (width - templateWidth) / 2;
        for (HWND child : m_window->children)
            if (auto* peer = dynamic_cast<OzkQtPeer*>(child->peer.get()); peer && peer->widget())
                peer->widget()->move(child->rect.left + offset, child->rect.top);
    }

    static QWidget* makeWidget(HWND window, QWidget* parent)
    {
        Qt::WindowFlags flags = (parent ? Qt::Tool : Qt::Dialog) | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
        if (window->style & WS_SYSMENU)
            flags |= Qt::WindowCloseButtonHint;
        return new DialogWidget(window, parent, flags);
    }

    // Centred on its owner (or its screen) the first time it is shown, else where the framework put it.
    void place()
    {
        if (!(m_window->style & DS_CENTER)) {
            m_widget->move(m_window->rect.left, m_window->rect.top);
            return;
        }
        QWidget* owner = m_widget->parentWidget();
        QRect area;
        if (owner && owner->isVisible())
            area = owner->frameGeometry();
        else if (QScreen* screen = m_widget->screen())
            area = screen->availableGeometry();
        if (!area.isEmpty())
            m_widget->move(area.center() - QPoint(m_widget->width() / 2, m_widget->height() / 2));
    }

    bool m_placed = false;
    QPointer<DialogKeys> m_keys;
};

class ButtonPeer : public OzkQtPeer {
public:
    ButtonPeer(HWND window, QAbstractButton* button) : OzkQtPeer(window, button, true), m_button(button)
    {
        button->setText(qtText(window->text));
        button->setChecked(window->check == BST_CHECKED);
        QObject::connect(button, &QAbstractButton::clicked, button, [this, watched = QPointer<QAbstractButton>(button)] {
            forward([this] { return ozkUserClick(m_window); });
            if (watched)
                showCheck();  // the framework's state, whatever the widget toggled itself to
        });
    }

protected:
    void show(OzkWindowChange what) override
    {
        if (what == OzkWindowChange::kText)
            m_button->setText(qtText(m_window->text));
        if (what == OzkWindowChange::kCheck)
            showCheck();
    }

private:
    void showCheck()
    {
        if (!m_button || !IsWindow(m_window))
            return;
        const QSignalBlocker quiet(m_button);
        m_button->setChecked(m_window->check == BST_CHECKED);
    }
    QPointer<QAbstractButton> m_button;
};

class LabelPeer : public OzkQtPeer {
public:
    LabelPeer(HWND window, QLabel* label) : OzkQtPeer(window, label, true), m_label(label)
    {
        label->setText(qtText(window->text));
    }

protected:
    void show(OzkWindowChange what) override
    {
        if (what == OzkWindowChange::kText)
            m_label->setText(qtText(m_window->text));
    }

private:
    QPointer<QLabel> m_label;
};

// A picture static: its text is no caption but the picture's description, for screen readers.
class PicturePeer : public OzkQtPeer {
public:
    PicturePeer(HWND window, QWidget* parent) : OzkQtPeer(window, new OzkQtPictureWidget(window, parent), true)
    {
        m_widget->setAccessibleDescription(qtText(window->text));
    }

protected:
    void show(OzkWindowChange what) override
    {
        if (what == OzkWindowChange::kText)
            m_widget->setAccessibleDescription(qtText(m_window->text));
    }
};

class GroupPeer : public OzkQtPeer {
public:
    GroupPeer(HWND window, QGroupBox* box) : OzkQtPeer(window, box, true), m_box(box)
    {
        box->setTitle(qtText(window->text));
        // A frame drawn beneath the controls it groups, which stay clickable through it.
        box->setAttribute(Qt::WA_TransparentForMouseEvents);
        box->lower();
        // The frame's top line runs through the middle of the title, as the window system draws it:
        // templates leave room for that below a group box's top, not for a title drawn above the frame.
        const int half = QFontMetrics(box->font()).height() / 2;
        box->setStyleSheet(QStringLiteral("QGroupBox { border: 1px solid palette(mid); border-radius: 2px; "
                                          "margin-top: %1px; }"
                                          "QGroupBox::title { subcontrol-origin: margin; subcontrol-position: top left; "
                                          "left: 6px; padding: 0px 2px; }")
                               .arg(half));
    }

protected:
    void show(OzkWindowChange what) override
    {
        if (what == OzkWindowChange::kText)
            m_box->setTitle(qtText(m_window->text));
    }

private:
    QPointer<QGroupBox> m_box;
};

class EditPeer : public OzkQtPeer {
public:
    EditPeer(HWND window, QLineEdit* edit) : OzkQtPeer(window, edit, true), m_edit(edit)
    {
        edit->setText(qtText(window->text));
        const DWORD align = window->style & (ES_CENTER | ES_RIGHT);
        edit->setAlignment((align == ES_RIGHT ? Qt::AlignRight : align == ES_CENTER ? Qt::AlignHCenter : Qt::AlignLeft) |
                           Qt::AlignVCenter);
        edit->setFrame((window->style & WS_BORDER) != 0);
        edit->setReadOnly((window->style & ES_READONLY) != 0);
        QObject::connect(edit, &QLineEdit::textEdited, edit, [this](const QString& text) {
            const std::string utf8 = text.toStdString();
            forward([this, utf8] { return ozkUserReplaceText(m_window, utf8); });
        });
    }

protected:
    void show(OzkWindowChange what) override
    {
        if (forwarding())
            return;  // the widget shows what the user typed already
        if (what == OzkWindowChange::kText && m_edit->text() != qtText(m_window->text))
            m_edit->setText(qtText(m_window->text));
        if (what == OzkWindowChange::kSelection) {
            if (m_window->selEnd > m_window->selStart)
                m_edit->setSelection(m_window->selStart, m_window->selEnd - m_window->selStart);
            else
                m_edit->setCursorPosition(m_window->selEnd);
        }
    }

private:
    QPointer<QLineEdit> m_edit;
};

class UpDownPeer : public OzkQtPeer {
public:
    UpDownPeer(HWND window, QWidget* parent)
        : OzkQtPeer(window, new OzkQtUpDownWidget((window->style & UDS_HORZ) != 0,
                                                  [this](bool up) { forward([this, up] { return ozkUserUpDownArrow(m_window, up); }); },
                                                  parent),
                    true)
    {
    }
};

class ProgressPeer : public OzkQtPeer {
public:
    ProgressPeer(HWND window, QProgressBar* bar) : OzkQtPeer(window, bar, true), m_bar(bar)
    {
        bar->setTextVisible(false);
        bar->setOrientation((window->style & PBS_VERTICAL) ? Qt::Vertical : Qt::Horizontal);
        showRange();
    }

protected:
    void show(OzkWindowChange what) override
    {
        if (what == OzkWindowChange::kRange)
            showRange();
    }

private:
    void showRange()
    {
        m_bar->setRange(std::min(m_window->lower, m_window->upper), std::max(m_window->lower, m_window->upper));
        m_bar->setValue(m_window->pos);
    }
    QPointer<QProgressBar> m_bar;
};

// The host's main window stands for the main frame; the framework does not change it.
class MainWindowPeer : public OzkQtPeer {
public:
    MainWindowPeer(HWND window, QWidget* mainWindow) : OzkQtPeer(window, mainWindow, false) {}
    void changed(OzkWindowChange what) override { (void)what; }
};

std::unique_ptr<OzkQtPeer> controlPeer(HWND window, QWidget* parent)
{
    if (window->className == WC_BUTTON) {
        switch (ozkButtonKind(window)) {
        case BS_CHECKBOX:
        case BS_AUTOCHECKBOX: return std::make_unique<ButtonPeer>(window, new QCheckBox(parent));
        case BS_RADIOBUTTON:
        case BS_AUTORADIOBUTTON: {
            auto* radio = new QRadioButton(parent);
            radio->setAutoExclusive(false);  // the framework checks the one of its group
            return std::make_unique<ButtonPeer>(window, radio);
        }
        case BS_GROUPBOX: return std::make_unique<GroupPeer>(window, new QGroupBox(parent));
        default: {
            auto* button = new QPushButton(parent);
            button->setAutoDefault(false);  // Enter is the dialog's, not the focused widget's
            button->setDefault(ozkButtonKind(window) == BS_DEFPUSHBUTTON);
            if (window->style & BS_FLAT)
                button->setStyleSheet(QStringLiteral(
                    "QPushButton { border: 1px solid palette(shadow); background: palette(button); padding: 0px; }"
                    "QPushButton:pressed { background: palette(mid); }"
                    "QPushButton:default { border: 2px solid palette(shadow); }"
                    "QPushButton:focus { border-color: palette(highlight); }"));
            return std::make_unique<ButtonPeer>(window, button);
        }
        }
    }
    if (window->className == WC_STATIC && (window->style & SS_TYPEMASK) == SS_ENHMETAFILE)
        return std::make_unique<PicturePeer>(window, parent);
    if (window->className == WC_STATIC) {
        auto* label = new QLabel(parent);
        const DWORD align = window->style & (SS_CENTER | SS_RIGHT);
        label->setAlignment((align == SS_RIGHT ? Qt::AlignRight : align == SS_CENTER ? Qt::AlignHCenter : Qt::AlignLeft) |
                            Qt::AlignTop);
        label->setWordWrap(true);
        return std::make_unique<LabelPeer>(window, label);
    }
    if (window->className == WC_EDIT)
        return std::make_unique<EditPeer>(window, new QLineEdit(parent));
    if (window->className == UPDOWN_CLASS)
        return std::make_unique<UpDownPeer>(window, parent);
    if (window->className == PROGRESS_CLASS)
        return std::make_unique<ProgressPeer>(window, new QProgressBar(parent));
    return nullptr;
}

// A label with a shortcut letter shows it underlined only with a buddy: the control after it, which
// the framework gives the focus to for that letter.
void makeBuddyOfLabelBefore(HWND window, QWidget* widget)
{
    if (window->className == WC_STATIC || (window->className == WC_BUTTON && ozkButtonKind(window) == BS_GROUPBOX))
        return;
    const std::vector<HWND>& siblings = window->parent->children;
    const auto at = std::find(siblings.begin(), siblings.end(), window);
    if (at == siblings.begin() || at == siblings.end())
        return;
    HWND label = *(at - 1);
    if (label->className != WC_STATIC || ozkMnemonicOf(label->text).empty())
        return;
    if (auto* peer = dynamic_cast<OzkQtPeer*>(label->peer.get()))
        if (auto* qlabel = qobject_cast<QLabel*>(peer->widget()))
            qlabel->setBuddy(widget);
}

Qt::FocusPolicy focusPolicy(HWND window)
{
    if (window->className == WC_STATIC || window->className == PROGRESS_CLASS ||
        (window->className == WC_BUTTON && ozkButtonKind(window) == BS_GROUPBOX))
        return Qt::NoFocus;
    return (window->style & WS_TABSTOP) ? Qt::StrongFocus : Qt::ClickFocus;
}

}  // namespace

OzkQtPeer::OzkQtPeer(HWND window, QWidget* widget, bool owned) : m_window(window), m_widget(widget), m_owned(owned)
{
    if (owned)
        widget->setProperty(kWindowProperty, QVariant::fromValue(reinterpret_cast<quintptr>(window)));
}

OzkQtPeer::~OzkQtPeer()
{
    if (m_owned && m_widget)
        delete m_widget.data();
}

HWND OzkQtPeer::windowOf(const QObject* widget)
{
    if (!widget)
        return nullptr;
    const QVariant v = widget->property(kWindowProperty);
    if (!v.isValid())
        return nullptr;
    HWND window = reinterpret_cast<HWND>(v.value<quintptr>());
    return IsWindow(window) ? window : nullptr;
}

void OzkQtPeer::changed(OzkWindowChange what)
{
    if (!m_widget)
        return;
    switch (what) {
    case OzkWindowChange::kVisible:
        if (m_window->style & WS_CHILD)
            m_widget->setVisible((m_window->style & WS_VISIBLE) != 0);
        break;
    case OzkWindowChange::kEnabled: m_widget->setEnabled(!(m_window->style & WS_DISABLED)); break;
    case OzkWindowChange::kFocus:
        if (!m_forwarding && !m_widget->hasFocus())
            m_widget->setFocus(Qt::OtherFocusReason);
        break;
    case OzkWindowChange::kToolTip: m_widget->setToolTip(qtText(m_window->toolTip)); break;
    case OzkWindowChange::kPicture: m_widget->update(); break;
    case OzkWindowChange::kText:
    case OzkWindowChange::kCheck:
    case OzkWindowChange::kRange:
    case OzkWindowChange::kSelection: break;
    }
    show(what);
}

void OzkQtPeer::forward(const std::function<std::string()>& input)
{
    m_forwarding = true;
    const std::string refused = input();
    m_forwarding = false;
    if (!refused.empty())
        QApplication::beep();
}

std::unique_ptr<OzkQtPeer> ozkMakeQtPeer(HWND window, QWidget* parent, QWidget* mainWindow)
{
    if (window->className == kOzkMainFrameClass)
        return mainWindow ? std::make_unique<MainWindowPeer>(window, mainWindow) : nullptr;
    if (window->className == WC_DIALOG)
        return std::make_unique<DialogPeer>(window, parent);
    if (!(window->style & WS_CHILD) || !parent)
        return nullptr;
    std::unique_ptr<OzkQtPeer> peer = controlPeer(window, parent);
    if (!peer)
        return nullptr;
    QWidget* widget = peer->widget();
    widget->setGeometry(qtRect(window->rect));
    widget->setFocusPolicy(focusPolicy(window));
    widget->setEnabled(!(window->style & WS_DISABLED));
    widget->setVisible((window->style & WS_VISIBLE) != 0);
    // Every control passes its keys through the dialog's keyboard first.
    if (auto* dialog = dynamic_cast<DialogPeer*>(window->parent->peer.get()); dialog && dialog->keys())
        widget->installEventFilter(dialog->keys());
    makeBuddyOfLabelBefore(window, widget);
    return peer;
}
