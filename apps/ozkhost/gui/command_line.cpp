// The command line widget.
#include "command_line.h"

#include <QFontDatabase>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextCursor>
#include <QVBoxLayout>

#include "gui_input.h"

namespace {

// The transcript keeps this many lines; older ones scroll away.
constexpr int kTranscriptLines = 5000;

}  // namespace

OzkCommandLine::OzkCommandLine(OzkGuiInput& input, QWidget* parent) : QWidget(parent), m_input(input)
{
    m_transcript = new QPlainTextEdit(this);
    m_transcript->setReadOnly(true);
    m_transcript->setMaximumBlockCount(kTranscriptLines);
    m_transcript->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_transcript->setFocusPolicy(Qt::ClickFocus);
    m_transcript->setObjectName(QStringLiteral("transcript"));
    m_field = new QLineEdit(this);
    m_field->setObjectName(QStringLiteral("commandInput"));
    m_field->setPlaceholderText(tr("Type a command, a LISP expression or an answer; Esc cancels"));
    m_field->installEventFilter(this);
    connect(m_field, &QLineEdit::returnPressed, this, &OzkCommandLine::submitField);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);
    layout->addWidget(m_transcript, 1);
    layout->addWidget(m_field);
}

void OzkCommandLine::appendTranscript(std::string_view text)
{
    QTextCursor cursor(m_transcript->document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    m_transcript->verticalScrollBar()->setValue(m_transcript->verticalScrollBar()->maximum());
}

bool OzkCommandLine::withdrawTranscript(std::string_view text)
{
    const QString taken = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    QTextCursor cursor(m_transcript->document());
    cursor.movePosition(QTextCursor::End);
    cursor.movePosition(QTextCursor::Left, QTextCursor::KeepAnchor, static_cast<int>(taken.size()));
    if (cursor.selectedText() != taken)
        return false;
    cursor.removeSelectedText();
    return true;
}

QString OzkCommandLine::transcriptText() const
{
    return m_transcript->toPlainText();
}

void OzkCommandLine::typeText(const QString& text)
{
    m_field->setFocus();
    m_field->insert(text);
}

void OzkCommandLine::submitField()
{
    const QString line = m_field->text();
    m_field->clear();
    if (!line.trimmed().isEmpty() && (m_history.empty() || m_history.back() != line))
        m_history.push_back(line);
    m_historyPos = m_history.size();
    m_draft.clear();
    m_input.submit(line.toStdString());
}

void OzkCommandLine::recall(int step)
{
    if (m_history.empty())
        return;
    if (m_historyPos == m_history.size())
        m_draft = m_field->text();
    if (step < 0 && m_historyPos > 0)
        --m_historyPos;
    else if (step > 0 && m_historyPos < m_history.size())
        ++m_historyPos;
    m_field->setText(m_historyPos == m_history.size() ? m_draft : m_history[m_historyPos]);
}

bool OzkCommandLine::eventFilter(QObject* watched, QEvent* event)
{
    // With nothing typed, the keys of undo and redo are the window's (U and REDO), not the field's.
    if (watched == m_field && event->type() == QEvent::ShortcutOverride && m_field->text().isEmpty()) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->matches(QKeySequence::Undo) || key->matches(QKeySequence::Redo) ||
            key->keyCombination() == QKeyCombination(Qt::ControlModifier, Qt::Key_Y))
            return true;
    }
    if (watched == m_field && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        switch (key->key()) {
        case Qt::Key_Up:
            recall(-1);
            return true;
        case Qt::Key_Down:
            recall(+1);
            return true;
        case Qt::Key_Escape:
            m_field->clear();
            m_historyPos = m_history.size();
            m_input.cancel();
            return true;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}
