#pragma once

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QStringList>
#include <QTimer>
#include <functional>

// Answers the message boxes a test provokes, as a user would, and keeps their
// texts. `answer` is the button pressed (default: the box's default button,
// else its escape button).
class MessageBoxCatcher : public QObject {
public:
    explicit MessageBoxCatcher(QMessageBox::StandardButton answer = QMessageBox::NoButton)
        : answer_(answer)
    {
        connect(&timer_, &QTimer::timeout, this, &MessageBoxCatcher::answerOpenBox);
        timer_.start(5);
    }

    QStringList texts;
    QStringList informativeTexts;
    // Runs when a box has appeared, before it is answered.
    std::function<void()> beforeAnswer;

private:
    void answerOpenBox()
    {
        for (auto* widget : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QMessageBox*>(widget);
            if (!box || !box->isVisible())
                continue;
            texts << box->text();
            informativeTexts << box->informativeText();
            if (beforeAnswer)
                beforeAnswer();
            QAbstractButton* button = answer_ != QMessageBox::NoButton ? box->button(answer_) : nullptr;
            if (!button)
                button = box->defaultButton() ? box->defaultButton() : box->escapeButton();
            if (button)
                button->click();
            else
                box->reject();
        }
    }

    QMessageBox::StandardButton answer_;
    QTimer timer_;
};
