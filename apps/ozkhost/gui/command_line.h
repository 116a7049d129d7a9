// The command line docked under the view: the transcript (prompts, echoed answers, everything
// printed) above an input field with its history (up and down arrows); Esc cancels.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <QWidget>

class QLineEdit;
class QPlainTextEdit;
class OzkGuiInput;

class OzkCommandLine : public QWidget {
    Q_OBJECT
public:
    OzkCommandLine(OzkGuiInput& input, QWidget* parent = nullptr);

    // Appends transcript text (UTF-8), which may end in the middle of a line (a prompt).
    void appendTranscript(std::string_view text);
    // Takes text back from the end of the transcript; false when the transcript does not end with it.
    bool withdrawTranscript(std::string_view text);
    QString transcriptText() const;
    QLineEdit* inputField() const { return m_field; }
    // Puts typed text into the field and focuses it (keys typed over the view come here).
    void typeText(const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void submitField();
    void recall(int step);

    OzkGuiInput& m_input;
    QPlainTextEdit* m_transcript;
    QLineEdit* m_field;
    std::vector<QString> m_history;
    std::size_t m_historyPos = 0;  // m_history.size() when not browsing
    QString m_draft;               // what was typed before browsing started
};
