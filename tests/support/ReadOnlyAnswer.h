#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

// While it lives, the question about a subtitle file another program holds
// is answered as a user would who only wants to read it: 只读打开.
class ReadOnlyAnswer {
public:
    ReadOnlyAnswer()
    {
        timer_.callOnTimeout([] {
            for (QWidget* window : QApplication::topLevelWidgets())
                if (auto* box = qobject_cast<QMessageBox*>(window); box && box->isVisible())
                    for (QAbstractButton* button : box->buttons())
                        if (button->text() == QStringLiteral("只读打开"))
                            button->click();
        });
        timer_.start(5);
    }

private:
    QTimer timer_;
};
